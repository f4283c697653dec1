// A reference to a COM interface, released when its owner goes.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include "platform/owner.h"
#include "platform/win32/win32_last_error.h"

namespace vl::os {

template <typename Interface>
struct ComReferenceTraits {
    using Value = Interface*;
    static constexpr Value invalid() { return nullptr; }
    static bool close(Value object) {
        const LastErrorKept kept;
        object->Release();
        return true;
    }
};

template <typename Interface>
class ComRef : public Owner<ComReferenceTraits<Interface>> {
  public:
    Interface* operator->() const { return this->get(); }
    // Where a creating call (CoCreateInstance, QueryInterface, SHGetMalloc) stores the new
    // reference; a reference held before is released first.
    void** receiveUntyped() { return reinterpret_cast<void**>(this->receive()); }
};

}  // namespace vl::os
