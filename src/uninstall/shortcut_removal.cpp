#include "uninstall/shortcut_removal.h"

#include <cstdio>

#include "install/kept_aside.h"
#include "install/uninstall_log.h"
#include "platform/platform.h"
#include "product/product.h"
#include "system/shortcuts.h"
#include "uninstall/file_removal.h"

namespace vl {
namespace {

// The earlier shortcuts that a reinstallation kept aside in the folder and could not delete
// when it completed: nobody else makes files of these names there.
class KeptShortcutFinder final : public os::FolderVisitor {
  public:
    KeptShortcutFinder(const char* folder, UninstallLog& found) : folder_(folder), found_(found) {}

    void found(const char* name, bool folder) override {
        PathBuffer path;
        CopyPath(path, folder_);
        if (folder || !IsKeptAsideName(name) || !AppendPathComponent(path, name)) return;
        found_.add(path, UninstallLog::kFile);
    }

  private:
    const char* folder_;
    UninstallLog& found_;
};

void RemoveFile(const char* path, UninstallReport& report) {
    os::Files& files = os::files();
    if (!files.deleteFile(path) && !os::IsNotThere(files.lastError()))
        report.notRemoved(path, RemovalFailureReason(files.lastError()));
}

void RemoveKeptShortcuts(const char* folder, UninstallReport& report) {
    UninstallLog kept;
    KeptShortcutFinder finder(folder, kept);
    os::files().listFolder(folder, finder);  // a folder that is gone holds nothing
    for (const auto* n = kept.entries.head; n != nullptr; n = n->next)
        RemoveFile(n->item->path.get(), report);
}

}  // namespace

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
        RemoveFile(link, report);
    }
    RemoveKeptShortcuts(folder, report);
    if (files.removeFolder(folder)) return;
    const std::uint32_t error = files.lastError();
    if (error == os::kErrorDirNotEmpty)
        report.keptFolder();
    else if (!os::IsNotThere(error))
        report.notRemoved(folder, RemovalFailureReason(error));
}

}  // namespace vl
