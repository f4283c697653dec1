// Streams opened for writing under Win32: their bytes leave in blocks of 64 KB, one write call
// each whatever the bytes are, and a write that fails shows at the putByte or write that fills
// the block, or at close for the last block.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace vl::testing {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

// A message-mode pipe as the stream's file: every write call arrives as one message, so the
// messages' sizes are the sizes of the writes.
class MessagePipe {
  public:
    MessagePipe() {
        static int serial = 0;
        name_ = "\\\\.\\pipe\\vl-stream-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++serial);
        server_ = CreateNamedPipeA(name_.c_str(), PIPE_ACCESS_INBOUND,
                                   PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 0,
                                   1 << 20, 0, nullptr);
    }
    ~MessagePipe() {
        if (reader_ != nullptr) {
            WaitForSingleObject(reader_, 10000);
            CloseHandle(reader_);
        }
        closeServer();
    }

    bool valid() const { return server_ != INVALID_HANDLE_VALUE; }
    const char* name() const { return name_.c_str(); }
    // Reads every message until the writer closes its end.
    void startReading() { reader_ = CreateThread(nullptr, 0, Read, this, 0, nullptr); }
    // Waits for the writer to have closed, then gives what arrived.
    const std::vector<std::string>& messages() {
        WaitForSingleObject(reader_, 10000);
        return messages_;
    }
    // The reader goes away: the writer's next write fails.
    void closeServer() {
        if (server_ != INVALID_HANDLE_VALUE) CloseHandle(server_);
        server_ = INVALID_HANDLE_VALUE;
    }

  private:
    static DWORD WINAPI Read(void* self) {
        auto* pipe = static_cast<MessagePipe*>(self);
        ConnectNamedPipe(pipe->server_, nullptr);  // the writer may have connected already
        std::vector<char> buffer(4 * kBlock);
        DWORD got = 0;
        while (ReadFile(pipe->server_, buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                        nullptr))
            pipe->messages_.emplace_back(buffer.data(), got);
        return 0;
    }

    std::string name_;
    HANDLE server_ = INVALID_HANDLE_VALUE;
    HANDLE reader_ = nullptr;
    std::vector<std::string> messages_;
};

// Text with a line end every few bytes, as the payload's files have.
std::string Lines(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; s.size() < n; ++i)
        s += (i % 7 == 0 ? "\r\n" : "ab\n");
    s.resize(n);
    return s;
}

TEST(GatheringStream, BytesLeaveInBlocksOfOneWriteEach) {
    MessagePipe pipe;
    ASSERT_TRUE(pipe.valid());
    pipe.startReading();
    const std::string bytes = Lines(2 * kBlock + 3928);
    {
        auto out = os::files().openStream(pipe.name(), "wb");
        ASSERT_NE(out, nullptr);
        // Bytes one at a time, a run in one call across a block's end, bytes one at a time.
        const std::size_t run = 70000, runLength = 5000;
        for (std::size_t i = 0; i < run; ++i)
            ASSERT_TRUE(out->putByte(static_cast<unsigned char>(bytes[i])));
        ASSERT_EQ(out->write(bytes.data() + run, runLength), runLength);
        for (std::size_t i = run + runLength; i < bytes.size(); ++i)
            ASSERT_TRUE(out->putByte(static_cast<unsigned char>(bytes[i])));
        EXPECT_TRUE(out->close());
    }
    const std::vector<std::string>& messages = pipe.messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].size(), kBlock);
    EXPECT_EQ(messages[1].size(), kBlock);
    EXPECT_EQ(messages[2].size(), 3928u);
    EXPECT_EQ(messages[0] + messages[1] + messages[2], bytes);
}

TEST(GatheringStream, AFailedWriteShowsWhenTheBlockFillsOrAtClose) {
    {
        MessagePipe pipe;
        auto out = os::files().openStream(pipe.name(), "wb");
        ASSERT_NE(out, nullptr);
        pipe.closeServer();
        for (std::size_t i = 0; i + 1 < kBlock; ++i)
            ASSERT_TRUE(out->putByte('x')) << i;  // gathered, not written yet
        EXPECT_FALSE(out->putByte('x'));          // the block is full: its write fails
    }
    {
        MessagePipe pipe;
        auto out = os::files().openStream(pipe.name(), "wb");
        ASSERT_NE(out, nullptr);
        pipe.closeServer();
        EXPECT_EQ(out->write("abc", 3), 3u);
        EXPECT_LT(out->write(std::string(kBlock, 'y').data(), kBlock), kBlock);
    }
    {
        MessagePipe pipe;
        auto out = os::files().openStream(pipe.name(), "wb");
        ASSERT_NE(out, nullptr);
        pipe.closeServer();
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(out->putByte('z'));
        EXPECT_FALSE(out->close());  // the last block goes out at close
    }
}

// The last block goes out before the times are set, so the close leaves both times as given.
TEST(GatheringStream, ClosingWithTimesLeavesTheTimesAsGiven) {
    char folder[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof folder, folder), 0u);
    const std::string path =
        std::string(folder) + "vl-timed-" + std::to_string(GetCurrentProcessId()) + ".bin";
    auto out = os::files().openStream(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::string bytes = Lines(kBlock + 1000);
    ASSERT_EQ(out->write(bytes.data(), bytes.size()), bytes.size());
    const std::uint64_t time = 0x01C1E3C2A1B2C3D0ull;  // 2002
    EXPECT_EQ(out->closeWithTimes(time, time), os::TimedClose::kTimed);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME creation, access, write;
    EXPECT_TRUE(GetFileTime(file, &creation, &access, &write));
    EXPECT_EQ(GetFileSize(file, nullptr), bytes.size());
    CloseHandle(file);
    DeleteFileA(path.c_str());
    auto value = [](const FILETIME& f) {
        return static_cast<std::uint64_t>(f.dwHighDateTime) << 32 | f.dwLowDateTime;
    };
    EXPECT_EQ(value(creation), time);
    EXPECT_EQ(value(write), time);
}

// A record written through is in the file before the stream closes: a reader that opens the
// file beside the writer reads it whole, for a stream written with write and with putByte.
TEST(GatheringStream, WrittenThroughBytesAreInTheFileBeforeClose) {
    char folder[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof folder, folder), 0u);
    const std::string path =
        std::string(folder) + "vl-through-" + std::to_string(GetCurrentProcessId()) + ".txt";
    auto out = os::files().openStream(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::string record = "F C:\\Velmora\\a.txt\n";
    ASSERT_EQ(out->write(record.data(), record.size()), record.size());
    ASSERT_TRUE(out->putByte('C'));
    ASSERT_TRUE(out->putByte('\n'));
    EXPECT_TRUE(out->flushThrough());
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char read[64] = {};
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(file, read, sizeof read, &got, nullptr));
    CloseHandle(file);
    EXPECT_EQ(std::string(read, got), record + "C\n");
    EXPECT_TRUE(out->close());
    EXPECT_FALSE(out->flushThrough());  // nothing to write through any more
    DeleteFileA(path.c_str());
}

}  // namespace
}  // namespace vl::testing
