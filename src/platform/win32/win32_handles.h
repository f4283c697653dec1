// Conversions between the seam's opaque handles and Win32's own.
#pragma once

#include <windows.h>

#include "platform/types.h"

namespace vl::os {

inline HWND ToHwnd(WindowHandle w) {
    return static_cast<HWND>(w);
}
inline HKEY ToHkey(RegKey k) {
    return reinterpret_cast<HKEY>(k);
}
inline RegKey FromHkey(HKEY k) {
    return reinterpret_cast<RegKey>(k);
}

inline FILETIME ToFiletime(FileTime t) {
    FILETIME f;
    f.dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFFu);
    f.dwHighDateTime = static_cast<DWORD>(t >> 32);
    return f;
}

}  // namespace vl::os
