#include "install/extract_package.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "catalogue/setup_state.h"
#include "install/extraction_observer.h"
#include "install/file_sink.h"
#include "install/file_table.h"
#include "install/memory_sink.h"
#include "install/uninstall_log.h"
#include "package/bit_source.h"
#include "package/header_reader.h"
#include "package/lz_decoder.h"
#include "package/package_layout.h"
#include "package/package_view.h"
#include "platform/platform.h"
#include "runtime/internal_error.h"
#include "runtime/paths.h"

namespace vl {
namespace {

// The target folder joined with a name from the package; false when it would not fit.
bool TargetPath(PathBuffer& path, const char* name) {
    CopyPath(path, State().targetFolder);
    return AppendPathComponent(path, name) != 0;
}

// Creates and logs the package's folders. Folders made before a failure stay, and stay logged.
int MakeFolders(HeaderReader& reader, std::int32_t folderCount) {
    FolderEntry entry;
    for (std::int32_t i = 0; i < folderCount; ++i) {
        if (!ReadFolderEntry(reader, entry)) return kExtractCorrupt;
        PathBuffer path;
        if (!TargetPath(path, entry.name)) return kExtractPathTooLong;
        // An existing folder is fine, and one that cannot be made (or recorded before it is
        // made) shows up as a file that cannot be opened. Only a folder that this run made is
        // removed by a rollback.
        os::Files& files = os::files();
        UninstallLog& log = TheUninstallLog();
        if (!files.findFile(path) && os::IsNotThere(files.lastError()) &&
            log.changes.madeFolder(path))
            files.createFolder(path);
        log.add(path, UninstallLog::kFolder);
    }
    return kExtractDone;
}

int ReadFileTable(HeaderReader& reader, std::int32_t fileCount, bool fileMode) {
    FileTable& table = TheFileTable();
    table.resize(fileCount);
    FileEntry entry;
    for (std::int32_t j = 0; j < fileCount; ++j) {
        if (!ReadFileEntry(reader, entry)) return kExtractCorrupt;
        // The sinks count a file's bytes in a signed 32-bit number.
        if (entry.size > kMaxFileSize) return kExtractCorrupt;
        FileRecord& record = table.at(j);
        record.size = entry.size;
        record.checksum = entry.checksum;
        record.fileTimeLow = static_cast<std::uint32_t>(entry.fileTime);
        record.fileTimeHigh = static_cast<std::uint32_t>(entry.fileTime >> 32);
        record.path[0] = '\0';
        if (fileMode && !TargetPath(record.path, entry.name)) return kExtractPathTooLong;
    }
    return kExtractDone;
}

int DecodeToFiles(MemoryBitSource& source) {
    LzDecoder decoder(kSymbolBits, kWindowBits);
    FileSink sink;
    // The decoder's own result is not consulted: the sink alone knows whether every file is
    // complete.
    decoder.decode(source, sink, TheExtractionObserver().progressFunction());
    sink.flushByte();
    const int complete = sink.finish();
    if (State().writeFailed) return kExtractWriteFailed;
    if (complete) return kExtractDone;
    // A stop that falls exactly between two files leaves no file short. When the user asked
    // for it, it is a cancel all the same, not a damaged package.
    return State().cancelRequested ? kExtractWriteFailed : kExtractCorrupt;
}

int DecodeToMemory(const PackageView& view, MemoryBitSource& source, OwnedText& contents) {
    LzDecoder decoder(kSymbolBits, kWindowBits);
    PackageSummary summary;
    view.summarize(summary, kClusterSize);
    const std::int32_t total = summary.contentBytes;
    // Sizes whose sum does not fit, or exceeds what a stream's 31-bit bit count can carry,
    // belong to no package the decoder could complete.
    if (total < 0 || total > INT32_MAX / 8) return kExtractCorrupt;
    OwnedText block = OwnedText::make(470, nullptr, static_cast<std::size_t>(total));
    if (!block) return kExtractWriteFailed;
    int complete = 0;
    {
        MemorySink sink(block.get(), total);
        decoder.decode(source, sink, TheExtractionObserver().progressFunction());
        sink.flushByte();
        complete = sink.finish();
    }
    if (!complete) return kExtractCorrupt;
    contents = std::move(block);
    return kExtractDone;
}

// Where the files of a package go.
enum class Target { kFiles, kMemory };

int Extract(const PackageView& view, Target target, OwnedText& contents) {
    HeaderReader reader(view.data, view.size);
    std::int32_t folderCount = 0;
    std::int32_t fileCount = 0;
    // The entries' readers refuse a name that would leave the target folder, so every path
    // below is made from a checked name.
    if (!ReadPackageCounts(reader, folderCount, fileCount)) return kExtractCorrupt;
    if (const int result = MakeFolders(reader, folderCount)) return result;
    const bool fileMode = target == Target::kFiles;
    if (const int result = ReadFileTable(reader, fileCount, fileMode)) return result;
    State().writeFailed = 0;
    if (fileCount == 0) return kExtractDone;  // a package of folders only
    MemoryBitSource source(reader.cursor, view.data + view.size);
    return fileMode ? DecodeToFiles(source) : DecodeToMemory(view, source, contents);
}

int ExtractTo(PackageId id, Target target, OwnedText& contents) {
    PackageView view;
    view.load(id);
    const int result = view.data == nullptr ? kExtractCorrupt : Extract(view, target, contents);
    if (result == kExtractCorrupt || result == kExtractPathTooLong) TheFileTable().resize(0);
    return result;
}

}  // namespace

int ExtractPackage(PackageId id) {
    OwnedText none;
    return ExtractTo(id, Target::kFiles, none);
}

int ExtractPackageToMemory(PackageId id, OwnedText& contents) {
    return ExtractTo(id, Target::kMemory, contents);
}

OwnedText ExtractToMemory(PackageId id, int& result) {
    OwnedText contents;
    result = ExtractPackageToMemory(id, contents);
    if (result != kExtractDone) {
        return OwnedText();
    }
    if (!contents) InternalError(kSourceFile, 482);
    return contents;
}

}  // namespace vl
