#include "install/uninstall_log.h"

#include <cstring>
#include <memory>

#include "platform/platform.h"
#include "runtime/ascii_case.h"
#include "runtime/internal_error.h"
#include "runtime/memory.h"
#include "runtime/path_characters.h"
#include "runtime/paths.h"
#include "runtime/windows_version.h"

namespace vl {
namespace {

bool EqualIgnoringAsciiCase(const char* a, const char* b) {
    const std::size_t n = std::strlen(a);
    return n == std::strlen(b) && vl::EqualIgnoringAsciiCase(a, b, n);
}

std::int32_t Count(const OwnedList<LogEntry>& list) {
    std::int32_t n = 0;
    for (const auto* node = list.head; node != nullptr; node = node->next)
        ++n;
    return n;
}

// A new entry with a path of length bytes, copied from path when there is one; empty when
// memory ran out.
Owned<LogEntry> MakeEntry(std::int32_t kind, const char* path, std::size_t length) {
    Owned<LogEntry> entry = Owned<LogEntry>::make(1470, kind, OwnedText());
    if (!entry) return entry;
    entry->path = OwnedText::make(1473, path, length);
    if (!entry->path) entry.reset();
    return entry;
}

// Little-endian 32-bit fields, as the log file stores them.
void PutInt32(unsigned char* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The path with the extension of its last component replaced (or added); false when it would
// not fit.
bool SiblingPath(const char* path, const char* extension, PathBuffer& out) {
    const std::size_t n = std::strlen(path);
    const std::size_t separator = LastSeparator(path, n);
    std::size_t dot = n;
    for (std::size_t i = separator == kNoSeparator ? 0 : separator + 1; i < n;
         i = NextCharacter(path, i))
        if (path[i] == '.') dot = i;
    if (dot + std::strlen(extension) >= kPathBufferSize) return false;
    std::memcpy(out, path, dot);
    std::strcpy(out + dot, extension);
    return true;
}

// Puts the new file in the place of the log file. The NT family replaces in one move; the
// 95/98/Me family has no replacing move, so the old file steps aside first and comes back
// when the new one cannot take its place. Once the new file is in place, an earlier log under
// the ".old" name is superseded, whether this save put it there or a save cut off between its
// two renames left it (and the load read it).
bool Replace(const char* fresh, const char* path, const char* old) {
    os::Files& files = os::files();
    if (IsWindowsNT()) {
        if (!files.moveFile(fresh, path, os::kMoveFileReplaceExisting)) return false;
        files.deleteFile(old);
        return true;
    }
    bool hadOld = files.renameFile(path, old);
    if (!hadOld && files.lastError() == os::kErrorAlreadyExists) {
        files.deleteFile(old);  // what an earlier save could not delete
        hadOld = files.renameFile(path, old);
    }
    if (!hadOld && files.lastError() != os::kErrorFileNotFound) return false;
    if (!files.renameFile(fresh, path)) {
        if (hadOld) files.renameFile(old, path);
        return false;
    }
    files.deleteFile(old);  // an old file that stays is deleted by the next save
    return true;
}

// The same for a run that keeps a journal, in both families: the earlier log waits under the
// ".old" name as a kept file of the run, so that a rollback, or the next run after a cut-off,
// puts it back until the run is complete; every step is in the journal before it is taken.
bool ReplaceKeepingEarlier(const char* fresh, const char* path, const char* old,
                           RollbackList& changes) {
    os::Files& files = os::files();
    bool moved = false;
    if (files.findFile(path)) {
        files.deleteFile(old);  // older than the log at path: what an earlier save left
        if (!changes.keptFile(path, old) || !files.renameFile(path, old)) return false;
        moved = true;
    } else if (files.findFile(old)) {
        // What the load read: the earlier log of a save cut off between its two renames.
        if (!changes.keptFile(path, old)) return false;
    }
    if (changes.madeFile(path) && files.renameFile(fresh, path)) return true;
    if (moved) files.renameFile(old, path);
    return false;
}

}  // namespace

// Reads the log file's fields; every read must deliver all its bytes.
class FileReader {
  public:
    explicit FileReader(os::FileStream& stream) : stream_(stream) {}
    bool bytes(void* out, std::size_t n) { return stream_.read(out, n) == n; }
    bool int32(std::uint32_t& v) {
        unsigned char b[4];
        if (!bytes(b, 4)) return false;
        v = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
        return true;
    }

