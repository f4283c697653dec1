/*
 * Creates the product's Start-menu folder and fills it from the product's shortcut table, working
 * down from the Programs folder the shell reports and stopping at the first step that fails.
 */
#include "system/shortcuts.h"

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "platform/platform.h"
#include "product/product.h"

namespace vl {
namespace {

int Join(PathBuffer& out, const char* folder, const char* name) {
    CopyPath(out, folder);
    return AppendPathComponent(out, name);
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
    // Both paths are complete before the shell is called, so a failed join creates no link.
    if (!Join(target, baseFolder, targetFile)) return 0;
    return os::shell().createShortcut(link, target) ? 1 : 0;
}

int CreateStartMenuShortcuts() {
    PathBuffer programs;
    if (!GetProgramsFolder(programs)) return 0;
    PathBuffer folder;
    if (!Join(folder, programs, product::kStartMenuFolder)) return 0;
    if (!CreateDirectoryChain(folder)) return 0;
    const bool programSelected = SelectedFlag(kProgramComponent) != 0;
    for (const product::Shortcut& row : product::kShortcuts) {
        // A skipped row is not a failure: with the program component deselected the result can
        // still be 1.
        if (row.needsProgram && !programSelected) continue;
        if (!CreateShortcut(folder, row.linkFile, State().targetFolder, row.targetFile)) return 0;
    }
    return 1;
}

}  // namespace vl
