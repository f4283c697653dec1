// The journal of a run: every step that changes the disk is recorded in a small file of its own
// in the installation folder (kRunJournalName) and written through to the disk before the step
// is taken, so that a run cut off anywhere (a kill, a power cut) leaves a list of what it did.
// A complete run writes its commit record and deletes the file last; a rollback deletes it
// after undoing the steps; a journal that stays is settled by the next run.
//
// The file is text, one record a line, so that a record cut off while it was written (the only
// one that can be, since each is written through before the next step) has no line end and is
// not read:
//   "Velmora run journal"  the first line
//   "D <folder>"           a folder that the run makes
//   "F <file>"             a file that the run makes (or may have made)
//   "K <original>|<kept>"  an earlier file that the run moves aside ('|' is in no file name)
//   "Y <key>"              a registry key that the run makes (registry_step.h names it)
//   "V <key>|<name>"       a value that the run writes where there was none (empty: default)
//   "W <key>|<name>|<was>" a value that the run writes over an earlier one, and that one
//   "L <shortcut>"         a Start-menu shortcut that the run makes
//   "M <folder>"           a Start-menu folder that the run makes
//   "I <file> [<section>]|<key>"        a profile file's line that the run adds
//   "J <file> [<section>]|<key>|<was>"  one that it writes over an earlier value, and that one
//   "N <file> [<section>]|<key>|<value>"  a line it appends to a list of lines
//   "C"                    the run is complete: only the kept files are left to delete
//   "R <program>"          an uninstallation removed everything but its program, which its
//                          finisher deletes with the journal (the journal's only record)
// A reader that knows only some kinds skips the lines of the others.
#pragma once

#include <memory>

#include "install/rollback_step.h"
#include "platform/file_stream.h"
#include "runtime/owned_list.h"
#include "runtime/paths.h"

namespace vl {

class RunJournal {
  public:
    static constexpr char kMadeFolder = 'D';
    static constexpr char kMadeFile = 'F';
    static constexpr char kKeptFile = 'K';
    static constexpr char kMadeKey = 'Y';
    static constexpr char kNewValue = 'V';
    static constexpr char kReplacedValue = 'W';
    static constexpr char kMadeLink = 'L';
    static constexpr char kMadeMenuFolder = 'M';
    static constexpr char kNewProfileValue = 'I';
    static constexpr char kReplacedProfileValue = 'J';
    static constexpr char kAddedProfileLine = 'N';
    static constexpr char kCommitted = 'C';
    static constexpr char kRemovalDone = 'R';

    RunJournal() = default;
    ~RunJournal() { close(); }
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    // Starts a new journal in the folder, its first write holding the levels of the folder that
    // the run made before the journal could be (they are "D" records); false when it cannot be
    // written through.
    bool begin(const char* folder, const MadeLevels& made);
    bool isOpen() const { return file_ != nullptr; }
    // Appends one record and writes it through; false when it is not on the disk or a text
    // holds the separator.
    bool record(char kind, const char* path, const char* kept = nullptr,
                const char* previous = nullptr);
    // Closes the file and deletes it; false when it could not be deleted.
    bool end();
    // Closes the file and leaves it where it is.
    void close();

  private:
    std::unique_ptr<os::FileStream> file_;
    PathBuffer path_ = {};
};

// The journal's path in the folder; false when it would not fit.
bool RunJournalPath(const char* folder, PathBuffer& out);

// What a journal file holds.
struct JournalContents {
    OwnedList<RollbackStep> steps;  // oldest first
    bool committed = false;
    bool removalDone = false;  // an "R" record: only the uninstaller's program is left
    // The file does not begin with the first line (or a part of it, where the first write was
    // cut off): whatever wrote it, it is no journal of this kind.
    bool foreign = false;
};

// Reads the journal file: false when there is none, it cannot be opened or memory ran out. A
// file whose first line was cut off holds no step; one that is not a journal is foreign.
bool ReadRunJournal(const char* path, JournalContents& out);

}  // namespace vl
