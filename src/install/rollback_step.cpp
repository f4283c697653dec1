#include "install/rollback_step.h"

#include <cstring>

#include "install/profile_step.h"
#include "install/registry_step.h"
#include "platform/platform.h"
#include "runtime/ascii_case.h"

namespace vl {
namespace {

// Whether a kept file of the steps comes from the path.
bool KeptFrom(const OwnedList<RollbackStep>& steps, const char* path) {
    for (const auto* n = steps.head; n != nullptr; n = n->next)
        if (n->item->kind == RollbackStep::kKeptFile &&
            SameTextIgnoringAsciiCase(n->item->path.get(), path))
            return true;
    return false;
}

// The kept file goes back to its name, over what stands there now; false when it waits still.
// Deleting first and renaming second works in both families, and a cut-off between the two
// leaves the kept file, which the next undo puts back.
bool PutBack(const RollbackStep& step) {
    os::Files& files = os::files();
    if (!files.findFile(step.kept.get())) return os::IsNotThere(files.lastError());
    files.deleteFile(step.path.get());
    return files.renameFile(step.kept.get(), step.path.get());
}

}  // namespace

Owned<RollbackStep> MakeRollbackStep(std::int32_t kind, const char* path, const char* kept,
                                     const char* previous) {
    Owned<RollbackStep> step =
        Owned<RollbackStep>::make(1480, kind, OwnedText(), OwnedText(), OwnedText());
    if (!step) return step;
    step->path = OwnedText::copy(1482, path);
    if (kept != nullptr) step->kept = OwnedText::copy(1483, kept);
    if (previous != nullptr) step->previous = OwnedText::copy(1484, previous);
    if (!step->path || (kept != nullptr && !step->kept) || (previous != nullptr && !step->previous))
        step.reset();
    return step;
}

bool UndoSteps(const OwnedList<RollbackStep>& steps) {
    os::Files& files = os::files();
    bool allBack = true;
    for (const auto* n = steps.tail; n != nullptr; n = n->prev) {
        const RollbackStep& step = *n->item;
        switch (step.kind) {
            case RollbackStep::kMadeFile:
                if (!KeptFrom(steps, step.path.get())) files.deleteFile(step.path.get());
                break;
            case RollbackStep::kMadeFolder:
            case RollbackStep::kMadeMenuFolder:
                files.removeFolder(step.path.get());  // only when empty: a user's file keeps it
                break;
            case RollbackStep::kMadeLink:
                if (!KeptFrom(steps, step.path.get())) files.deleteFile(step.path.get());
                break;
            case RollbackStep::kMadeKey:
                RemoveMadeKey(step.path.get());
                break;
            case RollbackStep::kNewValue:
                DeleteNewValue(step.path.get(), step.kept.get());
                break;
            case RollbackStep::kReplacedValue:
                RestorePreviousValue(step.path.get(), step.kept.get(), step.previous.get());
                break;
            case RollbackStep::kNewProfileValue:
                DeleteNewProfileValue(step.path.get(), step.kept.get());
                break;
            case RollbackStep::kAddedProfileLine:
                RemoveAddedProfileLine(step.path.get(), step.kept.get(), step.previous.get());
                break;
            case RollbackStep::kReplacedProfileValue:
                RestorePreviousProfileValue(step.path.get(), step.kept.get(), step.previous.get());
                break;
            default:
                if (!PutBack(step)) allBack = false;
                break;
        }
    }
    return allBack;
}

bool DeleteKeptFiles(const OwnedList<RollbackStep>& steps) {
    os::Files& files = os::files();
    bool allGone = true;
    for (const auto* n = steps.head; n != nullptr; n = n->next) {
        const RollbackStep& step = *n->item;
        if (step.kind != RollbackStep::kKeptFile) continue;
        if (!files.deleteFile(step.kept.get()) && !os::IsNotThere(files.lastError()))
            allGone = false;
    }
    return allGone;
}

void RemoveMadeFolders(const OwnedList<RollbackStep>& steps) {
    for (const auto* n = steps.tail; n != nullptr; n = n->prev)
        if (n->item->kind == RollbackStep::kMadeFolder)
            os::files().removeFolder(n->item->path.get());
}

}  // namespace vl
