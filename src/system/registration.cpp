#include "system/registration.h"

#include <cstdio>
#include <cstring>

#include "catalogue/component_catalogue.h"
#include "platform/platform.h"
#include "runtime/paths.h"
#include "runtime/setup_state.h"
#include "runtime/windows_version.h"
#include "system/created_keys.h"
#include "system/registry_key.h"
#include "system/registry_keys.h"

namespace vl {
namespace {

int JoinToTarget(PathBuffer& out, const char* name) {
    CopyPath(out, State().targetFolder);
    return AppendPathComponent(out, name);
}

// The folder without trailing separators, except where only a drive root would remain.
void TrimTrailingSeparators(PathBuffer& path) {
    std::size_t n = std::strlen(path);
    while (n > 3 && IsPathSeparator(path[n - 1]) && path[n - 2] != ':')
        path[--n] = '\0';
}

}  // namespace

int RegisterProduct() {
    int result = 1;
    PathBuffer uninstaller;
    if (!JoinToTarget(uninstaller, "_vlunins.exe")) return 0;
    PathBuffer workFolder;
    if (!JoinToTarget(workFolder, "Work")) return 0;
    const bool programSelected = SelectedFlag(kProgramComponent) != 0;

    {
        // The 95/98/Me family lists only machine-wide uninstall entries.
        OwnedKey key;
        if (!CreateKeyNotingShared(key,
                                   IsWindowsNT() ? os::kHkeyCurrentUser : os::kHkeyLocalMachine,
                                   kUninstallKey, kUninstallListKey)) {
            result = 0;
        } else {
            if (!key.setString("DisplayName", "Velmora")) result = 0;
            if (!key.setString("UninstallString", uninstaller)) result = 0;
            // Quoted, so that a folder with spaces cannot be read as a shorter program's path.
            char quiet[kPathBufferSize + 8];
            std::snprintf(quiet, sizeof quiet, "\"%s\" /S", uninstaller);
            if (!key.setString("QuietUninstallString", quiet)) result = 0;
        }
    }
    {
        OwnedKey key;
        if (!CreateKeyNotingShared(key, os::kHkeyCurrentUser, kProductKey, kVendorKey)) {
            result = 0;
        } else {
            if (!key.setString("InstallDir", State().targetFolder)) result = 0;
            if (programSelected && !key.setString("WorkDir", workFolder)) result = 0;
        }
    }
    // Without the program there is nothing for the application path to name.
    if (!programSelected) return 0;

    OwnedKey key;
    if (!CreateKeyNotingShared(key, os::kHkeyLocalMachine, kAppPathKey, kAppPathsListKey)) return 0;
    PathBuffer program;
    if (!JoinToTarget(program, "vl.exe") || !key.setString(nullptr, program)) result = 0;
    PathBuffer searchPath;
    CopyPath(searchPath, State().targetFolder);
    TrimTrailingSeparators(searchPath);
    if (!key.setString("Path", searchPath)) result = 0;
    return result;
}

}  // namespace vl
