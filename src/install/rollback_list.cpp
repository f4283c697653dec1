#include "install/rollback_list.h"

namespace vl {
namespace {

char JournalKind(std::int32_t kind) {
    switch (kind) {
        case RollbackStep::kMadeFolder:
            return RunJournal::kMadeFolder;
        case RollbackStep::kKeptFile:
            return RunJournal::kKeptFile;
        default:
            return RunJournal::kMadeFile;
    }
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

bool RollbackList::record(std::int32_t kind, const char* path, const char* kept) {
    Owned<RollbackStep> step = MakeRollbackStep(kind, path, kept);
    if (!step) return false;
    if (journal_.isOpen() && !journal_.record(JournalKind(kind), path, kept)) return false;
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
