// A stream of the buffered file library (fopen and friends), opened through Files::openStream.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace vl::os {

// How a stream closed with the file's times went.
enum class TimedClose {
    kTimed,
    kCloseFailed,  // the file lost bytes, as after a failed close; its times were not set
    kTimesFailed,  // closed, but the system refused the times
    kUntimed,      // closed; the stream has no handle that takes times: set them by path
};

// A stream may gather its bytes in a block of its own and show the block's free room, into
// which a caller stores bytes directly: storing a byte at putNext and counting it with advance
// is the same as a putByte that succeeds. The room ends before any byte whose putByte has more
// to do (the one that fills the block and writes it out), so that such a byte, and with it a
// failure, comes at the same putByte as without the room.
class FileStream {
  public:
    virtual ~FileStream() = default;  // closes the stream when it is still open

    // fputc: false when the byte, or the write that it completes, failed.
    bool putByte(unsigned char byte) {
        if (putNext_ != putEnd_) {
            *putNext_++ = byte;
            return true;
        }
        return putByteSlow(byte);
    }
    unsigned char* putNext() const { return putNext_; }
    std::size_t putRoom() const { return static_cast<std::size_t>(putEnd_ - putNext_); }
    // After n bytes (at most putRoom) were stored from putNext on.
    void advance(std::size_t n) { putNext_ += n; }

    virtual std::size_t write(const void* data, std::size_t n) = 0;  // fwrite, bytes stored
    virtual std::size_t read(void* data, std::size_t n) = 0;         // fread, bytes read
    virtual int getByte() = 0;                                       // fgetc: 0..255, or -1
    virtual bool close() = 0;                                        // fclose
    // fflush: every byte written so far handed to the system, so that it stays in the file
    // however the program ends; false when that failed.
    virtual bool flush() = 0;
    // Hands every byte written so far to the system and waits until the system has them on the
    // disk (fflush, then FlushFileBuffers): what a record must have before the step it
    // announces is taken. False when a byte could not be written or the disk refused.
    virtual bool flushThrough() = 0;

    // Closes the stream and gives its file a creation and a last-write time (SetFileTime, the
    // last-access time stays) through the handle that wrote it, after the last bytes went out,
    // so that no write moves the last-write time again.
    virtual TimedClose closeWithTimes(FileTime /*creation*/, FileTime /*lastWrite*/) {
        return close() ? TimedClose::kUntimed : TimedClose::kCloseFailed;
    }

  protected:
    // putByte when there is no room.
    virtual bool putByteSlow(unsigned char byte) = 0;

    unsigned char* putNext_ = nullptr;
    unsigned char* putEnd_ = nullptr;
};

}  // namespace vl::os
