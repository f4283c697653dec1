// The platform seam: everything the setup asks of the operating system.
//
// The logic calls os::files(), os::registry() and the other accessors below; it never calls
// Win32 itself. A program installs one implementation at start (Win32, or the fake of the host
// tests); an interface that a program never uses may be left out.
#pragma once

#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/profiles.h"
#include "platform/programs.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/termination.h"
#include "platform/windows.h"

namespace vl::os {

struct Services {
    Memory* memory = nullptr;
    Termination* termination = nullptr;
    Clock* clock = nullptr;
    Machine* machine = nullptr;
    CodePage* codePage = nullptr;
    Programs* programs = nullptr;
    Files* files = nullptr;
    Registry* registry = nullptr;
    Profiles* profiles = nullptr;
    Resources* resources = nullptr;
    Windows* windows = nullptr;
    Shell* shell = nullptr;
};

// Installs the implementation; the previous one is returned so that a test can restore it.
Services Install(const Services& services);

// What is installed now; an interface never installed is null.
const Services& Installed();

Memory& memory();
Termination& termination();
Clock& clock();
Machine& machine();
CodePage& codePage();
Programs& programs();
Files& files();
Registry& registry();
Profiles& profiles();
Resources& resources();
Windows& windows();
Shell& shell();

}  // namespace vl::os
