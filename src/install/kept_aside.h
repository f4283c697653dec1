// Earlier files moved aside while a run replaces them. A kept file waits in the folder of its
// original (a rename on the same volume, never a copy) under the name "_vlk" followed by four
// hexadecimal digits and ".tmp", which no package ships, so that a run cut off before it could
// put them back or delete them leaves names that the next run and the uninstaller recognise.
#pragma once

#include "install/rollback_list.h"
#include "runtime/paths.h"

namespace vl {

// True for a file name (the last component alone) of the kept-aside pattern, in any case.
bool IsKeptAsideName(const char* name);

// The path of kept file number n (1 to 0xFFFF) in the folder of the file path; false when it
// would not fit.
bool KeptAsidePath(const char* filePath, unsigned n, PathBuffer& out);

enum class KeepResult {
    kNothingThere,  // no file at the path: nothing to keep
    kKept,          // the file now waits under the kept name
    kRefused,       // a file that could not be written (read-only, in use) or a folder is
                    // there, or it could not be moved: it stays as it is
};

// Moves the existing file at the path aside under the first free kept name of its folder.
KeepResult KeepAside(const char* path, PathBuffer& kept);

// Deletes the kept files that a run cut off left in the folder; those that this run's changes
// hold (a folder that two packages list) stay.
void RemoveLeftoverKeptFiles(const char* folder, const RollbackList& changes);

}  // namespace vl
