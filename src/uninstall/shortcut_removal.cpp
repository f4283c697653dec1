/*
 * Deletes the setup's links one by one from the product's Start-menu folder, then tries to remove
 * the folder itself. A failure goes into the caller's UninstallReport and the work goes on with
 * the next item; only a folder path that cannot be formed ends it early.
 */
#include "uninstall/shortcut_removal.h"

#include <cstdio>

#include "platform/platform.h"
#include "product/product.h"
#include "system/shortcuts.h"
#include "uninstall/file_removal.h"

namespace vl {

void RemoveStartMenuItems(UninstallReport& report) {
    PathBuffer folder;
    if (!GetProgramsFolder(folder) || !AppendPathComponent(folder, product::kStartMenuFolder)) {
        char item[96];
        std::snprintf(item, sizeof item, "the Start menu folder %s", product::kStartMenuFolder);
        report.notRemoved(item, nullptr);
        return;
    }
    os::Files& files = os::files();
    // Every link the setup may have made, with or without the program component.
    for (const product::Shortcut& shortcut : product::kShortcuts) {
        const char* name = shortcut.linkFile;
        PathBuffer link;
        CopyPath(link, folder);
        if (!AppendPathComponent(link, name)) {
            report.notRemoved(name, nullptr);
            continue;
        }
        // A link that is already gone counts as removed, so a repeated run does not report it.
        if (!files.deleteFile(link) && !os::IsNotThere(files.lastError()))
            report.notRemoved(link, RemovalFailureReason(files.lastError()));
    }
    // Other links keep the folder: that is noted as a kept folder, not as a failure.
    if (files.removeFolder(folder)) return;
    const std::uint32_t error = files.lastError();
    if (error == os::kErrorDirNotEmpty)
        report.keptFolder();
    else if (!os::IsNotThere(error))
        report.notRemoved(folder, RemovalFailureReason(error));
}

}  // namespace vl
