// Heap memory, the one allocator of the logic.
#pragma once

#include <cstddef>

namespace vl::os {

class Memory {
  public:
    virtual ~Memory() = default;

    // Heap memory for AllocateBlock. The line names the allocation site (it lets the fake fail
    // one chosen site); it never changes the allocation.
    virtual void* allocate(int line, std::size_t size) = 0;
    virtual void release(void* block) = 0;
};

}  // namespace vl::os
