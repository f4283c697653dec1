// The "Velmora" folder in the current user's Start-menu Programs folder and its shortcuts.
#pragma once

#include "runtime/paths.h"

namespace vl {

// Creates the folder and the shortcuts that apply (three, or five with the program component);
// 1 when all were created, 0 at the first failure (what was created before stays).
int CreateStartMenuShortcuts();

// The file-system path of the current user's Programs folder; nonzero on success.
int GetProgramsFolder(PathBuffer& out);

// One shortcut file, linkFolder joined with linkFile, pointing at baseFolder joined with
// targetFile; an existing file of that name is replaced (kept aside in linkFolder until the
// run is complete). 1 on success.
int CreateShortcut(const char* linkFolder, const char* linkFile, const char* baseFolder,
                   const char* targetFile);

}  // namespace vl
