#include "system/shortcuts.h"

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "install/kept_aside.h"
#include "install/uninstall_log.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/path_characters.h"

namespace vl {
namespace {

int Join(PathBuffer& out, const char* folder, const char* name) {
    CopyPath(out, folder);
    return AppendPathComponent(out, name);
}

// Every level of the folder that is not there is in the run's journal before the chain is
// made, so that a run cut off after it leaves no Start-menu folder behind.
int CreateMenuFolder(const char* folder) {
    if (!IsDrivePath(folder)) return 0;
    for (std::size_t i = 3; folder[i] != '\0';) {
        if (IsSeparatorAt(folder, i)) {
            ++i;
            continue;
        }
        while (folder[i] != '\0' && !IsSeparatorAt(folder, i))
            i = NextCharacter(folder, i);
        PathBuffer level;
        CopyPath(level, folder);
        level[i] = '\0';
        if (!TheUninstallLog().changes.madeMenuFolder(level)) return 0;
    }
    return CreateDirectoryChain(folder);
}

}  // namespace

int GetProgramsFolder(PathBuffer& out) {
    // The Installing dialog owns whatever the shell may show on the way.
    return os::shell().programsFolder(State().progressDialog, out);
}

int CreateShortcut(const char* linkFolder, const char* linkFile, const char* baseFolder,
                   const char* targetFile) {
    PathBuffer link;
    if (!Join(link, linkFolder, linkFile)) return 0;
    PathBuffer target;
    if (!Join(target, baseFolder, targetFile)) return 0;
    // A shortcut of an earlier installation waits aside until the run is complete, as its files
    // do: a run cut off while the shell writes the new one gets it back.
    RollbackList& changes = TheUninstallLog().changes;
    PathBuffer kept;
    const KeepResult earlier = KeepAside(link, linkFolder, changes, kept);
    if (earlier == KeepResult::kRefused) return 0;
    if (changes.madeLink(link) && os::shell().createShortcut(link, target)) return 1;
    // The run ends here and completes, which would delete the earlier shortcut with the other
    // kept files: it goes back to its name now (a cut-off in between leaves it kept, and the
    // settle puts it back).
    if (earlier == KeepResult::kKept) {
        os::files().deleteFile(link);
        os::files().renameFile(kept, link);
    }
    return 0;
}

int CreateStartMenuShortcuts() {
    PathBuffer programs;
    if (!GetProgramsFolder(programs)) return 0;
    PathBuffer folder;
    if (!Join(folder, programs, product::kStartMenuFolder)) return 0;
    if (!CreateMenuFolder(folder)) return 0;
    const bool programSelected = SelectedFlag(kProgramComponent) != 0;
    for (const product::Shortcut& row : product::kShortcuts) {
        if (row.needsProgram && !programSelected) continue;
        if (!CreateShortcut(folder, row.linkFile, State().targetFolder, row.targetFile)) return 0;
    }
    return 1;
}

}  // namespace vl
