#include "system/cut_off_run.h"

#include <cstdio>
#include <cstring>

#include "install/kept_aside.h"
#include "install/registry_step.h"
#include "install/rollback_step.h"
#include "install/run_journal.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/ascii_case.h"
#include "runtime/path_characters.h"
#include "runtime/paths.h"
#include "runtime/windows_version.h"
#include "system/pipe_driver_names.h"
#include "system/registry_keys.h"

namespace vl {
namespace {

// The journal's paths are the run's own spelling of the folder; the long form catches a
// folder named the other way this time.
struct FolderNames {
    PathBuffer given;
    PathBuffer longForm;
    PathBuffer system;
    PathBuffer systemShort;  // as the lines of "wininit.ini" name it
    PathBuffer startMenu;    // the product's folder in the user's Programs folder
};

// No ".." on the way: a record inside the folder stays inside it.
bool ClimbsOut(const char* path) {
    bool atStart = true;
    for (std::size_t i = 0; path[i] != '\0'; i = NextCharacter(path, i)) {
        if (atStart && path[i] == '.' && path[i + 1] == '.' &&
            (path[i + 2] == '\0' || IsSeparatorAt(path, i + 2)))
            return true;
        atStart = IsSeparatorAt(path, i);
    }
    return false;
}

// The keys the setup writes values in; it makes them and the levels above them.
const char* const kWrittenKeys[] = {
    kUninstallKey, kProductKey, kAppPathKey, kDrivers32Key, kDriverDescriptionsKey, kSharedDllsKey};

// The first n characters of path equal the text, and end at a separator or its end.
bool LevelOfText(const char* level, const char* path) {
    const std::size_t n = std::strlen(level);
    const std::size_t m = std::strlen(path);
    return n > 0 && n <= m && EqualIgnoringAsciiCase(level, path, n) &&
           (n == m || path[n] == '\\') && level[n - 1] != '\\';
}

// A key of the setup's own (a level of one when it was made), under the two roots it writes.
bool WrittenKey(const char* rootedKey, bool madeLevel) {
    os::RegKey root = 0;
    const char* path = nullptr;
    if (!SplitRootedKey(rootedKey, root, path) || ClimbsOut(path)) return false;
    for (const char* key : kWrittenKeys)
        if (madeLevel ? LevelOfText(path, key) : SameTextIgnoringAsciiCase(path, key)) return true;
    return false;
}

// A file directly in the product's Start-menu folder.
const char* InStartMenu(const char* path, const FolderNames& names) {
    const std::size_t last = LastSeparator(path, std::strlen(path));
    if (last == kNoSeparator || names.startMenu[0] == '\0' ||
        last != std::strlen(names.startMenu) ||
        !EqualIgnoringAsciiCase(path, names.startMenu, last))
        return nullptr;
    return path + last + 1;
}

// An earlier shortcut kept aside beside it.
bool KeptLink(const char* path, const FolderNames& names) {
    const char* name = InStartMenu(path, names);
    return name != nullptr && IsKeptAsideName(name);
}

// One of the shortcuts the setup makes, in its Start-menu folder.
bool OwnLink(const char* path, const FolderNames& names) {
    const char* name = InStartMenu(path, names);
    if (name == nullptr) return false;
    for (const product::Shortcut& row : product::kShortcuts)
        if (SameTextIgnoringAsciiCase(name, row.linkFile)) return true;
    return false;
}

bool StartsWithFolder(const char* path, const char* folder) {
    std::size_t n = std::strlen(folder);
    while (n > 0 && EndsInSeparator(folder, n))
        n = PreviousCharacter(folder, n);
    // Equal first n bytes end on a character of the path too, as they do in the folder.
    return n > 0 && std::strlen(path) > n + 1 && EqualIgnoringAsciiCase(path, folder, n) &&
           IsSeparatorAt(path, n);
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
    return !ClimbsOut(path) && n <= folder && CutLength(names.given, n) == n &&
           EqualIgnoringAsciiCase(path, names.given, n) &&
           (n == folder || IsSeparatorAt(names.given, n));
}

bool InFolder(const char* path, std::size_t folder, const char* system) {
    return system[0] != '\0' && folder == std::strlen(system) + 1 &&
           EqualIgnoringAsciiCase(path, system, folder - 1);
}

bool DriverCopy(const char* path, const FolderNames& names) {
    const std::size_t last = LastSeparator(path, std::strlen(path));
    const char* name = last == kNoSeparator ? path : path + last + 1;
    const std::size_t folder = static_cast<std::size_t>(name - path);
    return (InFolder(path, folder, names.system) || InFolder(path, folder, names.systemShort)) &&
           IsPipeDriverCopyName(name);
}

bool Ours(const RollbackStep& step, const FolderNames& names) {
    switch (step.kind) {
        case RollbackStep::kMadeFolder:
            return Inside(step.path.get(), names) || LevelOf(step.path.get(), names);
        case RollbackStep::kKeptFile:
            return (Inside(step.path.get(), names) && Inside(step.kept.get(), names)) ||
                   (OwnLink(step.path.get(), names) && KeptLink(step.kept.get(), names));
        case RollbackStep::kMadeKey:
            return WrittenKey(step.path.get(), true);
        case RollbackStep::kNewValue:
        case RollbackStep::kReplacedValue:
            return WrittenKey(step.path.get(), false);
        case RollbackStep::kMadeLink:
            return OwnLink(step.path.get(), names);
        case RollbackStep::kAddedProfileLine:
            // A replacement at the next start of one driver copy by another.
            return SameTextIgnoringAsciiCase(step.path.get(), "wininit.ini [rename]") &&
                   DriverCopy(step.kept.get(), names) && DriverCopy(step.previous.get(), names);
        case RollbackStep::kNewProfileValue:
        case RollbackStep::kReplacedProfileValue:
            // The driver's line, the one line of a profile file the setup writes.
            return SameTextIgnoringAsciiCase(step.path.get(), "system.ini [drivers]") &&
                   SameTextIgnoringAsciiCase(step.kept.get(), product::kPipeDriverProfileKey);
        case RollbackStep::kMadeMenuFolder:
            return names.startMenu[0] != '\0' && !ClimbsOut(step.path.get()) &&
                   std::strlen(step.path.get()) > 3 &&
                   LevelOfText(step.path.get(), names.startMenu);
        default:
            return Inside(step.path.get(), names) || DriverCopy(step.path.get(), names);
    }
}

void Note(SettleNote note, const char* format, const char* path) {
    if (note == nullptr) return;
    char text[3 * kPathBufferSize];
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
        } else if ((step.kind == RollbackStep::kMadeFile || step.kind == RollbackStep::kMadeLink) &&
                   files.findFile(step.path.get())) {
            Note(note, "Removing %s", step.path.get());
        } else if (step.kind == RollbackStep::kNewValue ||
                   step.kind == RollbackStep::kReplacedValue) {
            char value[2 * kPathBufferSize + 8];
            std::snprintf(value, sizeof value, "%s, value \"%s\"", step.path.get(),
                          step.kept.get());
            Note(note, "Taking back the registry entry %s", value);
        }
    }
}

