// One object in a heap block of AllocateBlock, destroyed and given back with FreeBlock when its
// owner goes. Move-only; empty when the heap could not supply the block.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "platform/owner.h"
#include "runtime/internal_error.h"
#include "runtime/memory.h"

namespace vl {

template <typename T>
struct HeapObjectTraits {
    using Value = T*;
    static constexpr Value invalid() { return nullptr; }
    static bool close(Value object) {
        object->~T();
        FreeBlock(object);
        return true;
    }
};

template <typename T>
class Owned : public os::Owner<HeapObjectTraits<T>> {
  public:
    using os::Owner<HeapObjectTraits<T>>::Owner;

    // The object made in a new block, the line naming the allocation site.
    template <typename... Args>
    static Owned make(int line, Args&&... args) {
        void* block = AllocateBlock(kSourceFile, line, static_cast<std::int32_t>(sizeof(T)));
        if (block == nullptr) return Owned();
        return Owned(new (block) T{std::forward<Args>(args)...});
    }

    // An object that make() made and release() let go of, owned again.
    static Owned adopt(T* object) { return Owned(object); }

    T* operator->() const { return this->get(); }
};

}  // namespace vl
