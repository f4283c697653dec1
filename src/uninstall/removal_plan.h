// What the uninstall log asks to remove, in the order of removal, with the entries that are not
// this product's set apart.
//
// The log is data on disk that anybody who can write the folder can change. So an entry is
// removed only when it is the installation folder joined with one of the names the setup
// installs (installed_names.h), with the same kind, the log file itself, or a file that runs
// leave under a name of their own (run_leftovers.h); paths are compared
// in their long full spelling (path_spelling.h). Everything else the log names, inside the
// folder or not, is left alone and reported. This holds for an installation into a drive root
// as well, where everything on the drive is "inside".
//
// The log lists every folder and file that installations into the folder created, oldest
// first, a folder before what it holds. Removing newest first therefore takes files before
// their folders and inner folders before outer ones. The plan does not rely on that order,
// which a damaged or hand-edited log need not keep: all files go first, newest first, then the
// folders, deepest first (newest first among folders of one depth).
#pragma once

#include <cstdint>

#include "install/uninstall_log.h"
#include "product/product.h"
#include "runtime/grow_array.h"
#include "runtime/paths.h"

namespace vl {

// The full report that the uninstaller leaves beside the log it keeps for another run.
constexpr const char* kReportName = product::kUninstallReportFile;

struct RemovalStep {
    std::int32_t kind;   // UninstallLog::kFile or UninstallLog::kFolder
    std::int32_t age;    // larger is newer; the log file itself is the oldest entry
    std::int32_t depth;  // components below the drive
    bool notOurs;        // not a name the setup installs in the folder: reported, never touched
    PathBuffer path;     // long full spelling; as logged when not ours
};

class RemovalPlan {
  public:
    // Plans the log's entries for the installation folder (long full spelling, as the log file
    // and the program); the log file is planned as a file even when the log does not list it.
    // Entries that are equal in kind and path appear once. The folder itself and the program are
    // left out: they go last, with the finisher (self_removal.h). 0 when memory ran out (the
    // plan is then empty).
    int build(const UninstallLog& log, const char* folder, const char* logFile,
              const char* program);

    // Adds the files that runs left under names of their own (run_leftovers.h), found on the
    // disk, as file steps of this product's; they go before the logged files. 0 when memory ran
    // out (the plan is then as it was).
    int addFound(const UninstallLog& found, const char* folder, const char* logFile,
                 const char* program);

    // A file step of this product's with this long full path.
    bool removesFile(const char* path) const;
    // A step of this product's, of either kind, with this long full path.
    bool includes(const char* path) const;

    GrowArray<RemovalStep> steps;  // the first count are the plan
    std::int32_t count = 0;

  private:
    RemovalStep* find(std::int32_t kind, bool notOurs, const char* path);
    void add(std::int32_t kind, std::int32_t age, const char* path, const char* folder,
             const char* logFile, const char* program);
};

}  // namespace vl