// NT family: what the run queued for the next start from a driver copy it made goes with the
// copy, so that the system's list names no file that is gone, or a later copy of its name.
void CancelReplacementsFromCopies(const OwnedList<RollbackStep>& steps, const FolderNames& names,
                                  SettleNote note) {
    if (!IsWindowsNT()) return;  // there the "wininit.ini" line is a step of its own
    os::Files& files = os::files();
    for (const auto* n = steps.head; n != nullptr; n = n->next) {
        const RollbackStep& step = *n->item;
        if (step.kind != RollbackStep::kMadeFile || !DriverCopy(step.path.get(), names) ||
            files.findFile(step.path.get()))
            continue;
        if (!files.cancelPendingRenames(step.path.get()))
            Note(note, "The replacement at the next start by %s could not be cancelled",
                 step.path.get());
    }
}

}  // namespace

Settled SettleCutOffRun(const char* folder, SettleNote note, const char* running,
                        bool* runningMade) {
    if (runningMade != nullptr) *runningMade = false;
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
    if (read.removalDone) {
        Note(note, "An uninstallation had removed everything in %s but its program", folder);
        return Settled::kRemovalDone;
    }

    FolderNames names = {};
    CopyPath(names.given, folder);
    const std::uint32_t n = files.longPath(folder, names.longForm, kPathBufferSize);
    if (n == 0 || n >= kPathBufferSize) names.longForm[0] = '\0';
    const std::uint32_t m = files.systemDirectory(names.system, kPathBufferSize);
    if (m == 0 || m >= kPathBufferSize) names.system[0] = '\0';
    const std::uint32_t s = names.system[0] != '\0'
                                ? files.shortPath(names.system, names.systemShort, kPathBufferSize)
                                : 0;
    if (s == 0 || s >= kPathBufferSize) names.systemShort[0] = '\0';
    if (!os::shell().programsFolder(nullptr, names.startMenu) ||
        !AppendPathComponent(names.startMenu, product::kStartMenuFolder))
        names.startMenu[0] = '\0';
    OwnedList<RollbackStep> steps;
    for (const auto* node = read.steps.head; node != nullptr; node = node->next) {
        const RollbackStep& step = *node->item;
        if (!Ours(step, names)) {
            Note(note, "Skipping a step outside the folder: %s", step.path.get());
            continue;
        }
        const bool isRunning =
            running != nullptr && SameTextIgnoringAsciiCase(step.path.get(), running);
        if (isRunning && step.kind == RollbackStep::kMadeFile) {
            if (runningMade != nullptr) *runningMade = true;
            continue;  // it stays as it is
        }
        if (isRunning && step.kind == RollbackStep::kKeptFile) {
            Note(note, "Deleting the earlier copy of %s, which is running", running);
            if (!files.deleteFile(step.kept.get()) && !os::IsNotThere(files.lastError())) {
                Note(note, "It could not be deleted; the journal %s stays", journal);
                return Settled::kLeft;
            }
            continue;
        }
        Owned<RollbackStep> copy =
            MakeRollbackStep(step.kind, step.path.get(), step.kept.get(), step.previous.get());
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
    CancelReplacementsFromCopies(steps, names, note);
    files.deleteFile(journal);
    RemoveMadeFolders(steps);  // the folder that held the journal among them
    Note(note, "The run that was cut off was undone%s", "");
    return Settled::kUndone;
}

}  // namespace vl
