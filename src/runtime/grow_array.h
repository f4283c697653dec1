// A heap array with explicit, exact resizing.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/internal_error.h"
#include "runtime/memory.h"

namespace vl {

// Owns a block of exactly count elements, copied as plain bytes when the block is replaced.
// There is no spare capacity: every owner sizes its array once to its final count.
template <typename T>
class GrowArray {
    static_assert(std::is_trivially_copyable_v<T>, "elements are copied as plain bytes");

  public:
    GrowArray() { resize(0); }
    ~GrowArray() { FreeBlock(data); }
    GrowArray(const GrowArray&) = delete;
    GrowArray& operator=(const GrowArray&) = delete;

    // A failed allocation leaves the old block and count in place, silently: callers that index
    // the array afterwards reach the check of at().
    void resize(std::int32_t n) {
        if (n < 0) InternalError(kSourceFile, 803);
        if (n == count) return;
        T* block = nullptr;
        if (n > 0) {
            const auto bytes = static_cast<std::int64_t>(n) * static_cast<std::int64_t>(sizeof(T));
            if (bytes > INT32_MAX) return;
            block =
                static_cast<T*>(AllocateBlock(kSourceFile, 805, static_cast<std::int32_t>(bytes)));
            if (block == nullptr) return;
            const std::int32_t kept = n < count ? n : count;
            if (kept > 0)
                std::memcpy(static_cast<void*>(block), data,
                            sizeof(T) * static_cast<std::size_t>(kept));
        }
        FreeBlock(data);
        data = block;
        count = n;
    }

    T& at(std::int32_t i) {
        if (static_cast<std::uint32_t>(i) >= static_cast<std::uint32_t>(count))
            InternalError(kSourceFile, 792);
        return data[i];
    }
    const T& at(std::int32_t i) const { return const_cast<GrowArray*>(this)->at(i); }

    T* data = nullptr;
    std::int32_t count = 0;
};

}  // namespace vl
