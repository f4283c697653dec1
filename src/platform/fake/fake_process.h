#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fault_plan.h"
#include "platform/platform.h"

namespace vl::os::fake {

// Thrown by the fake's exit, so that a test observes the end of the process (InternalError
// included) without ending the test runner.
struct ProcessExit {
    unsigned code;
};

// The process's interfaces in one object, as on Win32.
class FakeProcess final : public Memory,
                          public Termination,
                          public Clock,
                          public Machine,
                          public Programs {
  public:
    explicit FakeProcess(FaultPlan& faults) : faults_(faults) {}

    void* allocate(int line, std::size_t size) override;
    void release(void* block) override;
    bool queryVersion(VersionInfo& out) override;
    bool debuggerAttached() override { return debugger; }
    void breakIntoDebugger() override { ++debuggerBreaks; }
    void closeAllStreams() override;
    [[noreturn]] void exit(unsigned code) override;
    std::uint32_t currentThreadId() override { return threadId; }
    std::uint32_t tickCount() override;
    void sleep(std::uint32_t milliseconds) override;
    std::uint32_t processorFeatures() override { return features; }
    void enableShutdownPrivilege() override { ++privilegeRequests; }
    bool restartSystem() override;

    void setNtFamily() { version = {kPlatformWin32Nt, 6, 1, 7601}; }
    void set9xFamily() { version = {kPlatformWin32Windows, 4, 10, 2222}; }

    VersionInfo version{kPlatformWin32Nt, 6, 1, 7601};
    bool debugger = false;
    int debuggerBreaks = 0;
    std::uint32_t threadId = 1;
    std::uint32_t ticks = 100000;
    std::uint32_t features = 0x8001;  // FPU and CMOV
    std::vector<std::uint32_t> sleeps;
    std::function<void()> onTickCount;  // runs before each tick-count answer
    int privilegeRequests = 0;
    int restartRequests = 0;
    bool restartSucceeds = true;
    std::function<void()> onCloseAllStreams;
    int closeAllStreamsCalls = 0;
    int outstandingBlocks = 0;  // allocations not given back yet

    // The program's own file, the handles it hands to the programs it starts, and those
    // programs. A handle of this process never ends while it runs; any other handle waited for
    // ends as processEnds says.
    const char* commandLine() override { return startedWith.c_str(); }
    std::string startedWith = "setup.exe";  // the line commandLine() answers

    std::uint32_t modulePath(char* out, std::uint32_t capacity) override;
    std::uintptr_t inheritableProcessHandle() override;
    void closeProcessHandle(std::uintptr_t handle) override;
    bool startProcess(const char* program, const char* commandLine) override;
    bool waitForProcess(std::uintptr_t handle, std::uint32_t milliseconds) override;

    struct StartedProcess {
        std::string program;
        std::string commandLine;
    };
    std::string programPath = "C:\\Program Files\\Velmora\\_vlunins.exe";
    std::vector<StartedProcess> started;
    std::function<bool(const char* program)> programExists;       // without it, every program does
    std::vector<std::uintptr_t> ownHandles;                       // handed out, in order
    std::vector<std::uintptr_t> closedHandles;                    // closed again, in order
    std::vector<std::pair<std::uintptr_t, std::uint32_t>> waits;  // handle and time limit
    bool processEnds = true;

    // The named locks of the machine: those a program of a test took, or that a test gives
    // another program; and the names the system refuses.
    NamedLock holdNamedLock(const char* name) override;
    std::set<std::string> heldLocks;
    std::set<std::string> refusedLockNames;

  private:
    FaultPlan& faults_;
};

}  // namespace vl::os::fake
