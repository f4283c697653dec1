// The decoder's output in file mode: the decoded byte stream cut into the target files of the
// FileTable, each checked, timed and logged when it is complete.
#pragma once

#include <cstdint>
#include <memory>

#include "catalogue/setup_state.h"
#include "install/file_table.h"
#include "package/bit_sink.h"
#include "platform/file_stream.h"

namespace vl {

// Record j of the FileTable receives the next size bytes after record j - 1's. A file is opened
// when its first byte arrives and stays open after its last one until the next byte arrives or
// finish is called, so only one target file is open at a time. An empty file receives no byte:
// it is made, timed, logged and checked as soon as the file before it is complete.
class FileSink final : public PackedBitSink {
  public:
    // No file open, every counter 0; writeFailed is cleared.
    FileSink();
    // Requires bitsHeld 0 and no open file, as flushByte and finish leave them.
    ~FileSink() noexcept(false);
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    void flushByte() override;
    // The same as putByte for each byte in turn; a run within one file goes to it without the
    // steps of a file boundary, and its checksum is folded in words.
    void putBytes(const std::uint8_t* bytes, std::int32_t n) override;
    // The open file's stream room, up to the file's last byte; each byte counts in
    // progressBytes. Its checksum is folded when the area is closed.
    PutArea openArea() override;
    void closeArea(std::int32_t used) override;
    // Closes, times, logs and checks the open file, if any, and moves on to the next record.
    void finishFile();
    // Announces the sink's first failure (unless the user has confirmed Cancel) and sets
    // writeFailed; later failures change nothing.
    void reportFailure();
    // Finishes the open file and the empty files after it; 1 when every file of the table was
    // completed.
    int finish();

    std::unique_ptr<os::FileStream> currentFile;
    std::int32_t fileIndex = 0;  // the file being written, or the next one to open
    std::int32_t remaining = 0;  // bytes still owed to the current file
    std::uint32_t runningChecksum = 0;
    std::uint32_t expectedChecksum = 0;
    int failed = 0;  // 1 once a failure has been reported

  private:
    bool openFile();
    void createEmptyFiles();
    std::int32_t writeRun(const std::uint8_t* bytes, std::int32_t n);

    // What every byte reaches, looked up once.
    SetupState& state_;
    const FileTable& files_;
    const std::uint32_t* crcTable_ = nullptr;  // once a file has been opened
    std::uint8_t* areaStart_ = nullptr;
};

}  // namespace vl
