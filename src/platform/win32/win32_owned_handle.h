// A kernel handle (a process, a thread, a token) closed with CloseHandle when its owner goes.
#pragma once

#include <windows.h>

#include "platform/owner.h"
#include "platform/win32/win32_last_error.h"

namespace vl::os {

struct KernelHandleTraits {
    using Value = HANDLE;
    static constexpr Value invalid() { return nullptr; }
    static bool close(Value handle) {
        const LastErrorKept kept;
        return CloseHandle(handle) != FALSE;
    }
};

class OwnedHandle : public Owner<KernelHandleTraits> {
  public:
    using Owner::Owner;

    void close() { reset(); }
};

}  // namespace vl::os
