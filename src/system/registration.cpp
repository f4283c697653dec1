#include "system/registration.h"

#include <cstdio>
#include <cstring>

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/paths.h"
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

// What the system's list of programs shows besides the name: version, publisher, icon, folder,
// size and home page; the setup offers no change and no repair, only removal. True when every
// value was written.
bool DescribeForProgramList(JournaledKey& key, bool programSelected) {
    bool written = key.setString(kDisplayVersionValue, product::kVersionText);
    written = key.setString(kPublisherValue, product::kPublisher) && written;
    // Without the program the uninstaller, which carries the same icon, stands in for it.
    PathBuffer icon;
    const bool joined =
        JoinToTarget(icon, programSelected ? product::kProgramFile : product::kUninstallerFile);
    written = joined && key.setString(kDisplayIconValue, icon) && written;
    PathBuffer location;
    CopyPath(location, State().targetFolder);
    TrimTrailingSeparators(location);
    written = key.setString(kInstallLocationValue, location) && written;
    const std::uint32_t kilobytes = Kilobytes(SelectionTotals().clusterBytes);
    written = key.setDword(kEstimatedSizeValue, kilobytes) && written;
    written = key.setString(kUrlInfoAboutValue, product::kHomePage) && written;
    written = key.setDword(kNoModifyValue, 1) && written;
    return key.setDword(kNoRepairValue, 1) && written;
}

}  // namespace

int RegisterProduct() {
    int result = 1;
    PathBuffer uninstaller;
    if (!JoinToTarget(uninstaller, product::kUninstallerFile)) return 0;
    PathBuffer workFolder;
    if (!JoinToTarget(workFolder, product::kWorkFolder)) return 0;
    const bool programSelected = SelectedFlag(kProgramComponent) != 0;

    {
        // The 95/98/Me family lists only machine-wide uninstall entries.
        JournaledKey key;
        if (!CreateKeyNotingShared(key,
                                   IsWindowsNT() ? os::kHkeyCurrentUser : os::kHkeyLocalMachine,
                                   kUninstallKey, kUninstallListKey)) {
            result = 0;
        } else {
            if (!key.setString(kDisplayNameValue, product::kName)) result = 0;
            if (!key.setString(kUninstallStringValue, uninstaller)) result = 0;
            // Quoted, so that a folder with spaces cannot be read as a shorter program's path.
            char quiet[kPathBufferSize + 8];
            std::snprintf(quiet, sizeof quiet, "\"%s\" /S", uninstaller);
            if (!key.setString(kQuietUninstallStringValue, quiet)) result = 0;
            if (!DescribeForProgramList(key, programSelected)) result = 0;
        }
    }
    {
        JournaledKey key;
        if (!CreateKeyNotingShared(key, os::kHkeyCurrentUser, kProductKey, kVendorKey)) {
            result = 0;
        } else {
            if (!key.setString(product::kInstallDirValue, State().targetFolder)) result = 0;
            if (programSelected && !key.setString(product::kWorkDirValue, workFolder)) result = 0;
        }
    }
    // Without the program there is nothing for the application path to name.
    if (!programSelected) return 0;

    JournaledKey key;
    if (!CreateKeyNotingShared(key, os::kHkeyLocalMachine, kAppPathKey, kAppPathsListKey)) return 0;
    PathBuffer program;
    if (!JoinToTarget(program, product::kProgramFile) || !key.setString(nullptr, program))
        result = 0;
    PathBuffer searchPath;
    CopyPath(searchPath, State().targetFolder);
    TrimTrailingSeparators(searchPath);
    if (!key.setString("Path", searchPath)) result = 0;
    return result;
}

}  // namespace vl
