// A stream of the buffered file library (fopen and friends), opened through Files::openStream.
#pragma once

#include <cstddef>

namespace vl::os {

class FileStream {
  public:
    virtual ~FileStream() = default;  // closes the stream when it is still open

    virtual bool putByte(unsigned char byte) = 0;                    // fputc
    virtual std::size_t write(const void* data, std::size_t n) = 0;  // fwrite, bytes stored
    virtual std::size_t read(void* data, std::size_t n) = 0;         // fread, bytes read
    virtual int getByte() = 0;                                       // fgetc: 0..255, or -1
    virtual bool close() = 0;                                        // fclose
};

}  // namespace vl::os
