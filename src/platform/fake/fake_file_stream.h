// A stream of the buffered file library over a host file of the sandbox, with injected
// failures. Its file system knows every stream still open, for the library's close-all.
//
// A stream opened for writing shows room for a few bytes at a time, as the real one shows its
// block's, so that the callers' direct path is used under test. The room never reaches a putByte
// that the fault plan fails; the bytes stored into it count as the putByte calls that they stand
// for when the stream writes them on, before any other operation of the stream.
#pragma once

#include <cstdio>
#include <string>

#include "platform/fake/fake_files.h"

namespace vl::os::fake {

class FakeFiles::Stream final : public FileStream {
  public:
    Stream(FakeFiles& owner, std::FILE* file, std::string path, std::string host, bool writing);
    ~Stream() override {
        FaultPlan::NoCutHere closing(owner_.faults_);
        close();
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    std::size_t write(const void* data, std::size_t n) override;
    std::size_t read(void* data, std::size_t n) override;
    int getByte() override;
    bool close() override;
    bool flush() override;
    // Fails under the name "flushStream"; the bytes before it are on the host's disk.
    bool flushThrough() override;
    // The times are kept once the close has succeeded, as the real stream's are set just
    // before it; they fail under the name of Files::setFileTimes.
    TimedClose closeWithTimes(FileTime creation, FileTime lastWrite) override;

    // Small, so that tests cross the room's end often.
    static constexpr int kRoom = 61;

  private:
    bool putByteSlow(unsigned char byte) override;
    // Writes the bytes of the room on, each as its putByte; then makes new room.
    void writeGathered();

    unsigned char gathered_[kRoom];
    FakeFiles& owner_;
    std::FILE* file_;
    std::string path_;
    std::string host_;
    bool writing_;
};

}  // namespace vl::os::fake
