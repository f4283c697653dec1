// A handle of Files (openExistingForWrite, openItem), closed with closeHandle when its owner
// goes. Where the outcome of closing counts, close() gives it.
#pragma once

#include "platform/platform.h"

namespace vl::os {

class OwnedFileHandle {
  public:
    OwnedFileHandle() = default;
    explicit OwnedFileHandle(FileHandle handle) : handle_(handle) {}
    ~OwnedFileHandle() { close(); }
    OwnedFileHandle(OwnedFileHandle&& other) noexcept : handle_(other.handle_) {
        other.handle_ = kInvalidFileHandle;
    }
    OwnedFileHandle& operator=(OwnedFileHandle&& other) noexcept {
        if (this != &other) {
            close();
            handle_ = other.handle_;
            other.handle_ = kInvalidFileHandle;
        }
        return *this;
    }
    OwnedFileHandle(const OwnedFileHandle&) = delete;
    OwnedFileHandle& operator=(const OwnedFileHandle&) = delete;

    bool isOpen() const { return handle_ != kInvalidFileHandle; }
    FileHandle get() const { return handle_; }
    // True when nothing was open or the handle closed cleanly.
    bool close() {
        if (!isOpen()) return true;
        const FileHandle handle = handle_;
        handle_ = kInvalidFileHandle;
        return files().closeHandle(handle);
    }

  private:
    FileHandle handle_ = kInvalidFileHandle;
};

}  // namespace vl::os
