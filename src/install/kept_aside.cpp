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
constexpr std::size_t kKeptNameLength = 12;  // "_vlk0001.tmp"

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length of the folder part of a path, its last separator included.
std::size_t FolderLength(const char* path) {
    const std::size_t separator = LastSeparator(path, std::strlen(path));
    return separator == kNoSeparator ? 0 : separator + 1;
}

// The kept name n after the first length characters of the folder text, with a separator
// between them when the text has none at its end.
bool KeptNameAfter(const char* folder, std::size_t length, unsigned n, PathBuffer& out) {
    const bool separator = length > 0 && !EndsInSeparator(folder, length);
    if (length + (separator ? 1 : 0) + kKeptNameLength >= kPathBufferSize) return false;
    std::memcpy(out, folder, length);
    if (separator) out[length++] = '\\';
    std::snprintf(out + length, kPathBufferSize - length, "_vlk%04X.tmp", n & kLastNumber);
    return true;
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
    if (std::strlen(name) != kKeptNameLength || !EqualIgnoringAsciiCase(name, "_vlk", 4))
        return false;
    for (int i = 4; i < 8; ++i)
        if (!IsHexDigit(name[i])) return false;
    return EqualIgnoringAsciiCase(name + 8, ".tmp", 4);
}

bool KeptAsidePath(const char* filePath, const char* installationFolder, unsigned n,
                   PathBuffer& out) {
    return KeptNameAfter(filePath, FolderLength(filePath), n, out) ||
           KeptNameAfter(installationFolder, std::strlen(installationFolder), n, out);
}

KeepResult KeepAside(const char* path, const char* installationFolder, RollbackList& changes,
                     PathBuffer& kept) {
    const KeepResult there = Probe(path);
    if (there != KeepResult::kKept) return there;
    os::Files& files = os::files();
    for (unsigned n = 1; n <= kLastNumber; ++n) {
        if (!KeptAsidePath(path, installationFolder, n, kept)) return KeepResult::kRefused;
        // A name that anything holds is skipped: a kept file of an earlier run that no journal
        // names may be the only copy of a user's file.
        if (files.findFile(kept)) continue;
        if (!os::IsNotThere(files.lastError())) return KeepResult::kRefused;
        if (!changes.keptFile(path, kept)) return KeepResult::kRefused;
        return files.renameFile(path, kept) ? KeepResult::kKept : KeepResult::kRefused;
    }
    return KeepResult::kRefused;
}

}  // namespace vl
