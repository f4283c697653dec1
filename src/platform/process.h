// The process, the processor and the system as a whole.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace vl::os {

class Process {
  public:
    virtual ~Process() = default;

    // Heap memory for AllocateBlock. The line names the allocation site (it lets the fake fail
    // one chosen site); it never changes the allocation.
    virtual void* allocate(int line, std::size_t size) = 0;
    virtual void release(void* block) = 0;

    // GetVersionExA with a full OSVERSIONINFOA; false when the query fails.
    virtual bool queryVersion(VersionInfo& out) = 0;

    // IsDebuggerPresent, looked up at run time; false where the function does not exist.
    virtual bool debuggerAttached() = 0;
    virtual void breakIntoDebugger() = 0;

    // Closes every open stream of the buffered file library (flushing what they hold).
    virtual void closeAllStreams() = 0;
    [[noreturn]] virtual void exit(unsigned code) = 0;

    virtual std::uint32_t currentThreadId() = 0;
    virtual std::uint32_t tickCount() = 0;
    virtual void sleep(std::uint32_t milliseconds) = 0;

    // The feature word (EDX) of the processor identification, function 1.
    virtual std::uint32_t processorFeatures() = 0;

    // Enables SeShutdownPrivilege for the process (NT family); stops quietly at the first
    // failing step.
    virtual void enableShutdownPrivilege() = 0;
    // ExitWindowsEx(EWX_REBOOT, 0); false when the system refuses.
    virtual bool restartSystem() = 0;
};

}  // namespace vl::os
