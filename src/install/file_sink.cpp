#include "install/file_sink.h"

#include <cstring>
#include <exception>

#include "catalogue/setup_state.h"
#include "install/extract_package.h"
#include "install/extraction_observer.h"
#include "install/file_table.h"
#include "install/kept_aside.h"
#include "install/uninstall_log.h"
#include "package/crc32.h"
#include "platform/platform.h"
#include "runtime/internal_error.h"

namespace vl {
namespace {

os::FileTime TimeOf(const FileRecord& record) {
    return static_cast<os::FileTime>(record.fileTimeHigh) << 32 | record.fileTimeLow;
}

}  // namespace

FileSink::FileSink() : state_(State()), files_(TheFileTable()) {
    state_.writeFailed = 0;
    offersArea = true;
}

FileSink::~FileSink() noexcept(false) {
    // A process that ends while the sink writes (the host tests' cut-off, an exception) leaves
    // the file as far as it got: no broken assumption.
    if (std::uncaught_exceptions() > 0) return;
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
        if (!failed && fileIndex < files_.count) openFile();
        if (!currentFile) reportFailure();
    }
    if (currentFile) {
        const auto byte = static_cast<std::uint8_t>(byteBuilt);
        if (!currentFile->putByte(byte)) reportFailure();
        // The byte counts against its file whether or not it was stored: a file cut short must
        // not take the next file's bytes.
        --remaining;
        ++state_.progressBytes;
        runningChecksum = Crc32::update(crcTable_, runningChecksum, byte);
    }
    byteBuilt = 0;
    bitsHeld = 0;
}

void FileSink::putBytes(const std::uint8_t* bytes, std::int32_t n) {
    if (n <= 0) return;
    if (bitsHeld != 0 && bitsHeld != 8) {
        PackedBitSink::putBytes(bytes, n);
        return;
    }
    flushByte();  // the byte held, if any
    const std::int32_t last = n - 1;
    std::int32_t i = 0;
    while (i < last) {
        if (currentFile && remaining > 0) {
            const std::int32_t left = last - i;
            i += writeRun(bytes + i, remaining < left ? remaining : left);
        } else {
            // A file boundary, or no file to take the byte: the byte's own steps.
            byteBuilt = bytes[i++];
            bitsHeld = 8;
            flushByte();
        }
    }
    byteBuilt = bytes[last];
    bitsHeld = 8;
}

// The stream learns of the bytes stored in the area when it is closed: an internal error in
// between (raised in a progress call's drain) writes the stream's block out only up to where
// the area began, and the unfinished file loses the bytes after it as well.
PackedBitSink::PutArea FileSink::openArea() {
    if (bitsHeld != 8 || !currentFile || failed) return {};
    // The held byte is owed to the open file: the file's last byte goes through flushByte.
    std::int32_t room = remaining - 1;
    const std::size_t streamRoom = currentFile->putRoom();
    if (streamRoom < static_cast<std::size_t>(room > 0 ? room : 0))
        room = static_cast<std::int32_t>(streamRoom);
    if (room <= 0) return {};
    areaStart_ = currentFile->putNext();
    return {areaStart_, room, &state_.progressBytes};
}

void FileSink::closeArea(std::int32_t used) {
    if (used <= 0) return;
    currentFile->advance(static_cast<std::size_t>(used));
    remaining -= used;
    runningChecksum = Crc32::updateRange(runningChecksum, areaStart_, used);
}

// Up to n bytes that the open file owes, each stored as flushByte stores it: the stream's room
// at once, the byte after it alone. A failed write ends the run after its byte, which counts
// like the others.
std::int32_t FileSink::writeRun(const std::uint8_t* bytes, std::int32_t n) {
    std::int32_t written = 0;
    bool stored = true;
    while (written < n && stored) {
        std::size_t room = currentFile->putRoom();
        if (room == 0) {
            stored = currentFile->putByte(bytes[written++]);
            continue;
        }
        if (room > static_cast<std::size_t>(n - written))
            room = static_cast<std::size_t>(n - written);
        std::memcpy(currentFile->putNext(), bytes + written, room);
        currentFile->advance(room);
        written += static_cast<std::int32_t>(room);
    }
    remaining -= written;
    state_.progressBytes += written;
    runningChecksum = Crc32::updateRange(runningChecksum, bytes, written);
    if (!stored) reportFailure();
    return written;
}

bool FileSink::openFile() {
    const FileRecord& record = TheFileTable().at(fileIndex);
    // An earlier file waits aside until the run is complete, so that a rollback can give it
    // back time for time; the file that takes its place is this run's from its first byte.
    RollbackList& changes = TheUninstallLog().changes;
    PathBuffer kept;
    if (KeepAside(record.path, state_.targetFolder, changes, kept) == KeepResult::kRefused)
        return false;
    if (!changes.madeFile(record.path)) return false;
    currentFile = os::files().openStream(record.path, "wb");
    if (!currentFile) return false;
    expectedChecksum = record.checksum;
    remaining = static_cast<std::int32_t>(record.size);
    Crc32::ensureTable();
    crcTable_ = Crc32::table();
    runningChecksum = Crc32::kInitial;
    TheExtractionObserver().fileStarted(record.path);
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
    const FileRecord& record = TheFileTable().at(fileIndex);
    const os::FileTime time = TimeOf(record);
    // Timed through the handle that wrote the file, which saves opening it once more.
    const os::TimedClose closed = currentFile->closeWithTimes(time, time);
    currentFile.reset();
    if (closed == os::TimedClose::kCloseFailed) {
        // Closing writes out the buffered bytes: the file lost its end, as after a failed
        // write; it is left untimed and unlogged, for the rollback to remove.
        reportFailure();
        TheExtractionObserver().fileFinished();
        return;
    }
    if (closed == os::TimedClose::kTimesFailed ||
        (closed == os::TimedClose::kUntimed && !SetFileTimes(record.path, time)))
        reportFailure();
    // Logged before the checksum is compared, so that a rollback removes a file with wrong
    // contents as well.
    if (State().logExtractedFiles != 0 && !TheUninstallLog().add(record.path, UninstallLog::kFile))
        reportFailure();
    if (~runningChecksum != expectedChecksum) reportFailure();
    ++fileIndex;
    TheExtractionObserver().fileFinished();
}

void FileSink::reportFailure() {
    if (failed) return;
    currentFile.reset();  // closed as far as it was written, neither timed nor logged: the
                          // rollback removes it
    SetupState& s = State();
    if (s.cancelRequested == 0) {
        const FileTable& table = TheFileTable();
        const std::int32_t i = fileIndex < table.count ? fileIndex : table.count - 1;
        TheExtractionObserver().writeFailed(table.at(i).path);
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
