#include <windows.h>

#include <io.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/files.h"
#include "platform/owner.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_last_error.h"
#include "platform/win32/win32_objects.h"
#include "platform/win32/win32_pending_renames.h"

namespace vl::os {

namespace {

// fflush, then the system's own buffers of the file written to the disk.
bool FlushThrough(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
    const intptr_t handle = _get_osfhandle(_fileno(file));
    return handle != -1 && FlushFileBuffers(reinterpret_cast<HANDLE>(handle));
}

class StdioStream final : public FileStream {
  public:
    explicit StdioStream(std::FILE* file) : file_(file) {}
    ~StdioStream() override { close(); }

    std::size_t write(const void* data, std::size_t n) override {
        return std::fwrite(data, 1, n, file_);
    }
    std::size_t read(void* data, std::size_t n) override { return std::fread(data, 1, n, file_); }
    int getByte() override { return std::fgetc(file_); }
    bool flush() override { return file_ != nullptr && std::fflush(file_) == 0; }
    bool flushThrough() override { return file_ != nullptr && FlushThrough(file_); }
    bool close() override {
        if (file_ == nullptr) return true;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return closed;
    }

  private:
    bool putByteSlow(unsigned char byte) override { return std::fputc(byte, file_) != EOF; }

    std::FILE* file_;
};

// Calls that not every system of both families has, found at run time.
using LongPathFn = DWORD(WINAPI*)(LPCSTR, LPSTR, DWORD);
using FinalPathFn = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
using SetFileInfoFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);

// Looks up a kernel32 function by name, null when the system lacks it. The caller supplies the
// matching signature as Fn, which nothing here can verify. GetModuleHandleA takes no reference,
// and none is needed because kernel32 stays loaded for the life of a Win32 process.
template <typename Fn>
Fn Kernel32Call(const char* name) {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel == nullptr
               ? nullptr
               : reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(kernel, name)));
}

struct FindHandleTraits {
    using Value = HANDLE;
    static Value invalid() { return INVALID_HANDLE_VALUE; }
    static bool close(Value handle) {
        const LastErrorKept kept;
        return FindClose(handle) != FALSE;
    }
};

// A search of FindFirstFileA, closed with FindClose when it goes; closing keeps the last error.
class FolderSearch : public Owner<FindHandleTraits> {
  public:
    FolderSearch(const char* pattern, WIN32_FIND_DATAA& found)
        : Owner(FindFirstFileA(pattern, &found)) {}

    bool found() const { return static_cast<bool>(*this); }
    bool next(WIN32_FIND_DATAA& found) { return FindNextFileA(get(), &found); }
};

// Paths are read by character of the ANSI code page, as the system reads them: the second byte
// of a double-byte character can be a backslash, and a lead byte just before the end stands
// alone. Where the character that starts at i ends:
DWORD NextCharacter(const char* path, DWORD i) {
    return IsDBCSLeadByte(static_cast<BYTE>(path[i])) && path[i + 1] != '\0' ? i + 2 : i + 1;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Where the name that starts at i ends: at the next separator, or at n.
DWORD NameEnd(const char* path, DWORD i, DWORD n) {
    while (i < n && !IsSeparator(path[i]))
        i = NextCharacter(path, i);
    return i;
}

// The last character of the first n bytes is a separator.
bool EndsInSeparator(const char* path, DWORD n) {
    DWORD last = 0;
    for (DWORD i = 0; i < n; i = NextCharacter(path, i))
        last = i;
    return n > 0 && IsSeparator(path[last]);
}

// GetLongPathNameA's work where the system lacks it (Windows 95): each name after the drive
// replaced by the one FindFirstFileA finds.
DWORD LongPathByLookup(const char* path, char* out, DWORD capacity) {
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full || n < 3 || full[1] != ':') return 0;
    char result[MAX_PATH];
    DWORD used = 3;
    CopyMemory(result, full, 3);
    for (DWORD i = 3; i < n;) {
        const DWORD end = NameEnd(full, i, n);
        char probe[MAX_PATH];
        CopyMemory(probe, result, used);
        CopyMemory(probe + used, full + i, end - i);
        probe[used + end - i] = '\0';
        WIN32_FIND_DATAA found;
        if (!FolderSearch(probe, found).found()) return 0;
        const DWORD length = lstrlenA(found.cFileName);
        if (used + length + 2 > sizeof result) return used + length + 2;
        CopyMemory(result + used, found.cFileName, length);
        used += length;
        if (end < n) result[used++] = '\\';
        i = end + 1;
    }
    result[used] = '\0';
    if (used + 1 > capacity) return used + 1;
    CopyMemory(out, result, used + 1);
    return used;
}

