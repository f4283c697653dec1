// What stayed after the removal, and why, collected for the closing message, the full report
// and the exit code.
//
// The message names what was left in groups: what could not be removed (and waits for another
// run of the uninstaller), what is in use and goes at the next start, the user's own files in
// the folder, and what was left alone because it is not this product's. Each group names its
// first few items and counts the rest; when anything was cut, the message says where the full
// list is (a plain-text report written by writeFull).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "runtime/grow_array.h"

namespace vl {

class UninstallReport {
  public:
    // An item of the installation that is still there; the reason may be null.
    void notRemoved(const char* item, const char* reason);
    // An entry of the uninstall log that is not this product's, left alone.
    void leftAlone(const char* path);
    // A link (or an item reached through one) where the setup put a plain item: what it points
    // to was left alone, and so was the link unless it could go by itself.
    void leftLink(const char* path, bool linkRemoved);
    // An item in use, deleted at the next start of the system.
    void atNextStart(const char* path);
    // A file or folder in the installation folder that the setup did not put there.
    void ownFile(const char* path);
    // A folder that stays because it still holds something (the user's own files, say): by
    // design, not a failure.
    void keptFolder() { keptFolders_ = true; }
    // What is left of the installation stays in the uninstall information: another run
    // finishes.
    void willRetry() { retry_ = true; }

    // 0 when nothing of the installation is left (the user's own files and what was left alone
    // do not count), else 4.
    int exitCode() const;
    // The closing message: that Velmora was removed, or what stayed. fullReport names the file
    // that writeFull wrote, for when the message could not name everything (null: none).
    void format(char* out, std::size_t size, const char* fullReport = nullptr) const;
    // Whether format names every item.
    bool namesEverything() const;
    // Every item of every group, as plain text; 1 when the file was written.
    int writeFull(const char* path) const;

    int notRemovedCount() const { return groups_[kNotRemoved].total(); }
    int leftAloneCount() const { return groups_[kLeftAlone].total(); }
    int atNextStartCount() const { return groups_[kAtNextStart].total(); }
    int ownFileCount() const { return groups_[kOwnFiles].total(); }

  private:
    enum Group { kNotRemoved, kAtNextStart, kOwnFiles, kLeftAlone, kGroupCount };
    struct Item {
        char text[300];
    };
    // The first few items of a group are named in the message; the report names all.
    struct List {
        static constexpr int kNamed = 6;
        GrowArray<Item> items;
        int dropped = 0;  // items that memory could not hold
        int total() const { return items.count + dropped; }
        void add(const char* item, const char* reason);
        List() = default;
        List(const List&) = delete;
        // A report starts afresh by assignment: the items change owners.
        List& operator=(List&& o) {
            std::swap(items.data, o.items.data);
            std::swap(items.count, o.items.count);
            dropped = o.dropped;
            return *this;
        }
    };
    List groups_[kGroupCount];
    bool keptFolders_ = false;
    bool retry_ = false;
};

// The reason a file or folder could not be removed, from the platform's error code; null when
// there is nothing more to say than that it failed.
const char* RemovalFailureReason(std::uint32_t error);

}  // namespace vl
