// What the removal could not do, collected for the closing message and the exit code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vl {

class UninstallReport {
  public:
    // An item of the installation that is still there; the reason may be null.
    void notRemoved(const char* item, const char* reason);
    // An entry of the uninstall log outside the installation folder, left alone.
    void leftAlone(const char* path);
    // A folder that stays because it still holds something (the user's own files, say): by
    // design, not a failure.
    void keptFolder() { keptFolders_ = true; }

    int exitCode() const;
    // The closing message: that Velmora was removed, or what was not.
    void format(char* out, std::size_t size) const;

    int notRemovedCount() const { return notRemoved_.total; }
    int leftAloneCount() const { return leftAlone_.total; }

  private:
    // The first few items of a list are named; the rest are counted.
    struct List {
        static constexpr int kNamed = 8;
        char named[kNamed][300];
        int total = 0;
        void add(const char* item, const char* reason);
        std::size_t format(char* out, std::size_t size) const;
    };
    List notRemoved_;
    List leftAlone_;
    bool keptFolders_ = false;
};

// The reason a file or folder could not be removed, from the platform's error code; null when
// there is nothing more to say than that it failed.
const char* RemovalFailureReason(std::uint32_t error);

}  // namespace vl
