// The decoder's output in memory mode: the decoded bytes collected in a caller's buffer, each
// file of the FileTable checked against its checksum, no file created.
#pragma once

#include <cstdint>

#include "package/bit_sink.h"

namespace vl {

// The files follow each other in the buffer in FileTable order. An empty file receives no byte:
// it is checked as complete as soon as the file before it is.
class MemorySink final : public PackedBitSink {
  public:
    // Over the buffer of total bytes (the package's content bytes); the sink does not own it.
    MemorySink(void* buffer, std::int32_t total);
    // Requires bitsHeld 0 and no file being received, as flushByte and finish leave them.
    ~MemorySink() noexcept(false);
    MemorySink(const MemorySink&) = delete;
    MemorySink& operator=(const MemorySink&) = delete;

    void flushByte() override;
    // Ends the file being received, if any, compares its checksum and moves on to the next.
    void closeFile();
    // 1 when every file was completed with a matching checksum and nothing failed.
    int finish();

    std::uint8_t* bufferStart;
    std::uint8_t* bufferEnd;  // one past the last byte that may be written
    std::uint8_t* cursor;
    std::int32_t fileIndex = 0;
    std::int32_t remaining = 0;
    std::uint32_t runningChecksum = 0;
    std::uint32_t expectedChecksum = 0;
    int failed = 0;
    int fileOpen = 0;

  private:
    void openFile();
    void closeEmptyFiles();
};

}  // namespace vl
