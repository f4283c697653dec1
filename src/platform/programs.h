// This program (its thread, its own file, a handle of itself) and the programs it starts.
#pragma once

#include <cstdint>

namespace vl::os {

// What asking for a named lock came to.
enum class NamedLock {
    kHeld,         // this program holds it until it ends
    kTaken,        // a lock of that name exists already: another program holds it
    kNameRefused,  // the system takes no such name (a namespace the family or account lacks)
};

class Programs {
  public:
    virtual ~Programs() = default;

    virtual std::uint32_t currentThreadId() = 0;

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

    // CreateMutexA(name), held until the program ends: kTaken when a mutex of the name existed
    // before (ERROR_ALREADY_EXISTS, or ERROR_ACCESS_DENIED for one that another account made),
    // kNameRefused when the call failed otherwise.
    virtual NamedLock holdNamedLock(const char* name) = 0;
};

}  // namespace vl::os
