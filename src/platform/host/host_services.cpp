#include "platform/host/host_services.h"

#include <cstdio>
#include <cstdlib>

namespace vl::os {
namespace {

// The tools allocate, and end after a broken assumption; nothing else of the process.
class HostProcess final : public Memory, public Termination {
  public:
    void* allocate(int /*line*/, std::size_t size) override {
        return std::malloc(size == 0 ? 1 : size);
    }
    void release(void* block) override { std::free(block); }
    bool debuggerAttached() override { return false; }
    void breakIntoDebugger() override {}
    void closeAllStreams() override { std::fflush(nullptr); }
    [[noreturn]] void exit(unsigned code) override { std::_Exit(static_cast<int>(code)); }
};

// The tools' names are ASCII; a single-byte code page reads them as they are.
class HostCodePage final : public CodePage {
  public:
    bool isLeadByte(char /*byte*/) override { return false; }
};

}  // namespace

Services HostToolServices() {
    static HostProcess* const process = new HostProcess;
    Services s;
    s.memory = process;
    s.termination = process;
    static HostCodePage* const codePage = new HostCodePage;
    s.codePage = codePage;
    return s;
}

}  // namespace vl::os
