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

    // GetCommandLineA: the whole line the program was started with, its own name first.
    virtual const char* commandLine() = 0;

    // GetModuleFileNameA for the program's own file: the length of the path written, 0 on
    // failure, or capacity when the path was cut (the text may then lack its terminator).
    virtual std::uint32_t modulePath(char* out, std::uint32_t capacity) = 0;
    // A handle of this process that a program started by startProcess inherits under the same
    // value and may wait on (DuplicateHandle, SYNCHRONIZE, inheritable); 0 on failure.
    virtual std::uintptr_t inheritableProcessHandle() = 0;
    // CloseHandle on a handle of inheritableProcessHandle that no program of ours waits on
    // through this process: a started program keeps its own inherited copy.
    virtual void closeProcessHandle(std::uintptr_t handle) = 0;
    // CreateProcessA(program, commandLine) with the inheritable handles passed on; the handles
    // of the new process are closed at once. False when it could not be started.
    virtual bool startProcess(const char* program, const char* commandLine) = 0;
    // WaitForSingleObject on a process handle (such as an inherited one), then CloseHandle; true
    // when the process had ended within the time.
    virtual bool waitForProcess(std::uintptr_t handle, std::uint32_t milliseconds) = 0;
};

}  // namespace vl::os
