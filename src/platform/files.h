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
    // MoveFileA: a rename that refuses an existing target (kErrorAlreadyExists); the file keeps
    // its contents, times and attributes. Both families have it, unlike MoveFileExA.
    virtual bool renameFile(const char* from, const char* to) = 0;

    // GetShortPathNameA, GetSystemDirectoryA, GetWindowsDirectoryA: the length of the text
    // written (0 on failure), or the size needed when it does not fit.
    virtual std::uint32_t shortPath(const char* path, char* out, std::uint32_t capacity) = 0;
    virtual std::uint32_t systemDirectory(char* out, std::uint32_t capacity) = 0;
    virtual std::uint32_t windowsDirectory(char* out, std::uint32_t capacity) = 0;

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
