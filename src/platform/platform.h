// The platform seam: everything the setup asks of the operating system.
//
// The logic calls os::files(), os::registry() and the other accessors below; it never calls
// Win32 itself. A program installs one implementation at start (Win32, or the fake of the host
// tests); an interface that a program never uses may be left out.
#pragma once

#include "platform/files.h"
#include "platform/process.h"
#include "platform/profiles.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/windows.h"

namespace vl::os {

struct Services {
    Process* process = nullptr;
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

Process& process();
Files& files();
Registry& registry();
Profiles& profiles();
Resources& resources();
Windows& windows();
Shell& shell();

}  // namespace vl::os
