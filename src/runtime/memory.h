// The program's only way to take and give back heap memory.
#pragma once

#include <cstdint>

namespace vl {

// An uninitialised block of size bytes, or null when the heap cannot supply it (or the size is
// negative). The file and line name the allocation site.
void* AllocateBlock(int file, int line, std::int32_t size);

// Gives a block back; null does nothing.
void FreeBlock(void* block);

}  // namespace vl