  private:
    os::FileStream& stream_;
};

int UninstallLog::add(const char* path, std::int32_t kind) {
    for (const auto* node = entries.head; node != nullptr; node = node->next) {
        const LogEntry* entry = node->item;
        if (entry->kind == kind && EqualIgnoringAsciiCase(entry->path.get(), path)) return 1;
    }
    Owned<LogEntry> entry = MakeEntry(kind, path, std::strlen(path));
    return entry && entries.append(entry) ? 1 : 0;
}

void UninstallLog::clear() {
    entries.clear();
    changes.forget();
}

int UninstallLog::load(const char* path) {
    clear();
    std::unique_ptr<os::FileStream> file = os::files().openStream(path, "rb");
    PathBuffer old;
    if (!file && SiblingPath(path, ".old", old)) file = os::files().openStream(old, "rb");
    if (!file) return 0;
    FileReader in(*file);
    const bool ok = read(in);
    file->close();
    if (!ok) {
        clear();
        return 0;
    }
    return 1;
}

bool UninstallLog::read(FileReader& in) {
    std::uint32_t signature = 0, version = 0, count = 0;
    if (!in.int32(signature) || signature != kSignature) return false;
    if (!in.int32(version) || static_cast<std::int32_t>(version) != kVersion) return false;
    if (!in.int32(count)) return false;
    const auto n = static_cast<std::int32_t>(count);  // 0 or less: no entries
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint32_t kind = 0, length = 0;
        if (!in.int32(kind) || (kind != kFile && kind != kFolder)) return false;
        if (!in.int32(length) || length < 1 || length >= kPathBufferSize) return false;
        Owned<LogEntry> entry = MakeEntry(static_cast<std::int32_t>(kind), nullptr, length);
        if (!entry || !in.bytes(entry->path.get(), length) || !entries.append(entry)) return false;
    }
    return true;
}

int UninstallLog::save(const char* path) {
    PathBuffer fresh;
    PathBuffer old;
    if (!SiblingPath(path, ".new", fresh) || !SiblingPath(path, ".old", old)) return 0;
    // Until the last step the earlier log stays whole: a full disk or a crash while writing
    // must not leave an installation that can no longer be uninstalled.
    const bool journaled = changes.journaling();
    if (journaled && !changes.madeFile(fresh)) return 0;
    if (write(fresh) &&
        (journaled ? ReplaceKeepingEarlier(fresh, path, old, changes) : Replace(fresh, path, old)))
        return 1;
    os::files().deleteFile(fresh);
    return 0;
}

bool UninstallLog::write(const char* path) {
    std::unique_ptr<os::FileStream> file = os::files().openStream(path, "wb");
    if (!file) return false;
    unsigned char field[4];
    auto put = [&](std::uint32_t v) {
        PutInt32(field, v);
        return file->write(field, 4) == 4;
    };
    bool ok = put(kSignature) && put(kVersion) && put(static_cast<std::uint32_t>(Count(entries)));
    for (const auto* n = entries.head; ok && n != nullptr; n = n->next) {
        const LogEntry* entry = n->item;
        const std::size_t length = std::strlen(entry->path.get());
        ok = put(static_cast<std::uint32_t>(entry->kind)) &&
             put(static_cast<std::uint32_t>(length)) &&
             file->write(entry->path.get(), length) == length;
    }
    // Closing flushes the buffered bytes: a close that fails has lost part of the log.
    const bool closed = file->close();
    return ok && closed;
}

void UninstallLog::rollback() {
    changes.undo();
    clear();
}

}  // namespace vl
