// The program's own resources (the packages are resources of type 1000).
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace vl::os {

class Resources {
  public:
    virtual ~Resources() = default;

    // FindResourceA in the program's own module with integer id and type; null when missing.
    virtual ResourceRef find(std::uint16_t id, std::uint16_t type) = 0;
    virtual ResourceHandle load(ResourceRef found) = 0;   // LoadResource
    virtual std::uint32_t sizeOf(ResourceRef found) = 0;  // SizeofResource
    virtual const void* lock(ResourceHandle loaded) = 0;  // LockResource
    virtual void free(ResourceHandle loaded) = 0;         // FreeResource
};

}  // namespace vl::os
