/*
 * Cuts the decoded byte stream into the table's files, back to back in one buffer, and compares
 * each file's checksum. A full file is closed only when the next byte arrives, so the last one
 * stays open until finish; flushByte and then finish must run before destruction. A mismatch, an
 * overrun or a surplus byte sets failed, which is never cleared and makes finish return 0.
 */
#include "install/memory_sink.h"

#include "install/file_table.h"
#include "package/crc32.h"
#include "runtime/internal_error.h"

namespace vl {

MemorySink::MemorySink(void* buffer, std::int32_t total)
    : bufferStart(static_cast<std::uint8_t*>(buffer)),
      bufferEnd(static_cast<std::uint8_t*>(buffer) + total),
      cursor(static_cast<std::uint8_t*>(buffer)) {}

MemorySink::~MemorySink() noexcept(false) {
    if (bitsHeld != 0) InternalError(kSourceFile, 340);
    if (fileOpen != 0) InternalError(kSourceFile, 341);
}

void MemorySink::flushByte() {
    if (bitsHeld < 0) InternalError(kSourceFile, 345);
    if (bitsHeld > 8) InternalError(kSourceFile, 348);
    if (bitsHeld == 0) return;
    if (remaining < 0) InternalError(kSourceFile, 350);
    // With sizes 3, 0 and 2, the fourth byte closes record 0, passes over the empty record 1 and
    // opens record 2 with remaining at 2.
    if (remaining == 0) {
        closeFile();
        closeEmptyFiles();
        if (!failed && fileIndex < TheFileTable().count) openFile();
        if (fileOpen == 0) failed = 1;  // a byte that belongs to no file
    }
    if (fileOpen != 0) {
        const auto byte = static_cast<std::uint8_t>(byteBuilt);
        if (cursor < bufferEnd) {
            *cursor++ = byte;
        } else {
            failed = 1;
            fileOpen = 0;
        }
        --remaining;
        runningChecksum = Crc32::update(runningChecksum, byte);
    }
    byteBuilt = 0;
    bitsHeld = 0;
}

void MemorySink::openFile() {
    const FileRecord& record = TheFileTable().at(fileIndex);
    expectedChecksum = record.checksum;
    fileOpen = 1;
    remaining = static_cast<std::int32_t>(record.size);
    Crc32::ensureTable();
    runningChecksum = Crc32::kInitial;
}

void MemorySink::closeEmptyFiles() {
    const FileTable& table = TheFileTable();
    while (!failed && fileOpen == 0 && fileIndex < table.count && table.at(fileIndex).size == 0) {
        openFile();
        closeFile();
    }
}

void MemorySink::closeFile() {
    if (fileOpen == 0) return;
    fileOpen = 0;
    // The running value is kept uninverted, so its complement is what the table's checksum is
    // compared with.
    if (~runningChecksum != expectedChecksum) failed = 1;
    ++fileIndex;
}

int MemorySink::finish() {
    closeFile();
    closeEmptyFiles();
    return failed == 0 && remaining == 0 && fileIndex == TheFileTable().count ? 1 : 0;
}

}  // namespace vl
