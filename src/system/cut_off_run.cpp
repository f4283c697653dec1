#include "system/cut_off_run.h"

#include <cstdio>
#include <cstring>

#include "install/rollback_step.h"
#include "install/run_journal.h"
#include "platform/platform.h"
#include "runtime/ascii_case.h"
#include "runtime/paths.h"
#include "system/pipe_driver_names.h"

namespace vl {
namespace {

// The journal's paths are the run's own spelling of the folder; the long form catches a
// folder named the other way this time.
struct FolderNames {
    PathBuffer given;
    PathBuffer longForm;
    PathBuffer system;
};

bool SamePath(const char* a, const char* b) {
    const std::size_t n = std::strlen(a);
    return n == std::strlen(b) && EqualIgnoringAsciiCase(a, b, n);
}

bool StartsWithFolder(const char* path, const char* folder) {
    std::size_t n = std::strlen(folder);
    while (n > 0 && IsPathSeparator(folder[n - 1]))
        --n;
    return n > 0 && std::strlen(path) > n + 1 && EqualIgnoringAsciiCase(path, folder, n) &&
           IsPathSeparator(path[n]);
}

// No ".." on the way: a record inside the folder stays inside it.
bool ClimbsOut(const char* path) {
    for (const char* p = path; *p != '\0'; ++p) {
        const bool atStart = p == path || IsPathSeparator(p[-1]);
        if (atStart && p[0] == '.' && p[1] == '.' && (p[2] == '\0' || IsPathSeparator(p[2])))
            return true;
    }
    return false;
}

bool Inside(const char* path, const FolderNames& names) {
    return !ClimbsOut(path) &&
           (StartsWithFolder(path, names.given) ||
            (names.longForm[0] != '\0' && StartsWithFolder(path, names.longForm)));
}

// A level of the folder's own path: the folder itself or one above it.
bool LevelOf(const char* path, const FolderNames& names) {
    const std::size_t n = std::strlen(path);
    const std::size_t folder = std::strlen(names.given);
    return !ClimbsOut(path) && n <= folder && EqualIgnoringAsciiCase(path, names.given, n) &&
           (n == folder || IsPathSeparator(names.given[n]));
}

bool DriverCopy(const char* path, const FolderNames& names) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (IsPathSeparator(*p)) name = p + 1;
    const std::size_t folder = static_cast<std::size_t>(name - path);
    return names.system[0] != '\0' && folder == std::strlen(names.system) + 1 &&
           EqualIgnoringAsciiCase(path, names.system, folder - 1) && IsPipeDriverCopyName(name);
}

bool Ours(const RollbackStep& step, const FolderNames& names) {
    switch (step.kind) {
        case RollbackStep::kMadeFolder:
            return Inside(step.path.get(), names) || LevelOf(step.path.get(), names);
        case RollbackStep::kKeptFile:
            return Inside(step.path.get(), names) && Inside(step.kept.get(), names);
        default:
            return Inside(step.path.get(), names) || DriverCopy(step.path.get(), names);
    }
}

void Note(SettleNote note, const char* format, const char* path) {
    if (note == nullptr) return;
    char text[kPathBufferSize + 64];
    std::snprintf(text, sizeof text, format, path);
    note(text);
}

// Says what the undo is about to do, step by step, newest first.
void NoteUndo(const OwnedList<RollbackStep>& steps, SettleNote note) {
    os::Files& files = os::files();
    for (const auto* n = steps.tail; n != nullptr; n = n->prev) {
        const RollbackStep& step = *n->item;
        if (step.kind == RollbackStep::kKeptFile) {
            if (files.findFile(step.kept.get())) Note(note, "Putting back %s", step.path.get());
        } else if (step.kind == RollbackStep::kMadeFile && files.findFile(step.path.get())) {
            Note(note, "Removing %s", step.path.get());
        }
    }
}

}  // namespace

Settled SettleCutOffRun(const char* folder, SettleNote note, const char* running) {
    PathBuffer journal;
    if (!RunJournalPath(folder, journal)) return Settled::kNothing;
    os::Files& files = os::files();
    if (!files.findFile(journal)) return Settled::kNothing;
    Note(note, "Settling the run that was cut off in %s", folder);
    JournalContents read;
    if (!ReadRunJournal(journal, read)) {
        Note(note, "The journal %s could not be read; it stays", journal);
        return Settled::kLeft;
    }

    if (read.foreign) {
        Note(note, "The file %s is not a journal of the setup; it stays", journal);
        return Settled::kForeign;
    }

    FolderNames names = {};
    CopyPath(names.given, folder);
    const std::uint32_t n = files.longPath(folder, names.longForm, kPathBufferSize);
    if (n == 0 || n >= kPathBufferSize) names.longForm[0] = '\0';
    const std::uint32_t m = files.systemDirectory(names.system, kPathBufferSize);
    if (m == 0 || m >= kPathBufferSize) names.system[0] = '\0';
    OwnedList<RollbackStep> steps;
    for (const auto* node = read.steps.head; node != nullptr; node = node->next) {
        const RollbackStep& step = *node->item;
        if (!Ours(step, names)) {
            Note(note, "Skipping a step outside the folder: %s", step.path.get());
            continue;
        }
        const bool isRunning = running != nullptr && SamePath(step.path.get(), running);
        if (isRunning && step.kind == RollbackStep::kMadeFile) continue;  // it stays as it is
        if (isRunning && step.kind == RollbackStep::kKeptFile) {
            Note(note, "Deleting the earlier copy of %s, which is running", running);
            if (!files.deleteFile(step.kept.get()) && !os::IsNotThere(files.lastError())) {
                Note(note, "It could not be deleted; the journal %s stays", journal);
                return Settled::kLeft;
            }
            continue;
        }
        Owned<RollbackStep> copy = MakeRollbackStep(step.kind, step.path.get(), step.kept.get());
        if (!copy || !steps.append(copy)) {
            Note(note, "Out of memory; the journal %s stays", journal);
            return Settled::kLeft;
        }
    }

    if (read.committed) {
        if (!DeleteKeptFiles(steps)) {
            Note(note, "A kept file could not be deleted; the journal %s stays", journal);
            return Settled::kLeft;
        }
        files.deleteFile(journal);
        Note(note, "The run that was cut off had completed; its kept files were deleted%s", "");
        return Settled::kFinished;
    }
    NoteUndo(steps, note);
    if (!UndoSteps(steps)) {
        Note(note, "A kept file could not be put back; the journal %s stays", journal);
        return Settled::kLeft;
    }
    files.deleteFile(journal);
    RemoveMadeFolders(steps);  // the folder that held the journal among them
    Note(note, "The run that was cut off was undone%s", "");
    return Settled::kUndone;
}

}  // namespace vl
