#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/fake/fault_plan.h"
#include "platform/process.h"

namespace vl::os::fake {

// Thrown by the fake's exit, so that a test observes the end of the process (InternalError
// included) without ending the test runner.
struct ProcessExit {
    unsigned code;
};

class FakeProcess final : public Process {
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

  private:
    FaultPlan& faults_;
};

}  // namespace vl::os::fake
