// Folders, files, file times and the system's own folders.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/file_stream.h"
#include "platform/types.h"

namespace vl::os {

struct DiskFreeSpace {
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t bytesPerSector = 0;
    std::uint32_t freeClusters = 0;
};

// What the system says about an item (a file or a folder) opened by its path.
struct ItemFacts {
    bool folder = false;
    // A reparse point (a symbolic link, a junction, a mount point): by the entry of the folder
    // that holds it or by the opened object itself.
    bool link = false;
    // The handle is the link's own (not what it points to): removing through it removes the
    // link alone. Never so for a Linux link under Wine, which every open follows.
    bool linkItself = false;
    // The object's identity: equal for two paths that reach the same object.
    std::uint32_t volume = 0;
    std::uint64_t index = 0;
    // The path the system finally reached, in the item's long names, with links resolved
    // ("C:\Velmora\x.txt", without the "\\?\" prefix); empty where the system cannot tell.
    char finalPath[260] = {};
};

// Receives the names that Files::listFolder finds.
class FolderVisitor {
  public:
    virtual ~FolderVisitor() = default;
    virtual void found(const char* name, bool folder) = 0;
};

class Files {
  public:
    virtual ~Files() = default;

    // The reason of the last failed call of this interface (GetLastError).
    virtual std::uint32_t lastError() = 0;

    virtual bool createFolder(const char* path) = 0;  // CreateDirectoryA, default security
    virtual bool removeFolder(const char* path) = 0;  // RemoveDirectoryA: empty folders only
    virtual bool deleteFile(const char* path) = 0;    // DeleteFileA

    // fopen with a mode such as "rb" or "wb"; null when the file cannot be opened.
    virtual std::unique_ptr<FileStream> openStream(const char* path, const char* mode) = 0;

    // CreateFileA(GENERIC_WRITE, no sharing, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    // kInvalidFileHandle on failure.
    virtual FileHandle openExistingForWrite(const char* path) = 0;
    // SetFileTime with a creation and a last-write time; the last-access time stays.
    virtual bool setFileTimes(FileHandle file, FileTime creation, FileTime lastWrite) = 0;
    virtual bool closeHandle(FileHandle file) = 0;

    // FindFirstFileA finds the path (the search handle is closed at once).
    virtual bool findFile(const char* path) = 0;
    virtual bool copyFile(const char* from, const char* to, bool failIfExists) = 0;  // CopyFileA
    virtual bool moveFile(const char* from, const char* to,
                          std::uint32_t flags) = 0;  // MoveFileExA
    // NT family: every operation that waits for the next start with the file as its source
    // (a pair of PendingFileRenameOperations under the Session Manager key, where
    // MoveFileExA with kMoveFileDelayUntilReboot queues it) is taken off the list, whichever
    // spelling of its folder the pair names. MoveFileExA(source, NULL, ...) is no way to do it:
    // it queues a deletion besides. True when no pair names the file any more (no list at all
    // included); false when the list could not be read or written back.
    virtual bool cancelPendingRenames(const char* source) = 0;
    // MoveFileA: a rename that refuses an existing target (kErrorAlreadyExists); the file keeps
    // its contents, times and attributes. Both families have it, unlike MoveFileExA.
    virtual bool renameFile(const char* from, const char* to) = 0;

    // GetShortPathNameA, GetSystemDirectoryA, GetWindowsDirectoryA: the length of the text
    // written (0 on failure), or the size needed when it does not fit.
    virtual std::uint32_t shortPath(const char* path, char* out, std::uint32_t capacity) = 0;
    virtual std::uint32_t systemDirectory(char* out, std::uint32_t capacity) = 0;
    virtual std::uint32_t windowsDirectory(char* out, std::uint32_t capacity) = 0;

    // GetFullPathNameA: the absolute form, with "." and ".." resolved and trailing dots and
    // spaces dropped as the system drops them when it opens the path. The length written (0 on
    // failure), or the size needed when it does not fit.
    virtual std::uint32_t fullPath(const char* path, char* out, std::uint32_t capacity) = 0;
    // GetLongPathNameA where the family has it, else each name looked up with FindFirstFileA:
    // the path with every name in its long form. Every item on the path must exist (else 0,
    // kErrorFileNotFound or kErrorPathNotFound). Same lengths as fullPath.
    virtual std::uint32_t longPath(const char* path, char* out, std::uint32_t capacity) = 0;

    // Opens the item itself, a file or a folder, sharing it with everybody: a link at the end
    // of the path is opened, not followed, where the system can (CreateFileA with
    // FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS). With forRemoval the handle
    // may remove the item (DELETE access: an item in use answers kErrorSharingViolation).
    // kInvalidFileHandle on failure; closeHandle closes it.
    virtual FileHandle openItem(const char* path, bool forRemoval) = 0;
    // GetFileInformationByHandle, the folder's entry for the item (FindFirstFileA) and, where
    // the system offers it, GetFinalPathNameByHandleA.
    virtual bool itemFacts(FileHandle item, const char* path, ItemFacts& out) = 0;
    // Marks the item opened for removal to be removed when its handle is closed
    // (SetFileInformationByHandle, FileDispositionInfo): what was checked through the handle is
    // what goes, whatever is put at its path meanwhile. A folder must be empty
    // (kErrorDirNotEmpty). kErrorNotSupported where the system lacks the call.
    virtual bool removeOpenedItem(FileHandle item) = 0;

    // The names in a folder (FindFirstFileA and FindNextFileA on "<folder>\\*"), without "." and
    // "..", in the system's order; false when the folder cannot be read.
    virtual bool listFolder(const char* folder, FolderVisitor& visitor) = 0;

    // GetDiskFreeSpaceA for a drive root such as "C:\".
    virtual bool diskFreeSpace(const char* root, DiskFreeSpace& out) = 0;

    // GetTempPathA: the temporary folder, ending in a separator; the length written (0 on
    // failure), or more than capacity when it does not fit.
    virtual std::uint32_t temporaryFolder(char* out, std::uint32_t capacity) = 0;
    // GetTempFileNameA(folder, prefix, 0): creates an empty file of a name not yet taken in the
    // folder (the prefix, four hexadecimal digits, ".tmp") and writes its path into a 260-byte
    // buffer; the number in the name, 0 on failure.
    virtual std::uint32_t uniqueFileName(const char* folder, const char* prefix, char* out) = 0;
};

}  // namespace vl::os
