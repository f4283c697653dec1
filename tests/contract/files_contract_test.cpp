// Buffered streams, file times and copies as the logic relies on them.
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

}  // namespace
}  // namespace vl::testing
