// Plain types and constants shared by the platform seam and the logic.
//
// The logic never includes <windows.h>. The values below are the platform's own; the Win32
// implementation holds each of them to the system headers (platform/win32/win32_constants.cpp,
// and a Win32 test for those the headers spell as casts).
#pragma once

#include <cstdint>

namespace vl::os {

// Opaque handles. On Win32 they carry HWND, HINSTANCE, HKEY, HANDLE and HGLOBAL values; the fake
// hands out tokens of its own.
using WindowHandle = void*;
using ModuleHandle = void*;
using RegKey = std::uintptr_t;
using FileHandle = void*;
using ResourceRef = void*;     // what a resource lookup found (HRSRC)
using ResourceHandle = void*;  // a loaded resource (HGLOBAL)

inline const FileHandle kInvalidFileHandle = reinterpret_cast<FileHandle>(~std::uintptr_t{0});

// A Windows FILETIME: 100-nanosecond intervals since 1 January 1601, UTC.
using FileTime = std::uint64_t;

// Last-error and registry result codes the logic tells apart.
constexpr std::uint32_t kErrorSuccess = 0;
constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorPathNotFound = 3;
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorNotEnoughMemory = 8;
constexpr std::uint32_t kErrorWriteFault = 29;
constexpr std::uint32_t kErrorSharingViolation = 32;
constexpr std::uint32_t kErrorLockViolation = 33;
constexpr std::uint32_t kErrorNotSupported = 50;
constexpr std::uint32_t kErrorFileExists = 80;
constexpr std::uint32_t kErrorInvalidName = 123;
constexpr std::uint32_t kErrorDirNotEmpty = 145;
constexpr std::uint32_t kErrorAlreadyExists = 183;
constexpr std::uint32_t kErrorMoreData = 234;

// The answer of the file system, or of the registry (which gives the same numbers as a long),
// when what was asked for is not there: the item, or a folder or key on the way to it.
constexpr bool IsNotThere(std::uint32_t error) {
    return error == kErrorFileNotFound || error == kErrorPathNotFound;
}
constexpr bool IsNotThere(long error) {
    return error >= 0 && IsNotThere(static_cast<std::uint32_t>(error));
}

// Version query.
constexpr std::uint32_t kPlatformWin32Windows = 1;  // the 95/98/Me family
constexpr std::uint32_t kPlatformWin32Nt = 2;       // the NT family

struct VersionInfo {
    std::uint32_t platformId = 0;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
};

// Message boxes.
constexpr std::uint32_t kMbOk = 0x0;
constexpr std::uint32_t kMbYesNo = 0x4;
constexpr std::uint32_t kMbTaskModal = 0x2000;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// Registry roots and value types.
constexpr RegKey kHkeyCurrentUser = 0x80000001u;
constexpr RegKey kHkeyLocalMachine = 0x80000002u;
constexpr std::uint32_t kKeyAllAccess = 0xF003F;
constexpr std::uint32_t kKeyRead = 0x20019;
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegMultiSz = 7;

// MoveFileExA flags.
constexpr std::uint32_t kMoveFileReplaceExisting = 0x1;
constexpr std::uint32_t kMoveFileDelayUntilReboot = 0x4;

}  // namespace vl::os
