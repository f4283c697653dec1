// The thread's last error kept across a call that would change it.
#pragma once

#include <windows.h>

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

}  // namespace vl::os
