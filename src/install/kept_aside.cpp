#include "install/kept_aside.h"

#include <cstdio>
#include <cstring>

#include "platform/owned_file_handle.h"
#include "platform/platform.h"
#include "runtime/ascii_case.h"
#include "runtime/path_characters.h"

namespace vl {
namespace {

constexpr unsigned kLastNumber = 0xFFFF;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length of the folder part of a path, its last separator included.
std::size_t FolderLength(const char* path) {
    const std::size_t separator = LastSeparator(path, std::strlen(path));
    return separator == kNoSeparator ? 0 : separator + 1;
}

// Whether a file is there that this run could overwrite (kKept: one to keep): the question the
// "wb" open asks, asked before anything changes, so that a read-only or busy file fails as it
// always did and is not moved.
KeepResult Probe(const char* path) {
    os::Files& files = os::files();
    os::OwnedFileHandle file(files.openExistingForWrite(path));
    if (!file.isOpen())
        return os::IsNotThere(files.lastError()) ? KeepResult::kNothingThere : KeepResult::kRefused;
    return file.close() ? KeepResult::kKept : KeepResult::kRefused;
}

}  // namespace

bool IsKeptAsideName(const char* name) {
    if (std::strlen(name) != 12 || !EqualIgnoringAsciiCase(name, "_vlk", 4)) return false;
    for (int i = 4; i < 8; ++i)
        if (!IsHexDigit(name[i])) return false;
    return EqualIgnoringAsciiCase(name + 8, ".tmp", 4);
}

bool KeptAsidePath(const char* filePath, unsigned n, PathBuffer& out) {
    const std::size_t folder = FolderLength(filePath);
    if (folder + 12 >= kPathBufferSize) return false;
    std::memcpy(out, filePath, folder);
    std::snprintf(out + folder, kPathBufferSize - folder, "_vlk%04X.tmp", n & kLastNumber);
    return true;
}

KeepResult KeepAside(const char* path, PathBuffer& kept) {
    const KeepResult there = Probe(path);
    if (there != KeepResult::kKept) return there;
    os::Files& files = os::files();
    for (unsigned n = 1; n <= kLastNumber; ++n) {
        if (!KeptAsidePath(path, n, kept)) return KeepResult::kRefused;
        if (files.renameFile(path, kept)) return KeepResult::kKept;
        const std::uint32_t error = files.lastError();
        if (error != os::kErrorAlreadyExists && error != os::kErrorFileExists)
            return KeepResult::kRefused;
    }
    return KeepResult::kRefused;
}

void RemoveLeftoverKeptFiles(const char* folder, const RollbackList& changes) {
    // A run takes the first free numbers of a folder and frees them all when it ends, so what a
    // run cut off leaves starts at 1 and runs without a gap.
    PathBuffer probe;
    CopyPath(probe, folder);
    if (!AppendPathComponent(probe, "x")) return;
    os::Files& files = os::files();
    PathBuffer kept;
    for (unsigned n = 1; n <= kLastNumber; ++n) {
        if (!KeptAsidePath(probe, n, kept) || !files.findFile(kept)) return;
        if (!changes.holdsKept(kept)) files.deleteFile(kept);
    }
}

}  // namespace vl
