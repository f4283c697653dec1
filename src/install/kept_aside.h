// Earlier files moved aside while a run replaces them. A kept file waits in the folder of its
// original (a rename on the same volume, never a copy) under the name "_vlk" followed by four
// hexadecimal digits and ".tmp", which no package ships; where that name does not fit beside
// the original (a deep folder whose file has a short name), it waits in the installation folder,
// where a name of that length always fits (the uninstall log's name is as long). Every kept
// file is in the run's journal before it is moved, so that a run cut off before it could put
// them back or delete them is settled by the next run; the uninstaller knows the names as its
// own.
#pragma once

#include "install/rollback_list.h"
#include "runtime/paths.h"

namespace vl {

// True for a file name (the last component alone) of the kept-aside pattern, in any case.
bool IsKeptAsideName(const char* name);

// The path of kept file number n (1 to 0xFFFF) for the file: in the file's folder, or in the
// installation folder when it does not fit there; false when it fits in neither.
bool KeptAsidePath(const char* filePath, const char* installationFolder, unsigned n,
                   PathBuffer& out);

enum class KeepResult {
    kNothingThere,  // no file at the path: nothing to keep
    kKept,          // the file now waits under the kept name, recorded in the changes
    kRefused,       // a file that could not be written (read-only, in use) or a folder is
                    // there, it could not be recorded or it could not be moved: it stays as it is
};

// Moves the existing file at the path aside under the first free kept name, recorded in the
// changes before it moves.
KeepResult KeepAside(const char* path, const char* installationFolder, RollbackList& changes,
                     PathBuffer& kept);

}  // namespace vl
