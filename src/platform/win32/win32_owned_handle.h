// A kernel handle (a process, a thread, a token) closed with CloseHandle when its owner goes.
#pragma once

#include <windows.h>

namespace vl::os {

class OwnedHandle {
  public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    ~OwnedHandle() { close(); }
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            close();
            handle_ = other.release();
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE get() const { return handle_; }
    // Where a call stores a new handle; whatever was held is closed first.
    HANDLE* receive() {
        close();
        return &handle_;
    }
    // The handle becomes the caller's, who closes it or passes it on.
    HANDLE release() {
        HANDLE handle = handle_;
        handle_ = nullptr;
        return handle;
    }
    // Closing keeps the last error of the call before it, which the caller may still report.
    void close() {
        if (handle_ == nullptr) return;
        const DWORD error = GetLastError();
        CloseHandle(handle_);
        SetLastError(error);
        handle_ = nullptr;
    }

  private:
    HANDLE handle_ = nullptr;
};

}  // namespace vl::os