// A stream opened for writing gathers its bytes and hands them to the library a block at a
// time, with the library's own buffer off, so that each block goes out in one write: Wine's
// msvcrt writes a buffer out at every LF byte, in binary mode too, and setvbuf does not change
// that, which cost one system call for every line of a target file. A failed write shows at
// the putByte or write that filled the block, or at close for the last one, as a failure of the
// library's own buffer would.
class GatheringStream final : public FileStream {
  public:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    explicit GatheringStream(std::FILE* file) : file_(file), next_(open_) {
        std::setvbuf(file_, nullptr, _IONBF, 0);
        if (next_ != nullptr) next_->previous_ = this;
        open_ = this;
        putNext_ = block_;
        putEnd_ = block_ + kBlockSize - 1;  // the byte that fills the block writes it out
    }
    ~GatheringStream() override { close(); }

    // What every open stream has gathered, written out (for Process::closeAllStreams).
    static void writeOutAll() {
        // The streams stay open and in the list, and a failed write does not stop the rest from
        // being written.
        for (GatheringStream* s = open_; s != nullptr; s = s->next_)
            s->writeBlock();
    }

    std::size_t write(const void* data, std::size_t n) override {
        if (file_ == nullptr) return 0;
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t done = 0; done < n;) {
            std::size_t part = kBlockSize - held();
            if (part > n - done) part = n - done;
            std::memcpy(putNext_, bytes + done, part);
            putNext_ += part;
            done += part;
            if (held() == kBlockSize && !writeBlock()) return 0;
        }
        return n;
    }
    std::size_t read(void*, std::size_t) override { return 0; }
    int getByte() override { return -1; }
    // The library's own buffer is off: the block is all there is to write out.
    bool flush() override { return file_ != nullptr && writeBlock(); }
    bool flushThrough() override { return file_ != nullptr && writeBlock() && FlushThrough(file_); }
    // The library opens a file for writing with GENERIC_WRITE in both families, which is all
    // SetFileTime asks of a handle; no reopening by path is needed.
    TimedClose closeWithTimes(FileTime creation, FileTime lastWrite) override {
        if (file_ == nullptr || !writeBlock()) {
            close();
            return TimedClose::kCloseFailed;
        }
        const intptr_t handle = _get_osfhandle(_fileno(file_));
        const FILETIME c = ToFiletime(creation);
        const FILETIME w = ToFiletime(lastWrite);
        const bool timed =
            handle != -1 && SetFileTime(reinterpret_cast<HANDLE>(handle), &c, nullptr, &w);
        if (!close()) return TimedClose::kCloseFailed;
        if (handle == -1) return TimedClose::kUntimed;
        return timed ? TimedClose::kTimed : TimedClose::kTimesFailed;
    }
    bool close() override {
        if (file_ == nullptr) return true;
        const bool written = writeBlock();
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        putEnd_ = putNext_;  // no room: every putByte fails
        if (previous_ != nullptr)
            previous_->next_ = next_;
        else
            open_ = next_;
        if (next_ != nullptr) next_->previous_ = previous_;
        return written && closed;
    }

  private:
    // Empties the block whether or not the write succeeds: bytes that could not be written are
    // lost, as those of a failed fputc.
    bool writeBlock() {
        const std::size_t n = held();
        putNext_ = block_;
        return n == 0 || std::fwrite(block_, 1, n, file_) == n;
    }
    // The block's last byte, or a byte after close.
    bool putByteSlow(unsigned char byte) override {
        if (file_ == nullptr) return false;
        *putNext_++ = byte;
        return writeBlock();
    }
    std::size_t held() const { return static_cast<std::size_t>(putNext_ - block_); }

    // The open streams, so that an internal error's last act writes out their blocks as well.
    static inline GatheringStream* open_ = nullptr;

    std::FILE* file_;
    GatheringStream* next_;
    GatheringStream* previous_ = nullptr;
    unsigned char block_[kBlockSize];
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
        std::unique_ptr<FileStream> stream;
        // Only the first letter counts, so "wb" gathers, while "rb", "ab" and "r+b" go to the
        // library's buffer.
        if (mode[0] == 'w')
            stream.reset(new (std::nothrow) GatheringStream(file));
        else
            stream.reset(new (std::nothrow) StdioStream(file));
        // No stream took the file over, so it is closed here; the caller sees null, as for a
        // failed open.
        if (!stream) std::fclose(file);
        return stream;
    }

    FileHandle openExistingForWrite(const char* path) override {
        // The share mode 0 keeps others from opening the file while the handle is open, and the
        // call fails if it is already open elsewhere. A missing file is not created.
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
        return FolderSearch(path, found).found();
    }
    bool copyFile(const char* from, const char* to, bool failIfExists) override {
        return CopyFileA(from, to, failIfExists);
    }
    bool moveFile(const char* from, const char* to, std::uint32_t flags) override {
        return MoveFileExA(from, to, flags);
    }
    bool cancelPendingRenames(const char* source) override {
        return CancelPendingRenames(*this, source);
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

    std::uint32_t fullPath(const char* path, char* out, std::uint32_t capacity) override {
        return GetFullPathNameA(path, capacity, out, nullptr);
    }
    std::uint32_t longPath(const char* path, char* out, std::uint32_t capacity) override {
        // Looked up once, on the first call, and kept for the life of the process.
        static const LongPathFn longPathName = Kernel32Call<LongPathFn>("GetLongPathNameA");
        return longPathName != nullptr ? longPathName(path, out, capacity)
                                       : LongPathByLookup(path, out, capacity);
    }

    FileHandle openItem(const char* path, bool forRemoval) override {
        // Access 0 is enough to read the item's facts; removeOpenedItem needs DELETE. Backup
        // semantics are what let a folder be opened at all, and the reparse flag opens a link
        // itself instead of its target.
        HANDLE h = CreateFileA(path, forRemoval ? DELETE : 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        return h == INVALID_HANDLE_VALUE ? kInvalidFileHandle : h;
    }
    bool itemFacts(FileHandle item, const char* path, ItemFacts& out) override {
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(item, &info)) return false;
        out = ItemFacts{};
        out.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        out.linkItself = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        out.link = out.linkItself;
        out.volume = info.dwVolumeSerialNumber;
        // The two halves form one 64-bit number: high 1 and low 2 give 0x100000002. Together with
        // the volume it tells whether two paths lead to the same item.
        out.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        // Wine opens what a Linux symbolic link points to, whatever the flags say, but marks a
        // link to a folder in the folder's entry.
        WIN32_FIND_DATAA found;
        if (FolderSearch(path, found).found() &&
            (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            out.link = true;
        static const FinalPathFn finalPathName =
            Kernel32Call<FinalPathFn>("GetFinalPathNameByHandleA");
        char final[MAX_PATH + 8];
        const DWORD n = finalPathName != nullptr ? finalPathName(item, final, sizeof final, 0) : 0;
        // When the buffer is too small, n is the size needed and the text is not used. A missing
        // final path does not fail the call: finalPath then keeps its initial value.
        if (n > 0 && n < sizeof final) {
            const char* text = final;
            if (text[0] == '\\' && text[1] == '\\' && text[2] == '?' && text[3] == '\\') text += 4;
            if (lstrlenA(text) < static_cast<int>(sizeof out.finalPath))
                lstrcpyA(out.finalPath, text);
        }
        return true;
    }
    bool removeOpenedItem(FileHandle item) override {
        static const SetFileInfoFn setInformation =
            Kernel32Call<SetFileInfoFn>("SetFileInformationByHandle");
        if (setInformation == nullptr) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return false;
        }
        FILE_DISPOSITION_INFO disposition;
        disposition.DeleteFile = TRUE;
        // This marks the opened item itself, whatever its path now names. It disappears once its
        // handles are closed, so the caller still has to close this one. A folder must be empty.
        return setInformation(item, FileDispositionInfo, &disposition, sizeof disposition);
    }

    bool listFolder(const char* folder, FolderVisitor& visitor) override {
        char pattern[MAX_PATH];
        const int length = lstrlenA(folder);
        if (length + 3 > MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        lstrcpyA(pattern, folder);
        if (length > 0 && !EndsInSeparator(folder, static_cast<DWORD>(length)))
            lstrcatA(pattern, "\\");
        lstrcatA(pattern, "*");
        WIN32_FIND_DATAA found;
        FolderSearch search(pattern, found);
        if (!search.found()) return false;
        do {
            const char* name = found.cFileName;
            if (lstrcmpA(name, ".") == 0 || lstrcmpA(name, "..") == 0) continue;
            visitor.found(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        } while (search.next(found));
        return true;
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
        // With the number 0 the system picks an unused name and also creates the empty file, which
        // the caller then has to remove. The out buffer must hold MAX_PATH characters.
        return GetTempFileNameA(folder, prefix, 0, out);
    }
};

}  // namespace

// Gives the process object a way to the streams, whose class is visible only in this source file.
void WriteOutGatheredBytes() {
    GatheringStream::writeOutAll();
}

Files* Win32FilesObject() {
    // Created on the first call and never deleted, so it can still be used while other static
    // objects are being destroyed.
    static Win32Files* const object = new Win32Files;
    return object;
}

}  // namespace vl::os
