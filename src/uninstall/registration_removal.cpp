#include "uninstall/registration_removal.h"

#include <initializer_list>

#include "platform/platform.h"
#include "runtime/windows_version.h"
#include "system/registry_keys.h"
#include "uninstall/contained_path.h"
#include "uninstall/registry_cleanup.h"

namespace vl {
namespace {

os::RegKey UninstallRoot() {
    return IsWindowsNT() ? os::kHkeyCurrentUser : os::kHkeyLocalMachine;
}

// The value names this normalised path (missing values name nothing).
bool ValueNames(os::RegKey root, const char* key, const char* name, const char* path) {
    PathBuffer text;
    return ReadRegistryText(root, key, name, text) && NamesPath(text, path);
}

bool JoinToFolder(PathBuffer& out, const char* folder, const char* name) {
    CopyPath(out, folder);
    return AppendPathComponent(out, name) != 0;
}

}  // namespace

bool RegisteredElsewhere(const char* program) {
    PathBuffer registered;
    return ReadRegistryText(UninstallRoot(), kUninstallKey, "UninstallString", registered) &&
           !NamesPath(registered, program);
}

void RemoveRegistration(const char* folder, const char* program, UninstallReport& report) {
    const os::RegKey root = UninstallRoot();
    if (!RegisteredElsewhere(program)) {
        RemoveValuesAndKey(root, kUninstallKey, {"UninstallString", "DisplayName"}, report);
    }
    // HKEY_LOCAL_MACHINE's list belongs to the system; the per-user one exists only because a
    // setup made it.
    if (root == os::kHkeyCurrentUser) RemoveKeyIfEmpty(root, kUninstallListKey, report);

    PathBuffer work;
    const bool workJoined = JoinToFolder(work, folder, "Work");
    if (workJoined && ValueNames(os::kHkeyCurrentUser, kProductKey, "WorkDir", work))
        RemoveRegistryValue(os::kHkeyCurrentUser, kProductKey, "WorkDir", report);
    if (ValueNames(os::kHkeyCurrentUser, kProductKey, "InstallDir", folder))
        RemoveRegistryValue(os::kHkeyCurrentUser, kProductKey, "InstallDir", report);

    PathBuffer vl;
    if (JoinToFolder(vl, folder, "vl.exe") &&
        ValueNames(os::kHkeyLocalMachine, kAppPathKey, nullptr, vl)) {
        RemoveValuesAndKey(os::kHkeyLocalMachine, kAppPathKey, {nullptr, "Path"}, report);
    }

    for (os::RegKey r : {os::kHkeyCurrentUser, os::kHkeyLocalMachine}) {
        RemoveKeyIfEmpty(r, kProductKey, report);
        RemoveKeyIfEmpty(r, kVendorKey, report);
    }
}

}  // namespace vl
