// Every folder and file that installations into the target folder have created, kept in memory
// during a run and stored in "_vlunins.dat" in the target folder.
#pragma once

#include <cstdint>

#include "runtime/ptr_list.h"

namespace vl {

struct LogEntry {
    std::int32_t kind;  // 0 a file, 1 a folder
    char* path;         // owned, NUL-terminated, at most 259 characters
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
    // Frees every entry and its path and empties the list.
    void clear();
    // Replaces the log with the entries of a log file; 0 (and an empty log) unless the whole
    // file is valid.
    int load(const char* path);
    // Writes the whole log; 0 when the file cannot be created or a write comes up short.
    int save(const char* path);
    // Deletes this run's files and folders, newest first (the entries that load read stay on
    // disk), then empties the log.
    void rollback();

    PtrList entries;  // oldest first; the log owns the entries

  private:
    bool read(class FileReader& in);
    std::int32_t loadedCount_ = 0;  // entries at the head that came from the log file
};

// The process-wide log.
UninstallLog& TheUninstallLog();

}  // namespace vl
