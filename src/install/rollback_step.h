// One step of a run that changed the disk or the registry, and how a set of them is undone: by
// the run that fails, and by the next run when the one that took them was cut off.
#pragma once

#include <cstdint>

#include "runtime/owned_list.h"
#include "runtime/owned_text.h"

namespace vl {

struct RollbackStep {
    static constexpr std::int32_t kMadeFile = 0;
    static constexpr std::int32_t kMadeFolder = 1;
    static constexpr std::int32_t kKeptFile = 2;
    // Outside the installation folder (registry_step.h names the keys with their root).
    static constexpr std::int32_t kMadeKey = 3;         // a registry key that was not there
    static constexpr std::int32_t kNewValue = 4;        // a value that was not there
    static constexpr std::int32_t kReplacedValue = 5;   // a value written over an earlier one
    static constexpr std::int32_t kMadeLink = 6;        // a Start-menu shortcut that was not there
    static constexpr std::int32_t kMadeMenuFolder = 7;  // a Start-menu folder that was not there
    // A profile file's line (profile_step.h), by its file and section, and its key.
    static constexpr std::int32_t kNewProfileValue = 8;
    static constexpr std::int32_t kReplacedProfileValue = 9;
    // A line appended to a list of lines ("wininit.ini"'s renames): key, and the value in previous.
    static constexpr std::int32_t kAddedProfileLine = 10;

    std::int32_t kind;   // one of the above
    OwnedText path;      // what the run made, where the kept file came from, or the key
    OwnedText kept;      // where a kept file waits, the value's name (empty: the default), or key
    OwnedText previous;  // the earlier data of a replaced value; empty for the other kinds
};

// A new step with copies of the texts; empty when memory ran out.
Owned<RollbackStep> MakeRollbackStep(std::int32_t kind, const char* path, const char* kept,
                                     const char* previous = nullptr);

// Walks the steps newest first: the files and shortcuts made are deleted, the folders and keys
// made are removed when they are empty, the values written are deleted or get their earlier
// data back, and every kept file that still waits goes back over whatever stands at its name
// now. A file made at the name of a kept file is left to that kept file, so that undoing
// the same steps again (after a cut-off in the middle of an undo) never deletes a file that was
// put back. True when every kept file is back.
bool UndoSteps(const OwnedList<RollbackStep>& steps);

// Deletes the kept files that still wait; true when none is left.
bool DeleteKeptFiles(const OwnedList<RollbackStep>& steps);

// Removes the folders made, newest first, where they are empty now.
void RemoveMadeFolders(const OwnedList<RollbackStep>& steps);

}  // namespace vl
