/*
 * Finds the running uninstaller's folder and log file from its module path, then replaces them
 * with the spelling found in the log's entry for itself. LocateProgram has to run first, because
 * AdoptLoggedFolder compares that entry with the folder and log file already in the structure. The
 * comparison goes by volume and file index, not text, so a short and a long name of one folder
 * still match.
 */
#include "uninstall/installation.h"

#include "platform/owned_file_handle.h"
#include "platform/platform.h"
#include "product/product.h"
#include "uninstall/contained_path.h"
#include "uninstall/path_spelling.h"

namespace vl {
namespace {

constexpr const char* kLogName = product::kUninstallLogFile;

bool ReadFacts(const char* path, os::ItemFacts& out) {
    const os::OwnedFileHandle item(os::files().openItem(path, false));
    return item.isOpen() && os::files().itemFacts(item.get(), path, out);
}

bool JoinLogName(const char* folder, PathBuffer& out) {
    CopyPath(out, folder);
    return AppendPathComponent(out, kLogName) != 0;
}

}  // namespace

// False also when either item cannot be opened or its facts cannot be read.
bool SameItem(const char* a, const char* b) {
    os::ItemFacts first, second;
    return ReadFacts(a, first) && ReadFacts(b, second) && first.volume == second.volume &&
           first.index == second.index;
}

bool LocateProgram(Installation& out) {
    PathBuffer path;
    const std::uint32_t n = os::programs().modulePath(path, kPathBufferSize);
    // A length that fills the buffer means a path cut short.
    if (n == 0 || n > kPathBufferSize - 1) return false;
    if (!NormaliseDrivePath(path, out.program) || !ParentFolder(out.program, out.folder))
        return false;
    return JoinLogName(out.folder, out.logFile);
}

// On false, out is unchanged: nothing is written to it until an entry has passed every test.
bool AdoptLoggedFolder(const UninstallLog& log, Installation& out) {
    for (const auto* n = log.entries.head; n != nullptr; n = n->next) {
        const LogEntry* entry = n->item;
        PathBuffer logged, folder, logFile;
        if (entry->kind != UninstallLog::kFile || !LongFullPath(entry->path.get(), logged) ||
            !SamePath(LastComponent(logged), kLogName) || !ParentFolder(logged, folder) ||
            !JoinLogName(folder, logFile))
            continue;
        // The folders themselves where the system opens folders; the log files where it does
        // not (the 95/98/Me family).
        if (!SameItem(folder, out.folder) && !SameItem(logFile, out.logFile)) continue;
        PathBuffer program;
        CopyPath(program, folder);
        if (!AppendPathComponent(program, LastComponent(out.program))) continue;
        out.identified = ReadFacts(folder, out.facts);
        // Clears whatever a failed read left, so that resolved falls back to the logged folder
        // below.
        if (!out.identified) out.facts = os::ItemFacts{};
        CopyPath(out.program, program);
        CopyPath(out.folder, folder);
        CopyPath(out.logFile, logFile);
        if (out.facts.finalPath[0] == '\0' || !LongFullPath(out.facts.finalPath, out.resolved))
            CopyPath(out.resolved, folder);
        return true;
    }
    return false;
}

}  // namespace vl
