/*
 * Passes reads and writes to a host file while a fault plan may fail them. Single bytes gather in
 * a small room first; writeGathered replays them as putByte calls and then makes room only up to
 * the next planned fault. Writing, flushing and closing go through it first, which keeps the bytes
 * in order. An open stream stands in its file system's openStreams_ until close takes it out.
 */
#include "platform/fake/fake_file_stream.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vl::os::fake {

FakeFiles::Stream::Stream(FakeFiles& owner, std::FILE* file, std::string path, std::string host,
                          bool writing)
    : owner_(owner),
      file_(file),
      path_(std::move(path)),
      host_(std::move(host)),
      writing_(writing) {
    // The owner must outlive the stream, which keeps a reference to it. The room starts empty, and
    // writeGathered, with nothing to write yet, opens the first one.
    owner_.openStreams_.insert(this);
    putNext_ = putEnd_ = gathered_;
    if (writing_) writeGathered();
}

void FakeFiles::Stream::writeGathered() {
    const unsigned char* const end = putNext_;
    putNext_ = putEnd_ = gathered_;
    // The process is gone: what it gathered never reached the system.
    if (owner_.faults_.isCutOff()) return;
    for (const unsigned char* p = gathered_; p < end; ++p) {
        // The plan promised that these calls succeed; a fault added since would vanish.
        if (owner_.injected("putByte", path_.c_str())) {
            std::fprintf(stderr, "fake stream: a putByte fault came inside the room given\n");
            std::abort();
        }
        std::fputc(*p, file_);
    }
    // For a plan that fails the third putByte from now, the room is two bytes, and the third
    // reaches putByteSlow, which raises the fault.
    if (file_ != nullptr && writing_)
        putEnd_ = gathered_ + owner_.faults_.successesAhead("putByte", kRoom);
}

bool FakeFiles::Stream::putByteSlow(unsigned char byte) {
    if (file_ == nullptr) return false;
    writeGathered();
    if (putNext_ != putEnd_) return putByte(byte);  // a byte that the plan lets succeed
    const bool stored =
        !owner_.injected("putByte", path_.c_str()) && std::fputc(byte, file_) != EOF;
    // Past this byte the plan may allow successes again, so new room is made.
    writeGathered();
    return stored;
}

std::size_t FakeFiles::Stream::write(const void* data, std::size_t n) {
    if (file_ != nullptr) writeGathered();
    if (file_ == nullptr || owner_.injected("write", path_.c_str())) return 0;
    return std::fwrite(data, 1, n, file_);
}

std::size_t FakeFiles::Stream::read(void* data, std::size_t n) {
    if (file_ == nullptr || owner_.injected("read", path_.c_str())) return 0;
    return std::fread(data, 1, n, file_);
}

int FakeFiles::Stream::getByte() {
    if (file_ == nullptr || owner_.injected("getByte", path_.c_str())) return -1;
    return std::fgetc(file_);
}

bool FakeFiles::Stream::flush() {
    if (file_ == nullptr) return false;
    writeGathered();
    return !owner_.injected("flush", path_.c_str()) && std::fflush(file_) == 0;
}

bool FakeFiles::Stream::flushThrough() {
    if (file_ == nullptr) return false;
    writeGathered();
    if (owner_.injected("flushStream", path_.c_str())) return false;
    return std::fflush(file_) == 0;
}

bool FakeFiles::Stream::close() {
    if (file_ == nullptr) return true;
    {
        // The bytes of the room count as the putByte calls they stand for, but a stream that
        // closes is no place to end the process: its owner may be going.
        FaultPlan::NoCutHere closing(owner_.faults_);
        writeGathered();
    }
    // Without room, a later putByte has to take the slow path, which refuses it because file_ is
    // null.
    putEnd_ = putNext_;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    owner_.openStreams_.erase(this);
    return closed && !owner_.injected("closeStream", path_.c_str());
}

TimedClose FakeFiles::Stream::closeWithTimes(FileTime creation, FileTime lastWrite) {
    // Taken before close, which sets file_ to null.
    const bool writing = writing_ && file_ != nullptr && owner_.streamsTakeTimes;
    if (!close()) return TimedClose::kCloseFailed;
    if (!writing) return TimedClose::kUntimed;
    if (owner_.injected("setFileTimes", host_.c_str())) return TimedClose::kTimesFailed;
    owner_.times_[host_] = {creation, lastWrite};
    return TimedClose::kTimed;
}

void FakeFiles::closeAllStreams() {
    // close erases the stream from the set, so the loop takes the first one anew instead of
    // keeping an iterator.
    while (!openStreams_.empty())
        (*openStreams_.begin())->close();
}

}  // namespace vl::os::fake
