// A reference to a COM interface, released when its owner goes.
#pragma once

#include <windows.h>

#include <unknwn.h>

namespace vl::os {

template <typename Interface>
class ComRef {
  public:
    ComRef() = default;
    ~ComRef() { reset(); }
    ComRef(ComRef&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ComRef& operator=(ComRef&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = other.object_;
            other.object_ = nullptr;
        }
        return *this;
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    Interface* operator->() const { return object_; }
    Interface* get() const { return object_; }
    // Where a creating call (CoCreateInstance, QueryInterface, SHGetMalloc) stores the new
    // reference; a reference held before is released first.
    Interface** receive() {
        reset();
        return &object_;
    }
    void** receiveUntyped() { return reinterpret_cast<void**>(receive()); }

    // Releasing keeps the last error of the call before it.
    void reset() {
        if (object_ == nullptr) return;
        const DWORD error = GetLastError();
        object_->Release();
        SetLastError(error);
        object_ = nullptr;
    }

  private:
    Interface* object_ = nullptr;
};

}  // namespace vl::os
