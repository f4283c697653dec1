/*
 * Passes requests on to the platform's heap, which learns the line of the allocation site but not
 * the file.
 */
#include "runtime/memory.h"

#include <cstddef>

#include "platform/platform.h"

namespace vl {

void* AllocateBlock(int /*file*/, int line, std::int32_t size) {
    if (size < 0) return nullptr;
    return os::memory().allocate(line, static_cast<std::size_t>(size));
}

void FreeBlock(void* block) {
    if (block != nullptr) os::memory().release(block);
}

}  // namespace vl
