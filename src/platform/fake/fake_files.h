// A sandboxed file system with drive letters, kept in a temporary folder of the host.
//
// "C:\Program Files\Velmora" and "c:/program files/velmora" name the same host folder
// <sandbox>/c/Program Files/Velmora: names are matched without regard to case, as on Windows.
// Read-only and in-use files are modelled here rather than with host permissions, which root
// ignores.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake/fault_plan.h"
#include "platform/files.h"

namespace vl::os::fake {

class FakeFiles final : public Files {
  public:
    explicit FakeFiles(FaultPlan& faults);
    ~FakeFiles() override;
    FakeFiles(const FakeFiles&) = delete;
    FakeFiles& operator=(const FakeFiles&) = delete;

    // The seam.
    std::uint32_t lastError() override { return lastError_; }
    bool createFolder(const char* path) override;
    bool removeFolder(const char* path) override;
    bool deleteFile(const char* path) override;
    std::unique_ptr<FileStream> openStream(const char* path, const char* mode) override;
    FileHandle openExistingForWrite(const char* path) override;
    bool setFileTimes(FileHandle file, FileTime creation, FileTime lastWrite) override;
    bool closeHandle(FileHandle file) override;
    bool findFile(const char* path) override;
    bool copyFile(const char* from, const char* to, bool failIfExists) override;
    bool moveFile(const char* from, const char* to, std::uint32_t flags) override;
    bool cancelPendingRenames(const char* source) override;
    bool renameFile(const char* from, const char* to) override;
    std::uint32_t shortPath(const char* path, char* out, std::uint32_t capacity) override;
    std::uint32_t systemDirectory(char* out, std::uint32_t capacity) override;
    std::uint32_t windowsDirectory(char* out, std::uint32_t capacity) override;
    bool diskFreeSpace(const char* root, DiskFreeSpace& out) override;
    std::uint32_t fullPath(const char* path, char* out, std::uint32_t capacity) override;
    std::uint32_t longPath(const char* path, char* out, std::uint32_t capacity) override;
    FileHandle openItem(const char* path, bool forRemoval) override;
    bool itemFacts(FileHandle item, const char* path, ItemFacts& out) override;
    bool removeOpenedItem(FileHandle item) override;
    bool listFolder(const char* folder, FolderVisitor& visitor) override;

    // The test's side.
    struct Times {
        FileTime creation;
        FileTime lastWrite;
    };
    const std::string& sandbox() const { return sandbox_; }
    // The host path of a drive path; empty when the path is not a drive path.
    std::string hostPath(const std::string& path) const;
    void addDrive(char letter, DiskFreeSpace space = {8, 512, 2000000});
    void setDriveReadOnly(char letter, bool readOnly);
    void setFreeSpace(char letter, DiskFreeSpace space);
    void writeFile(const std::string& path, const std::string& bytes);  // parents are created
    void makeFolder(const std::string& path);                           // parents are created
    std::optional<std::string> readFile(const std::string& path) const;
    bool exists(const std::string& path) const;
    bool isFolder(const std::string& path) const;
    void setReadOnly(const std::string& path, bool readOnly);
    void setInUse(const std::string& path, bool inUse);
    // Held open with no sharing: in use, and not even a reader may open it.
    void setHeldExclusively(const std::string& path, bool held);
    // A symbolic link at path to target (a drive path of the sandbox, which need not exist).
    void makeLink(const std::string& path, const std::string& target);
    bool isLink(const std::string& path) const;

    // How the system treats links. As the NT family on Windows: an item opened as itself is the
    // link, which says it is a reparse point, and deleting a link deletes the link. As Wine
    // with the Linux links of its prefix: every open follows the link, only a link to a folder
    // is marked (in its folder's entry), the final path names the target, and deleting through
    // a link deletes the target.
    bool linksAsWine = false;
    // Whether the system can remove an item through its handle (removeOpenedItem).
    bool removalThroughHandle = true;
    // Whether a stream opened for writing takes its file's times (closeWithTimes); without, the
    // caller sets them by path.
    bool streamsTakeTimes = true;
    std::optional<Times> times(const std::string& path) const;
    // Every file and folder below a folder, relative, sorted; folders end in '\'.
    std::vector<std::string> tree(const std::string& folder) const;
    // Closes every stream still open (the buffered library's close-all).
    void closeAllStreams();
    int openStreamCount() const { return static_cast<int>(openStreams_.size()); }
    // Handles of openExistingForWrite and openItem not closed yet.
    int openHandleCount() const { return static_cast<int>(handles_.size() + items_.size()); }

    std::string systemFolder = "C:\\WINDOWS\\system32";
    std::string windowsFolder = "C:\\WINDOWS";
    std::vector<std::pair<std::string, std::string>> pendingRenames;  // delayed MoveFileEx

    // The temporary folder, which exists whenever it is asked for, and unique file names in a
    // folder.
    std::uint32_t temporaryFolder(char* out, std::uint32_t capacity) override;
    std::uint32_t uniqueFileName(const char* folder, const char* prefix, char* out) override;
    std::string tempFolder = "C:\\WINDOWS\\TEMP\\";
    std::uint32_t nextUniqueNumber = 0x1A2B;

  private:
    class Stream;
    friend class Stream;
    struct Item {
        std::string object;  // the host path of what the handle reaches
        std::string path;    // as opened
        bool removeOnClose = false;
    };
    struct Drive {
        DiskFreeSpace space;
        bool readOnly = false;
    };

    // Resolves a drive path to its host path; the error is 0, kErrorInvalidName or
    // kErrorPathNotFound (no such drive).
    std::uint32_t resolve(const std::string& path, std::string& host) const;
    bool fail(std::uint32_t error);
    bool injected(const char* op, const char* argument);
    bool writable(const std::string& host, std::uint32_t& error) const;
    // The host path of the object that a removal by path reaches: the link itself, or with
    // linksAsWine the target.
    std::string removalTarget(const std::string& host) const;
    std::string drivePathOf(const std::string& host) const;
    // Moves a host file and what the fake keeps about it (times, read-only, in use).
    bool renameHost(const std::string& source, const std::string& target);
    static std::uint32_t copyOut(const std::string& text, char* out, std::uint32_t capacity);

    FaultPlan& faults_;
    std::string sandbox_;
    std::map<char, Drive> drives_;
    std::set<std::string> readOnly_;
    std::set<std::string> inUse_;
    std::set<std::string> heldExclusively_;
    std::map<std::string, Times> times_;
    std::set<Stream*> openStreams_;
    std::set<std::string*> handles_;
    std::set<Item*> items_;
    std::uint32_t lastError_ = 0;
};

}  // namespace vl::os::fake
