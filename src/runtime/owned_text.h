// A NUL-terminated text in a heap block of AllocateBlock of its own, given back when its owner
// goes. Move-only; empty when the heap could not supply the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/owner.h"
#include "runtime/internal_error.h"
#include "runtime/memory.h"

namespace vl {

struct HeapTextTraits {
    using Value = char*;
    static constexpr Value invalid() { return nullptr; }
    static bool close(Value text) {
        FreeBlock(text);
        return true;
    }
};

class OwnedText : public os::Owner<HeapTextTraits> {
  public:
    using Owner::Owner;

    // A block of length + 1 bytes, the line naming the allocation site, holding the first
    // length bytes of text and a terminator; without a text the bytes before the terminator are
    // left for the caller to fill.
    static OwnedText make(int line, const char* text, std::size_t length) {
        OwnedText owned(static_cast<char*>(
            AllocateBlock(kSourceFile, line, static_cast<std::int32_t>(length + 1))));
        if (!owned) return owned;
        if (text != nullptr) std::memcpy(owned.get(), text, length);
        owned.get()[length] = '\0';
        return owned;
    }
    static OwnedText copy(int line, const char* text) {
        return make(line, text, std::strlen(text));
    }
};

}  // namespace vl
