// The names a package may carry: relative paths below the target folder, backslash-separated,
// whose components Windows takes as they stand. The setup's reader, its start-up check and the
// package tool all judge a name by this one rule, so that a package the tool builds is one the
// setup accepts, and a name the setup would refuse never reaches the file system.
#pragma once

#include <cstdint>

namespace vl {

// Why a name is refused; kNameFine when it may be used.
enum class NameFault : int {
    kNameFine = 0,
    kEmpty,
    kTooLong,             // more than 259 bytes
    kEmptyComponent,      // a leading, trailing or doubled separator: a rooted or network path
    kDotComponent,        // "." or "..", which would climb out of the folder
    kControlCharacter,    // a byte below 0x20, the terminating zero among them
    kColon,               // a drive or a stream
    kSlash,               // the other separator, which Windows honours as well
    kReservedCharacter,   // < > " | ? *, which no file name may hold
    kTrailingDotOrSpace,  // Windows strips them, so "..." or ".. " would become ".."
    kDeviceName,          // CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9: a device, not a file
};

// The first fault of the length bytes at name (which need not be zero-terminated).
NameFault CheckPackageName(const char* name, std::int32_t length);

}  // namespace vl
