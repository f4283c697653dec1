/*
 * Tells the Windows families apart by the platform id the system reports, keeping no cached
 * answer.
 */
#include "runtime/windows_version.h"

#include "platform/platform.h"
#include "runtime/internal_error.h"

namespace vl {

bool IsWindowsNT() {
    os::VersionInfo version;
    // A failed query goes to InternalError before platformId is looked at.
    if (!os::machine().queryVersion(version)) InternalError(kSourceFile, 90);
    return version.platformId == os::kPlatformWin32Nt;
}

}  // namespace vl
