// One step of a run that changed the disk, and how a set of them is undone: by the run that
// fails, and by the next run when the one that took them was cut off.
#pragma once

#include <cstdint>

#include "runtime/owned_list.h"
#include "runtime/owned_text.h"

namespace vl {

struct RollbackStep {
    static constexpr std::int32_t kMadeFile = 0;
    static constexpr std::int32_t kMadeFolder = 1;
    static constexpr std::int32_t kKeptFile = 2;

    std::int32_t kind;  // kMadeFile, kMadeFolder or kKeptFile
    OwnedText path;     // what the run made, or where the kept file came from
    OwnedText kept;     // where a kept file waits; empty for the other kinds
};

// A new step with copies of the texts; empty when memory ran out.
Owned<RollbackStep> MakeRollbackStep(std::int32_t kind, const char* path, const char* kept);

// Walks the steps newest first: the files made are deleted, the folders made are removed when
// they are empty, and every kept file that still waits goes back over whatever stands at its
// name now. A file made at the name of a kept file is left to that kept file, so that undoing
// the same steps again (after a cut-off in the middle of an undo) never deletes a file that was
// put back. True when every kept file is back.
bool UndoSteps(const OwnedList<RollbackStep>& steps);

// Deletes the kept files that still wait; true when none is left.
bool DeleteKeptFiles(const OwnedList<RollbackStep>& steps);

// Removes the folders made, newest first, where they are empty now.
void RemoveMadeFolders(const OwnedList<RollbackStep>& steps);

}  // namespace vl
