// What the uninstall log asks to remove, in the order of removal, with the entries that lie
// outside the installation folder set apart.
//
// The log lists every folder and file that installations into the folder created, oldest
// first, a folder before what it holds. Removing newest first therefore takes files before
// their folders and inner folders before outer ones. The plan does not rely on that order,
// which a damaged or hand-edited log need not keep: all files go first, newest first, then the
// folders, deepest first (newest first among folders of one depth).
#pragma once

#include <cstdint>

#include "install/uninstall_log.h"
#include "runtime/grow_array.h"
#include "runtime/paths.h"

namespace vl {

struct RemovalStep {
    std::int32_t kind;   // UninstallLog::kFile or UninstallLog::kFolder
    std::int32_t age;    // larger is newer; the log file itself is the oldest entry
    std::int32_t depth;  // components below the drive
    bool outside;        // not inside the installation folder: reported, never touched
    PathBuffer path;     // normalised; as logged when outside
};

class RemovalPlan {
  public:
    // Plans the log's entries for the normalised installation folder; the log file (inside the
    // folder) is planned as a file even when the log does not list it. Entries that are equal
    // in kind and path appear once. The folder itself and the running program (normalised) are
    // left out: they go last, with the finisher (self_removal.h). 0 when memory ran out (the
    // plan is then empty).
    int build(const UninstallLog& log, const char* folder, const char* logFile,
              const char* program);

    // A file step inside the folder with this normalised path.
    bool removesFile(const char* path) const;

    GrowArray<RemovalStep> steps;  // the first count are the plan
    std::int32_t count = 0;

  private:
    RemovalStep* find(std::int32_t kind, bool outside, const char* path);
    void add(std::int32_t kind, std::int32_t age, const char* path, const char* folder,
             const char* program);
};

}  // namespace vl
