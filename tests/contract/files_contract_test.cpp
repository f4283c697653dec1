// Buffered streams, file times and copies as the logic relies on them.
#include <string>

#include "contract/contract_test.h"

namespace vl::testing {
namespace {

using FileContract = ContractTest;

TEST_F(FileContract, StreamWritesByteByByteAndReadsBack) {
    {
        auto out = os::files().openStream(path("data.bin").c_str(), "wb");
        ASSERT_NE(out, nullptr);
        for (int b : {0x00, 0x0A, 0x0D, 0x1A, 0xFF})
            EXPECT_TRUE(out->putByte(static_cast<unsigned char>(b)));
        EXPECT_TRUE(out->close());
    }
    auto in = os::files().openStream(path("DATA.BIN").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    unsigned char bytes[8] = {};
    EXPECT_EQ(in->read(bytes, sizeof bytes), 5u);  // binary mode: no newline translation
    EXPECT_EQ(bytes[1], 0x0A);
    EXPECT_EQ(bytes[2], 0x0D);
    EXPECT_EQ(bytes[4], 0xFF);
    EXPECT_EQ(in->getByte(), -1);
}

TEST_F(FileContract, AStreamOfManyBlocksReadsBackExactly) {
    // Bytes one at a time and runs in one call, across the ends of the blocks the real streams
    // gather, with line ends among them.
    std::string bytes;
    for (std::uint32_t i = 0; bytes.size() < 200000; ++i)
        bytes += static_cast<char>(i % 11 == 0 ? '\n' : (i * 2654435761u) >> 24);
    {
        auto out = os::files().openStream(path("many.bin").c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::size_t at = 0;
        for (std::size_t run : {70000u, 1u, 65536u, 3u, 40000u}) {
            for (std::size_t i = 0; i < run; ++i, ++at)
                ASSERT_TRUE(out->putByte(static_cast<unsigned char>(bytes[at])));
            ASSERT_EQ(out->write(bytes.data() + at, 5000), 5000u);
            at += 5000;
        }
        bytes.resize(at);
        EXPECT_TRUE(out->close());
    }
    auto in = os::files().openStream(path("many.bin").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::string back(bytes.size() + 1, '\0');
    EXPECT_EQ(in->read(back.data(), back.size()), bytes.size());
    back.resize(bytes.size());
    EXPECT_TRUE(back == bytes);
}

TEST_F(FileContract, OpeningAMissingFileForReadingFails) {
    EXPECT_EQ(os::files().openStream(path("none").c_str(), "rb"), nullptr);
    EXPECT_EQ(os::files().openStream(path("none\\x").c_str(), "wb"), nullptr);
}

TEST_F(FileContract, TimesOfAnExistingFileAreSet) {
    writeFile("t", "abc");
    os::Files& files = os::files();
    EXPECT_EQ(files.openExistingForWrite(path("missing").c_str()), os::kInvalidFileHandle);
    os::FileHandle handle = files.openExistingForWrite(path("t").c_str());
    ASSERT_NE(handle, os::kInvalidFileHandle);
    const os::FileTime time = 0x01C1E3C2A1B2C3D0ull;  // 2002
    EXPECT_TRUE(files.setFileTimes(handle, time, time));
    EXPECT_TRUE(files.closeHandle(handle));
}

// The sink relies on a stream opened for writing taking its file's times as it closes, with
// every byte it gathered written out first.
TEST_F(FileContract, AStreamForWritingClosesWithItsTimesAndAllItsBytes) {
    const std::string bytes(70000, '\n');  // one block, and a part that goes out at the close
    auto out = os::files().openStream(path("timed").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->write(bytes.data(), bytes.size()), bytes.size());
    const os::FileTime time = 0x01C1E3C2A1B2C3D0ull;  // 2002
    EXPECT_EQ(out->closeWithTimes(time, time), os::TimedClose::kTimed);
    EXPECT_TRUE(out->close());  // closed already: nothing more happens
    auto in = os::files().openStream(path("timed").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::string back(bytes.size() + 1, '\0');
    EXPECT_EQ(in->read(back.data(), back.size()), bytes.size());
}

TEST_F(FileContract, CopyRefusesAnExistingTarget) {
    writeFile("from", "12345");
    writeFile("to", "x");
    os::Files& files = os::files();
    EXPECT_FALSE(files.copyFile(path("from").c_str(), path("to").c_str(), true));
    EXPECT_EQ(files.lastError(), os::kErrorFileExists);
    EXPECT_TRUE(files.copyFile(path("from").c_str(), path("new").c_str(), true));
    auto in = files.openStream(path("new").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char bytes[8] = {};
    EXPECT_EQ(in->read(bytes, sizeof bytes), 5u);
}

// The setup moves an earlier file aside before it replaces it, and moves its new log over the
// old one: both rely on a rename that refuses a name in use and on a replacing move.
TEST_F(FileContract, RenameRefusesAnExistingTargetAndMoveCanReplaceIt) {
    writeFile("old", "12345");
    writeFile("taken", "x");
    os::Files& files = os::files();
    EXPECT_FALSE(files.renameFile(path("old").c_str(), path("taken").c_str()));
    EXPECT_EQ(files.lastError(), os::kErrorAlreadyExists);
    EXPECT_FALSE(files.renameFile(path("missing").c_str(), path("new").c_str()));
    EXPECT_EQ(files.lastError(), os::kErrorFileNotFound);
    EXPECT_TRUE(files.renameFile(path("old").c_str(), path("kept").c_str()));
    EXPECT_FALSE(files.findFile(path("old").c_str()));
    EXPECT_TRUE(
        files.moveFile(path("kept").c_str(), path("taken").c_str(), os::kMoveFileReplaceExisting));
    EXPECT_FALSE(files.findFile(path("kept").c_str()));
    auto in = files.openStream(path("taken").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char bytes[8] = {};
    EXPECT_EQ(in->read(bytes, sizeof bytes), 5u);
    EXPECT_EQ(std::string(bytes, 5), "12345");
}

// Before it moves a file aside the setup asks whether it could write it: a missing file is
// "not found", a folder in its place is refused.
TEST_F(FileContract, OpeningForWriteTellsAMissingFileFromAFolder) {
    os::Files& files = os::files();
    EXPECT_EQ(files.openExistingForWrite(path("missing").c_str()), os::kInvalidFileHandle);
    EXPECT_EQ(files.lastError(), os::kErrorFileNotFound);
    ASSERT_TRUE(files.createFolder(path("folder").c_str()));
    EXPECT_EQ(files.openExistingForWrite(path("folder").c_str()), os::kInvalidFileHandle);
    EXPECT_NE(files.lastError(), os::kErrorFileNotFound);
    EXPECT_NE(files.lastError(), os::kErrorPathNotFound);
}

}  // namespace
}  // namespace vl::testing
