#include "platform/fake/fake_process.h"

#include <cstdlib>
#include <string>

namespace vl::os::fake {

void* FakeProcess::allocate(int line, std::size_t size) {
    if (faults_.next("allocate@" + std::to_string(line))) return nullptr;
    if (faults_.next("allocate", std::to_string(size))) return nullptr;
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) ++outstandingBlocks;
    return block;
}

void FakeProcess::release(void* block) {
    --outstandingBlocks;
    std::free(block);
}

bool FakeProcess::queryVersion(VersionInfo& out) {
    if (faults_.next("queryVersion")) return false;
    out = version;
    return true;
}

void FakeProcess::closeAllStreams() {
    ++closeAllStreamsCalls;
    if (onCloseAllStreams) onCloseAllStreams();
}

void FakeProcess::exit(unsigned code) {
    throw ProcessExit{code};
}

std::uint32_t FakeProcess::tickCount() {
    if (onTickCount) onTickCount();
    return ticks;
}

void FakeProcess::sleep(std::uint32_t milliseconds) {
    sleeps.push_back(milliseconds);
    ticks += milliseconds;
}

bool FakeProcess::restartSystem() {
    ++restartRequests;
    return restartSucceeds;
}

}  // namespace vl::os::fake
