#include "platform/host/host_services.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace vl::os {
namespace {

class HostProcess final : public Process {
  public:
    void* allocate(int /*line*/, std::size_t size) override {
        return std::malloc(size == 0 ? 1 : size);
    }
    void release(void* block) override { std::free(block); }
    bool queryVersion(VersionInfo& out) override {
        out = {kPlatformWin32Nt, 6, 1, 0};
        return true;
    }
    bool debuggerAttached() override { return false; }
    void breakIntoDebugger() override {}
    void closeAllStreams() override { std::fflush(nullptr); }
    [[noreturn]] void exit(unsigned code) override { std::_Exit(static_cast<int>(code)); }
    std::uint32_t currentThreadId() override { return 1; }
    std::uint32_t tickCount() override {
        using namespace std::chrono;
        return static_cast<std::uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void sleep(std::uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    std::uint32_t processorFeatures() override { return 0x8001; }
    void enableShutdownPrivilege() override {}
    bool restartSystem() override { return false; }
    // The host tools start no programs.
    const char* commandLine() override { return ""; }
    std::uint32_t modulePath(char* /*out*/, std::uint32_t /*capacity*/) override { return 0; }
    std::uintptr_t inheritableProcessHandle() override { return 0; }
    void closeProcessHandle(std::uintptr_t /*handle*/) override {}
    bool startProcess(const char* /*program*/, const char* /*commandLine*/) override {
        return false;
    }
    bool waitForProcess(std::uintptr_t /*handle*/, std::uint32_t /*milliseconds*/) override {
        return false;
    }
};

}  // namespace

Services HostToolServices() {
    static HostProcess* const process = new HostProcess;
    Services s;
    s.process = process;
    return s;
}

}  // namespace vl::os
