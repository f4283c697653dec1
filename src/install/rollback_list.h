// What this run changed on the disk, in the order it did it, so that a failed run can put the
// disk back as it found it. Kept in memory, and in the run's journal once the run has begun
// one, so that the next run can do the same for a run that was cut off. The uninstall log file
// never holds it.
#pragma once

#include <cstdint>

#include "install/rollback_step.h"
#include "install/run_journal.h"
#include "platform/types.h"
#include "runtime/owned_list.h"
#include "runtime/paths.h"

namespace vl {

class RollbackList {
  public:
    static constexpr std::int32_t kMadeFile = RollbackStep::kMadeFile;
    static constexpr std::int32_t kMadeFolder = RollbackStep::kMadeFolder;
    static constexpr std::int32_t kKeptFile = RollbackStep::kKeptFile;

    RollbackList() = default;
    ~RollbackList() { forget(); }
    RollbackList(const RollbackList&) = delete;
    RollbackList& operator=(const RollbackList&) = delete;

    // Starts the journal in the folder, into which every later step is written through before
    // it is taken; the levels of the folder that the run made come first, as folders made.
    // False when it cannot be written (and then nothing is recorded).
    bool beginJournal(const char* folder, const MadeLevels& made);
    bool journaling() const { return journal_.isOpen(); }

    // Each records one step before it is taken; false (and the step must not be taken) when
    // memory ran out or the journal could not take it.
    bool madeFile(const char* path);    // a file that this run creates, or may create
    bool madeFolder(const char* path);  // a folder that does not exist before this run
    bool keptFile(const char* original, const char* kept);  // an earlier file moved aside
    // Outside the installation folder. A key about to be created: every level of it that is
    // not there yet, from the root down. A value about to be written, with its earlier data
    // when it has one (false when that cannot be read or is too long to record). A shortcut
    // and a Start-menu folder about to be made, when there is none at the name.
    bool madeKey(os::RegKey root, const char* path);
    bool writtenValue(os::RegKey root, const char* path, const char* name);
    bool madeLink(const char* path);
    bool madeMenuFolder(const char* path);
    // A profile file's line about to be written, with its earlier value when it has one.
    bool writtenProfileValue(const char* file, const char* section, const char* key);
    // A line "key=value" about to be appended to a section.
    bool addedProfileLine(const char* file, const char* section, const char* key,
                          const char* value);

    // Walks the steps newest first: deletes the files made, removes the folders made when they
    // are empty, puts every kept file back; then the journal goes (it stays when a kept file
    // could not be put back, for the next run to try again) and the steps are forgotten.
    void undo();
    // The run is complete: the commit record, then the kept files are deleted, the journal goes
    // last (it stays when a kept file could not be deleted) and every step is forgotten.
    void commit();
    // Forgets the steps and closes the journal where it is.
    void forget();

    OwnedList<RollbackStep> steps;  // oldest first

  private:
    bool record(std::int32_t kind, const char* path, const char* kept,
                const char* previous = nullptr);

    RunJournal journal_;
};

}  // namespace vl
