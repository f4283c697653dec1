#include "install/file_sink.h"

#include <cstdio>
#include <cstring>

#include "install/extract_package.h"
#include "install/file_table.h"
#include "install/kept_aside.h"
#include "install/uninstall_log.h"
#include "package/crc32.h"
#include "platform/platform.h"
#include "runtime/internal_error.h"
#include "runtime/setup_state.h"
#include "ui/installing_dialog.h"
#include "ui/reporter.h"

namespace vl {
namespace {

// "Copying <name>" over "to <drive and folder>", the folder ending in its separator.
void ShowCopyTexts(const char* path) {
    const os::WindowHandle dialog = State().progressDialog;
    if (dialog == nullptr) return;
    std::size_t split = 0;
    for (std::size_t i = 0; path[i] != '\0'; ++i)
        if (IsPathSeparator(path[i])) split = i + 1;
    char text[kPathBufferSize + 16];
    std::snprintf(text, sizeof text, "Copying %s", path + split);
    os::windows().setItemText(dialog, kCopyingText, text);
    std::snprintf(text, sizeof text, "to %.*s", static_cast<int>(split), path);
    os::windows().setItemText(dialog, kTargetText, text);
}

void ClearCopyTexts() {
    const os::WindowHandle dialog = State().progressDialog;
    if (dialog == nullptr) return;
    os::windows().setItemText(dialog, kCopyingText, "");
    os::windows().setItemText(dialog, kTargetText, "");
}

os::FileTime TimeOf(const FileRecord& record) {
    return static_cast<os::FileTime>(record.fileTimeHigh) << 32 | record.fileTimeLow;
}

}  // namespace

FileSink::FileSink() {
    State().writeFailed = 0;
}

FileSink::~FileSink() noexcept(false) {
    if (bitsHeld != 0) InternalError(kSourceFile, 248);
    if (currentFile) InternalError(kSourceFile, 249);
}

void FileSink::flushByte() {
    if (bitsHeld < 0) InternalError(kSourceFile, 255);
    if (bitsHeld > 8) InternalError(kSourceFile, 258);
    if (bitsHeld == 0) return;
    if (remaining < 0) InternalError(kSourceFile, 260);
    if (remaining == 0) {
        // The current file, if any, has all its bytes: this one starts the next file.
        finishFile();
        createEmptyFiles();
        if (!failed && fileIndex < TheFileTable().count) openFile();
        if (!currentFile) reportFailure();
    }
    if (currentFile) {
        const auto byte = static_cast<std::uint8_t>(byteBuilt);
        if (!currentFile->putByte(byte)) reportFailure();
        // The byte counts against its file whether or not it was stored: a file cut short must
        // not take the next file's bytes.
        --remaining;
        ++State().progressBytes;
        runningChecksum = Crc32::update(runningChecksum, byte);
    }
    byteBuilt = 0;
    bitsHeld = 0;
}

bool FileSink::openFile() {
    const FileRecord& record = TheFileTable().at(fileIndex);
    // An earlier file waits aside until the run is complete, so that a rollback can give it
    // back time for time; the file that takes its place is this run's from its first byte.
    RollbackList& changes = TheUninstallLog().changes;
    PathBuffer kept;
    switch (KeepAside(record.path, kept)) {
        case KeepResult::kRefused:
            return false;
        case KeepResult::kKept:
            if (!changes.keptFile(record.path, kept)) {
                os::files().renameFile(kept, record.path);
                return false;
            }
            break;
        case KeepResult::kNothingThere:
            break;
    }
    if (!changes.madeFile(record.path)) return false;
    currentFile = os::files().openStream(record.path, "wb");
    if (!currentFile) return false;
    expectedChecksum = record.checksum;
    remaining = static_cast<std::int32_t>(record.size);
    Crc32::ensureTable();
    runningChecksum = Crc32::kInitial;
    ShowCopyTexts(record.path);
    return true;
}

void FileSink::createEmptyFiles() {
    const FileTable& table = TheFileTable();
    while (!failed && !currentFile && fileIndex < table.count && table.at(fileIndex).size == 0) {
        if (!openFile()) {
            reportFailure();
            return;
        }
        finishFile();
    }
}

void FileSink::finishFile() {
    if (!currentFile) return;
    const bool closed = currentFile->close();
    currentFile.reset();
    if (!closed) {
        // Closing writes out the buffered bytes: the file lost its end, as after a failed
        // write; it is left untimed and unlogged, for the rollback to remove.
        reportFailure();
        ClearCopyTexts();
        return;
    }
    const FileRecord& record = TheFileTable().at(fileIndex);
    if (!SetFileTimes(record.path, TimeOf(record))) reportFailure();
    // Logged before the checksum is compared, so that a rollback removes a file with wrong
    // contents as well.
    if (State().logExtractedFiles != 0 && !TheUninstallLog().add(record.path, UninstallLog::kFile))
        reportFailure();
    if (~runningChecksum != expectedChecksum) reportFailure();
    ++fileIndex;
    ClearCopyTexts();
}

void FileSink::reportFailure() {
    if (failed) return;
    currentFile.reset();  // closed as far as it was written, neither timed nor logged: the
                          // rollback removes it
    SetupState& s = State();
    if (s.cancelRequested == 0) {
        const FileTable& table = TheFileTable();
        const std::int32_t i = fileIndex < table.count ? fileIndex : table.count - 1;
        char text[kPathBufferSize + 32];
        std::snprintf(text, sizeof text, "Failed to write %s", table.at(i).path);
        TheReporter().tell(s.progressDialog, text);
    }
    failed = 1;
    s.writeFailed = 1;
}

int FileSink::finish() {
    finishFile();
    // Empty files at the end of the table receive no byte that would make them.
    createEmptyFiles();
    return remaining == 0 && fileIndex == TheFileTable().count ? 1 : 0;
}

}  // namespace vl
