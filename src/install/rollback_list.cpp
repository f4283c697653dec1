#include "install/rollback_list.h"

#include <cstring>

#include "install/profile_step.h"
#include "install/registry_step.h"
#include "platform/platform.h"

namespace vl {
namespace {

char JournalKind(std::int32_t kind) {
    switch (kind) {
        case RollbackStep::kMadeFolder:
            return RunJournal::kMadeFolder;
        case RollbackStep::kKeptFile:
            return RunJournal::kKeptFile;
        case RollbackStep::kMadeKey:
            return RunJournal::kMadeKey;
        case RollbackStep::kNewValue:
            return RunJournal::kNewValue;
        case RollbackStep::kReplacedValue:
            return RunJournal::kReplacedValue;
        case RollbackStep::kMadeLink:
            return RunJournal::kMadeLink;
        case RollbackStep::kMadeMenuFolder:
            return RunJournal::kMadeMenuFolder;
        case RollbackStep::kNewProfileValue:
            return RunJournal::kNewProfileValue;
        case RollbackStep::kReplacedProfileValue:
            return RunJournal::kReplacedProfileValue;
        case RollbackStep::kAddedProfileLine:
            return RunJournal::kAddedProfileLine;
        default:
            return RunJournal::kMadeFile;
    }
}

// The level of the key up to its ith character is not there. One that cannot be looked at
// counts as there: a key that was there before must not be deleted by an undo.
bool LevelMissing(os::RegKey root, const char* path, std::size_t length) {
    PathBuffer level;
    std::memcpy(level, path, length);
    level[length] = '\0';
    os::RegKey key = 0;
    const long result = os::registry().openKey(root, level, os::kKeyRead, key);
    if (result == os::kErrorSuccess) os::registry().closeKey(key);
    return os::IsNotThere(result);
}

}  // namespace

bool RollbackList::beginJournal(const char* folder, const MadeLevels& made) {
    if (!journal_.begin(folder, made)) return false;
    for (int i = 0; i < made.count; ++i) {
        PathBuffer level;
        CopyPath(level, folder);
        level[made.ends[i]] = '\0';
        Owned<RollbackStep> step = MakeRollbackStep(kMadeFolder, level, nullptr);
        // A level that memory cannot hold is still removed after a cut-off, from the journal.
        if (step) steps.append(step);
    }
    return true;
}

bool RollbackList::record(std::int32_t kind, const char* path, const char* kept,
                          const char* previous) {
    Owned<RollbackStep> step = MakeRollbackStep(kind, path, kept, previous);
    if (!step) return false;
    if (journal_.isOpen() && !journal_.record(JournalKind(kind), path, kept, previous))
        return false;
    // A step in the journal but not in memory is undone by the next run, which reads it.
    return steps.append(step);
}

bool RollbackList::madeFile(const char* path) {
    return record(kMadeFile, path, nullptr);
}

bool RollbackList::madeFolder(const char* path) {
    return record(kMadeFolder, path, nullptr);
}

bool RollbackList::keptFile(const char* original, const char* kept) {
    return record(kKeptFile, original, kept);
}

bool RollbackList::madeKey(os::RegKey root, const char* path) {
    const std::size_t n = std::strlen(path);
    if (n >= kPathBufferSize) return false;
    for (std::size_t i = 1; i <= n; ++i) {
        if (i < n && path[i] != '\\') continue;
        if (!LevelMissing(root, path, i)) continue;
        PathBuffer level;
        std::memcpy(level, path, i);
        level[i] = '\0';
        PathBuffer rooted;
        if (!FormatRootedKey(root, level, rooted) ||
            !record(RollbackStep::kMadeKey, rooted, nullptr))
            return false;
    }
    return true;
}

bool RollbackList::writtenValue(os::RegKey root, const char* path, const char* name) {
    PathBuffer rooted;
    if (!FormatRootedKey(root, path, rooted)) return false;
    const char* valueName = name != nullptr ? name : "";
    PreviousValueText previous;
    long error = 0;
    if (ReadPreviousValue(root, path, valueName, previous, error))
        return record(RollbackStep::kReplacedValue, rooted, valueName, previous);
    return os::IsNotThere(error) && record(RollbackStep::kNewValue, rooted, valueName);
}

bool RollbackList::writtenProfileValue(const char* file, const char* section, const char* key) {
    PathBuffer named;
    if (!FormatProfileSection(file, section, named)) return false;
    PreviousValueText previous;
    bool sure = false;
    if (ReadPreviousProfileValue(file, section, key, previous, sure))
        return record(RollbackStep::kReplacedProfileValue, named, key, previous);
    return sure && record(RollbackStep::kNewProfileValue, named, key);
}

bool RollbackList::addedProfileLine(const char* file, const char* section, const char* key,
                                    const char* value) {
    PathBuffer named;
    return FormatProfileSection(file, section, named) &&
           record(RollbackStep::kAddedProfileLine, named, key, value);
}

bool RollbackList::madeLink(const char* path) {
    return os::files().findFile(path) || record(RollbackStep::kMadeLink, path, nullptr);
}

bool RollbackList::madeMenuFolder(const char* path) {
    return os::files().findFile(path) || record(RollbackStep::kMadeMenuFolder, path, nullptr);
}

void RollbackList::undo() {
    const bool journaled = journal_.isOpen();
    if (UndoSteps(steps) && journaled) {
        // The journal sits in the target folder, which a level made by this run may be.
        journal_.end();
        RemoveMadeFolders(steps);
    }
    forget();
}

void RollbackList::commit() {
    // Once the commit record is on the disk, a cut-off finishes this run instead of undoing it.
    // Without it, the kept files stay (under names the uninstaller knows as its own) and the
    // journal goes, so that no later run undoes a run that completed.
    const bool committed = !journal_.isOpen() || journal_.record(RunJournal::kCommitted, nullptr);
    if (!committed || DeleteKeptFiles(steps)) journal_.end();
    forget();
}

void RollbackList::forget() {
    steps.clear();
    journal_.close();
}

}  // namespace vl
