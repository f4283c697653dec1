#include "uninstall/shortcut_removal.h"

#include "platform/platform.h"
#include "system/shortcuts.h"
#include "uninstall/file_removal.h"

namespace vl {
namespace {

// The link files the setup creates, with or without the program component.
constexpr const char* kLinkFiles[] = {
    "Velmora.lnk",         "Velmora Help.lnk",      "Velmora Home Page.lnk",
    "Velmora License.lnk", "Uninstall Velmora.lnk",
};

}  // namespace

void RemoveStartMenuItems(UninstallReport& report) {
    PathBuffer folder;
    if (!GetProgramsFolder(folder) || !AppendPathComponent(folder, "Velmora")) {
        report.notRemoved("the Start menu folder Velmora", nullptr);
        return;
    }
    os::Files& files = os::files();
    for (const char* name : kLinkFiles) {
        PathBuffer link;
        CopyPath(link, folder);
        if (!AppendPathComponent(link, name)) {
            report.notRemoved(name, nullptr);
            continue;
        }
        if (!files.deleteFile(link) && !os::IsNotThere(files.lastError()))
            report.notRemoved(link, RemovalFailureReason(files.lastError()));
    }
    if (files.removeFolder(folder)) return;
    const std::uint32_t error = files.lastError();
    if (error == os::kErrorDirNotEmpty)
        report.keptFolder();
    else if (!os::IsNotThere(error))
        report.notRemoved(folder, RemovalFailureReason(error));
}

}  // namespace vl
