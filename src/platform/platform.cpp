/*
 * Keeps one process-wide table of interface pointers, through which the rest of the program
 * reaches the operating system. Install replaces the whole table, and each accessor looks its
 * pointer up anew through Require, so a later Install takes effect at the next call. An interface
 * has to be installed before its accessor is called.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace vl::os {
namespace {

Services installed;

// Reaching an interface that the running program never installed is a defect of the program
// itself, found before anything else can report it.
template <typename T>
T& Require(T* service, const char* name) {
    // Plain stderr and abort need no installed interface, so this works even when termination is
    // the missing one.
    if (service == nullptr) {
        std::fprintf(stderr, "platform interface %s is not installed\n", name);
        std::abort();
    }
    return *service;
}

}  // namespace

Services Install(const Services& services) {
    Services previous = installed;
    // Only the pointers are copied: the implementations must outlive their time in the table.
    installed = services;
    return previous;
}

const Services& Installed() {
    return installed;
}

Memory& memory() {
    return Require(installed.memory, "memory");
}
Termination& termination() {
    return Require(installed.termination, "termination");
}
Clock& clock() {
    return Require(installed.clock, "clock");
}
Machine& machine() {
    return Require(installed.machine, "machine");
}
CodePage& codePage() {
    return Require(installed.codePage, "code page");
}
Programs& programs() {
    return Require(installed.programs, "programs");
}
Files& files() {
    return Require(installed.files, "files");
}
Registry& registry() {
    return Require(installed.registry, "registry");
}
Profiles& profiles() {
    return Require(installed.profiles, "profiles");
}
Resources& resources() {
    return Require(installed.resources, "resources");
}
Windows& windows() {
    return Require(installed.windows, "windows");
}
Shell& shell() {
    return Require(installed.shell, "shell");
}

}  // namespace vl::os
