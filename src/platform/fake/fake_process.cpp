/*
 * Answers the process services from fields a test sets, and records requests in counters and lists
 * for it to read. Most calls that consult the fault plan do so before recording anything here;
 * waitForProcess records the wait first. Time is simulated: ticks moves on by sleep, without real
 * waiting.
 */
#include "platform/fake/fake_process.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vl::os::fake {

void* FakeProcess::allocate(int line, std::size_t size) {
    // A fault can be aimed at a source line or a size: allocate(120, 64) asks for "allocate@120",
    // then for "allocate" with "64".
    if (faults_.next("allocate@" + std::to_string(line))) return nullptr;
    if (faults_.next("allocate", std::to_string(size))) return nullptr;
    // malloc(0) may return null, which callers would take for a failure.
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
    // Read after the hook, so a hook that changes ticks affects this very answer.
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

std::uint32_t FakeProcess::modulePath(char* out, std::uint32_t capacity) {
    if (faults_.next("modulePath")) return 0;
    if (capacity == 0) return 0;
    // As GetModuleFileNameA does on the NT family before Vista: a path that does not fit is cut
    // to the buffer, without a terminator.
    const std::size_t n = programPath.size();
    // The terminator needs room too: a path of 10 characters with capacity 10 is cut, and returns
    // 10.
    if (n >= capacity) {
        std::memcpy(out, programPath.data(), capacity);
        return capacity;
    }
    std::memcpy(out, programPath.c_str(), n + 1);
    return static_cast<std::uint32_t>(n);
}

std::uintptr_t FakeProcess::inheritableProcessHandle() {
    if (faults_.next("inheritableProcessHandle")) return 0;
    // Gives 0x7A0, 0x7A4 and so on; closing does not shrink ownHandles, so numbers are not reused.
    const std::uintptr_t handle = 0x7A0 + 4 * ownHandles.size();
    ownHandles.push_back(handle);
    return handle;
}

void FakeProcess::closeProcessHandle(std::uintptr_t handle) {
    closedHandles.push_back(handle);
}

bool FakeProcess::startProcess(const char* program, const char* commandLine) {
    if (faults_.next("startProcess", program)) return false;
    if (programExists && !programExists(program)) return false;
    started.push_back({program, commandLine});
    return true;
}

bool FakeProcess::waitForProcess(std::uintptr_t handle, std::uint32_t milliseconds) {
    waits.emplace_back(handle, milliseconds);
    if (faults_.next("waitForProcess")) return false;
    // A handle counts as own even after closeProcessHandle.
    const bool own = std::find(ownHandles.begin(), ownHandles.end(), handle) != ownHandles.end();
    return !own && processEnds;
}

NamedLock FakeProcess::holdNamedLock(const char* name) {
    if (faults_.next("holdNamedLock", name) || refusedLockNames.count(name) != 0)
        return NamedLock::kNameRefused;
    // Asking twice for one name gives kHeld, then kTaken.
    return heldLocks.insert(name).second ? NamedLock::kHeld : NamedLock::kTaken;
}

}  // namespace vl::os::fake
