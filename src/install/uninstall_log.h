// Every folder and file that installations into the target folder have created.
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

    UninstallLog() = default;
    ~UninstallLog() { clear(); }
    UninstallLog(const UninstallLog&) = delete;
    UninstallLog& operator=(const UninstallLog&) = delete;

    // Frees every entry and its path and empties the list.
    void clear();

    PtrList entries;  // oldest first; the log owns the entries
};

// The process-wide log.
UninstallLog& TheUninstallLog();

}  // namespace vl
