// One object in a heap block of AllocateBlock, destroyed and given back with FreeBlock when its
// owner goes. Move-only; empty when the heap could not supply the block.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "runtime/internal_error.h"
#include "runtime/memory.h"

namespace vl {

template <typename T>
class Owned {
  public:
    Owned() = default;
    ~Owned() { reset(); }
    Owned(Owned&& other) noexcept : object_(other.release()) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = other.release();
        }
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    // The object made in a new block, the line naming the allocation site.
    template <typename... Args>
    static Owned make(int line, Args&&... args) {
        void* block = AllocateBlock(kSourceFile, line, static_cast<std::int32_t>(sizeof(T)));
        Owned owned;
        if (block != nullptr) owned.object_ = new (block) T{std::forward<Args>(args)...};
        return owned;
    }

    // An object that make() made and release() let go of, owned again.
    static Owned adopt(T* object) {
        Owned owned;
        owned.object_ = object;
        return owned;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // The object becomes the caller's, who hands it to another owner.
    T* release() {
        T* object = object_;
        object_ = nullptr;
        return object;
    }
    void reset() {
        if (object_ == nullptr) return;
        object_->~T();
        FreeBlock(object_);
        object_ = nullptr;
    }

  private:
    T* object_ = nullptr;
};

}  // namespace vl
