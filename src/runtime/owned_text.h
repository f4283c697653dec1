// A NUL-terminated text in a heap block of AllocateBlock of its own, given back when its owner
// goes. Move-only; empty when the heap could not supply the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/internal_error.h"
#include "runtime/memory.h"

namespace vl {

class OwnedText {
  public:
    OwnedText() = default;
    ~OwnedText() { FreeBlock(text_); }
    OwnedText(OwnedText&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
    OwnedText& operator=(OwnedText&& other) noexcept {
        if (this != &other) {
            FreeBlock(text_);
            text_ = other.text_;
            other.text_ = nullptr;
        }
        return *this;
    }
    OwnedText(const OwnedText&) = delete;
    OwnedText& operator=(const OwnedText&) = delete;

    // A block of length + 1 bytes, the line naming the allocation site, holding the first
    // length bytes of text and a terminator; without a text the bytes before the terminator are
    // left for the caller to fill.
    static OwnedText make(int line, const char* text, std::size_t length) {
        OwnedText owned;
        owned.text_ = static_cast<char*>(
            AllocateBlock(kSourceFile, line, static_cast<std::int32_t>(length + 1)));
        if (owned.text_ == nullptr) return owned;
        if (text != nullptr) std::memcpy(owned.text_, text, length);
        owned.text_[length] = '\0';
        return owned;
    }
    static OwnedText copy(int line, const char* text) {
        return make(line, text, std::strlen(text));
    }

    char* get() const { return text_; }
    explicit operator bool() const { return text_ != nullptr; }

  private:
    char* text_ = nullptr;
};

}  // namespace vl
