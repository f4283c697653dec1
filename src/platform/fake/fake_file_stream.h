// A stream of the buffered file library over a host file of the sandbox, with injected
// failures. Its file system knows every stream still open, for the library's close-all.
#pragma once

#include <cstdio>
#include <string>

#include "platform/fake/fake_files.h"

namespace vl::os::fake {

class FakeFiles::Stream final : public FileStream {
  public:
    Stream(FakeFiles& owner, std::FILE* file, std::string path, std::string host, bool writing);
    ~Stream() override { close(); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    bool putByte(unsigned char byte) override;
    std::size_t write(const void* data, std::size_t n) override;
    std::size_t read(void* data, std::size_t n) override;
    int getByte() override;
    bool close() override;
    // The times are kept once the close has succeeded, as the real stream's are set just
    // before it; they fail under the name of Files::setFileTimes.
    TimedClose closeWithTimes(FileTime creation, FileTime lastWrite) override;

  private:
    FakeFiles& owner_;
    std::FILE* file_;
    std::string path_;
    std::string host_;
    bool writing_;
};

}  // namespace vl::os::fake
