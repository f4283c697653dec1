// Every folder and file that installations into the target folder have created, kept in memory
// during a run and stored in "_vlunins.dat" in the target folder.
#pragma once

#include <cstdint>

#include "install/rollback_list.h"
#include "runtime/owned_list.h"
#include "runtime/owned_text.h"

namespace vl {

struct LogEntry {
    std::int32_t kind;  // 0 a file, 1 a folder
    OwnedText path;     // at most 259 characters
};

class UninstallLog {
  public:
    static constexpr std::int32_t kFile = 0;
    static constexpr std::int32_t kFolder = 1;
    static constexpr std::uint32_t kSignature = 0x5749AAE0u;
    static constexpr std::int32_t kVersion = 0;

    UninstallLog() = default;
    ~UninstallLog() { clear(); }
    UninstallLog(const UninstallLog&) = delete;
    UninstallLog& operator=(const UninstallLog&) = delete;

    // 1 when the entry is in the log afterwards (added now, or there already with the same kind
    // and a path equal without regard to ASCII case); 0 when memory ran out.
    int add(const char* path, std::int32_t kind);
    // Frees every entry and its path and empties the list; forgets this run's changes.
    void clear();
    // Replaces the log with the entries of a log file; 0 (and an empty log) unless the whole
    // file is valid. Without the file, the earlier log that a save cut off between its two
    // renames left under the ".old" name is read.
    int load(const char* path);
    // Writes the whole log into a new file beside the old one (".new") and puts it in the old
    // one's place in one step; 0 when any step fails, and then the earlier file is there byte
    // for byte and the new one is gone. While the changes keep a journal, the earlier log waits
    // under the ".old" name as a kept file of the run until commit (or rollback); otherwise it
    // goes at once.
    int save(const char* path);
    // Puts back what this run changed (changes, newest first), then empties the log.
    void rollback();
    // The run is complete: the files it kept aside (the earlier log among them) are deleted, and
    // its journal last.
    void commit() { changes.commit(); }

    OwnedList<LogEntry> entries;  // oldest first
    RollbackList changes;         // what this run did to the disk, for rollback

  private:
    bool read(class FileReader& in);
    bool write(const char* path);
};

// The process-wide log.
UninstallLog& TheUninstallLog();

}  // namespace vl
