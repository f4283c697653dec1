// A kernel handle (a process, a thread, a token) closed with CloseHandle when its owner goes.
#pragma once

#include <windows.h>

#include "platform/owner.h"

namespace vl::os {

// While one lives, the thread's last error stays what it was: a closing call made in between
// leaves the error of the call before it, which the caller may still report.
class LastErrorKept {
  public:
    LastErrorKept() : error_(GetLastError()) {}
    ~LastErrorKept() { SetLastError(error_); }
    LastErrorKept(const LastErrorKept&) = delete;
    LastErrorKept& operator=(const LastErrorKept&) = delete;

  private:
    DWORD error_;
};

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
