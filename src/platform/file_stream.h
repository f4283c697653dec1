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

class FileStream {
  public:
    virtual ~FileStream() = default;  // closes the stream when it is still open

    virtual bool putByte(unsigned char byte) = 0;                    // fputc
    virtual std::size_t write(const void* data, std::size_t n) = 0;  // fwrite, bytes stored
    virtual std::size_t read(void* data, std::size_t n) = 0;         // fread, bytes read
    virtual int getByte() = 0;                                       // fgetc: 0..255, or -1
    virtual bool close() = 0;                                        // fclose

    // Closes the stream and gives its file a creation and a last-write time (SetFileTime, the
    // last-access time stays) through the handle that wrote it, after the last bytes went out,
    // so that no write moves the last-write time again.
    virtual TimedClose closeWithTimes(FileTime /*creation*/, FileTime /*lastWrite*/) {
        return close() ? TimedClose::kUntimed : TimedClose::kCloseFailed;
    }
};

}  // namespace vl::os
