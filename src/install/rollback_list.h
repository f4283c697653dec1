// What this run changed on the disk, in the order it did it, so that a failed run can put the
// disk back as it found it. Kept in memory only: the uninstall log file never holds it.
#pragma once

#include <cstdint>

#include "runtime/owned_list.h"
#include "runtime/owned_text.h"

namespace vl {

struct RollbackStep {
    std::int32_t kind;  // RollbackList::kMadeFile, kMadeFolder or kKeptFile
    OwnedText path;     // what the run made, or where the kept file came from
    OwnedText kept;     // where a kept file waits; empty for the other kinds
};

class RollbackList {
  public:
    static constexpr std::int32_t kMadeFile = 0;
    static constexpr std::int32_t kMadeFolder = 1;
    static constexpr std::int32_t kKeptFile = 2;

    RollbackList() = default;
    ~RollbackList() { forget(); }
    RollbackList(const RollbackList&) = delete;
    RollbackList& operator=(const RollbackList&) = delete;

    // Each records one step; false (and nothing recorded) when memory ran out.
    bool madeFile(const char* path);    // a file that this run creates, or may have created
    bool madeFolder(const char* path);  // a folder that did not exist before this run
    bool keptFile(const char* original, const char* kept);  // an earlier file moved aside

    // Whether a kept file of this run waits under the path (compared as the file system does,
    // without regard to ASCII case).
    bool holdsKept(const char* kept) const;

    // Walks the steps newest first: deletes the files made, removes the folders made when they
    // are empty, renames every kept file back; then forgets them. Failures are not looked at:
    // what cannot be put back stays where it is.
    void undo();
    // The run succeeded: deletes the kept files and forgets every step.
    void commit();
    void forget();

    OwnedList<RollbackStep> steps;  // oldest first

  private:
    bool record(std::int32_t kind, const char* path, const char* kept);
};

}  // namespace vl
