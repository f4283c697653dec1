#include <windows.h>

#include <cstdio>
#include <new>

#include "platform/files.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_objects.h"

namespace vl::os {

static_assert(kErrorAlreadyExists == ERROR_ALREADY_EXISTS);
static_assert(kErrorFileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(kErrorPathNotFound == ERROR_PATH_NOT_FOUND);
static_assert(kErrorAccessDenied == ERROR_ACCESS_DENIED);
static_assert(kErrorFileExists == ERROR_FILE_EXISTS);
static_assert(kErrorDirNotEmpty == ERROR_DIR_NOT_EMPTY);
static_assert(kErrorSharingViolation == ERROR_SHARING_VIOLATION);
static_assert(kErrorLockViolation == ERROR_LOCK_VIOLATION);
static_assert(kMoveFileReplaceExisting == MOVEFILE_REPLACE_EXISTING);
static_assert(kMoveFileDelayUntilReboot == MOVEFILE_DELAY_UNTIL_REBOOT);

namespace {

class StdioStream final : public FileStream {
  public:
    explicit StdioStream(std::FILE* file) : file_(file) {}
    ~StdioStream() override { close(); }

    bool putByte(unsigned char byte) override { return std::fputc(byte, file_) != EOF; }
    std::size_t write(const void* data, std::size_t n) override {
        return std::fwrite(data, 1, n, file_);
    }
    std::size_t read(void* data, std::size_t n) override { return std::fread(data, 1, n, file_); }
    int getByte() override { return std::fgetc(file_); }
    bool close() override {
        if (file_ == nullptr) return true;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return closed;
    }

  private:
    std::FILE* file_;
};

class Win32Files final : public Files {
  public:
    std::uint32_t lastError() override { return GetLastError(); }

    bool createFolder(const char* path) override { return CreateDirectoryA(path, nullptr); }
    bool removeFolder(const char* path) override { return RemoveDirectoryA(path); }
    bool deleteFile(const char* path) override { return DeleteFileA(path); }

    std::unique_ptr<FileStream> openStream(const char* path, const char* mode) override {
        std::FILE* file = std::fopen(path, mode);
        if (file == nullptr) return nullptr;
        std::unique_ptr<FileStream> stream(new (std::nothrow) StdioStream(file));
        if (!stream) std::fclose(file);
        return stream;
    }

    FileHandle openExistingForWrite(const char* path) override {
        HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        return h == INVALID_HANDLE_VALUE ? kInvalidFileHandle : h;
    }
    bool setFileTimes(FileHandle file, FileTime creation, FileTime lastWrite) override {
        const FILETIME c = ToFiletime(creation);
        const FILETIME w = ToFiletime(lastWrite);
        return SetFileTime(file, &c, nullptr, &w);
    }
    bool closeHandle(FileHandle file) override { return CloseHandle(file); }

    bool findFile(const char* path) override {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(path, &found);
        if (search == INVALID_HANDLE_VALUE) return false;
        FindClose(search);
        return true;
    }
    bool copyFile(const char* from, const char* to, bool failIfExists) override {
        return CopyFileA(from, to, failIfExists);
    }
    bool moveFile(const char* from, const char* to, std::uint32_t flags) override {
        return MoveFileExA(from, to, flags);
    }
    bool renameFile(const char* from, const char* to) override { return MoveFileA(from, to); }

    std::uint32_t shortPath(const char* path, char* out, std::uint32_t capacity) override {
        return GetShortPathNameA(path, out, capacity);
    }
    std::uint32_t systemDirectory(char* out, std::uint32_t capacity) override {
        return GetSystemDirectoryA(out, capacity);
    }
    std::uint32_t windowsDirectory(char* out, std::uint32_t capacity) override {
        return GetWindowsDirectoryA(out, capacity);
    }

    bool diskFreeSpace(const char* root, DiskFreeSpace& out) override {
        DWORD sectors = 0, bytes = 0, free = 0, total = 0;
        if (!GetDiskFreeSpaceA(root, &sectors, &bytes, &free, &total)) return false;
        out.sectorsPerCluster = sectors;
        out.bytesPerSector = bytes;
        out.freeClusters = free;
        return true;
    }

    std::uint32_t temporaryFolder(char* out, std::uint32_t capacity) override {
        return GetTempPathA(capacity, out);
    }
    std::uint32_t uniqueFileName(const char* folder, const char* prefix, char* out) override {
        return GetTempFileNameA(folder, prefix, 0, out);
    }
};

}  // namespace

Files* Win32FilesObject() {
    static Win32Files* const object = new Win32Files;
    return object;
}

}  // namespace vl::os
