// The package writer's streaming reader: the files' contents one after another, cut into blocks
// that each carry the window before them, from memory and from disk alike.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "package_samples.h"
#include "support/fake_test.h"
#include "tools/vlpack/block_reader.h"
#include "tools/vlpack/content_source.h"
#include "tools/vlpack/file_io.h"
#include "tools/vlpack/stream_writer.h"

namespace vl::testing {
namespace {

namespace fs = std::filesystem;

class VlpackBlockReaderTest : public FakeTest {
  protected:
    VlpackBlockReaderTest() {
        // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a
        // writable string and not a constant.
        std::string pattern = (fs::temp_directory_path() / "vlpack-blocks-XXXXXX").string();
        root_ = fs::path(::mkdtemp(pattern.data()));
    }
    ~VlpackBlockReaderTest() override { fs::remove_all(root_); }

    // Writes the files below root_ and returns the list a FileSource takes: path, planned size,
    // and the text that opens an error message. The size test compares that text word for word, so
    // both have to change together.
    std::vector<pack::SourceFile> onDisk(const std::vector<pack::PackageFile>& files) {
        std::vector<pack::SourceFile> sources;
        for (const pack::PackageFile& f : files) {
            const fs::path path = root_ / f.name;
            // The stream is a temporary that closes at the end of the statement, so the contents
            // are flushed before a source opens the path.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(f.contents.data()),
                       static_cast<std::streamsize>(f.contents.size()));
            sources.push_back({path, f.contents.size(), "desc.toml:3: file '" + f.name + "'"});
        }
        return sources;
    }

    fs::path root_;
};

// Files of the given sizes, cut from one stream so that a join shows in the blocks.
std::vector<pack::PackageFile> FilesOf(const std::vector<std::size_t>& sizes) {
    std::size_t total = 0;
    for (std::size_t size : sizes)
        total += size;
    const Bytes all = SampleText(total, 5);
    std::vector<pack::PackageFile> files;
    std::size_t at = 0;
    for (std::size_t size : sizes) {
        // The name is the index, counted before the push, so the first file is f0 and the second
        // f1. The error tests look for these names.
        files.push_back({"f" + std::to_string(files.size()),
                         Bytes(all.begin() + static_cast<std::ptrdiff_t>(at),
                               all.begin() + static_cast<std::ptrdiff_t>(at + size)),
                         0});
        // Sizes {600, 400} give the ranges 0 to 600 and 600 to 1000 of the one stream, with no gap
        // or overlap.
        at += size;
    }
    return files;
}

// Reads every block and checks it against the joined contents: each block but the last is
// full, none is empty, and each carries exactly the window (or all there was) before it.
void ExpectBlocks(pack::ContentSource& source, const std::vector<pack::PackageFile>& files,
                  std::int64_t blockBytes) {
    Bytes joined;
    for (const pack::PackageFile& f : files)
        joined.insert(joined.end(), f.contents.begin(), f.contents.end());
    const auto total = static_cast<std::int64_t>(joined.size());
    pack::BlockReader reader(source);
    pack::Block block;
    std::int64_t at = 0;
    while (reader.next(block, blockBytes)) {
        SCOPED_TRACE(at);
        // This stops the function on failure, since an empty block would not move the position on
        // and the loop might not end.
        ASSERT_GT(block.own(), 0);
        // With 1001 bytes in blocks of 1000, the first block must own 1000 bytes and the second
        // min(1000, 1) = 1.
        ASSERT_EQ(block.own(), std::min(blockBytes, total - at));
        // In blocks of 3000 the first carries no history and the second carries 3000 bytes. Later
        // ones carry more, until the window size caps it.
        EXPECT_EQ(block.history, std::min<std::int64_t>(at, pack::kWindowSize));
        // The block's bytes hold the history first and its own bytes after it, so the comparison
        // starts that much before the current position.
        EXPECT_TRUE(std::equal(block.bytes.begin(), block.bytes.end(),
                               joined.begin() + (at - block.history)));
        at += block.own();
    }
    EXPECT_EQ(at, total);
    EXPECT_FALSE(reader.next(block, blockBytes)) << "the end stays the end";
}

struct BlockCase {
    const char* what;
    std::vector<std::size_t> sizes;
    std::int64_t blockBytes;
};

// The cases set file ends at, before and past block ends. In {0, 999, 0, 0, 2, 0} with blocks of
// 1000, the first block takes 999 bytes of one file and one byte of the next that has any, and the
// second block owns the single byte left.
std::vector<BlockCase> BlockCases() {
    const std::size_t block = static_cast<std::size_t>(pack::kBlockBytes);
    return {
        {"no files", {}, 1000},
        {"only empty files", {0, 0, 0}, 1000},
        {"one byte", {1}, 1000},
        {"ends at a block's end", {600, 400}, 1000},
        {"ends at the second block's end", {2000}, 1000},
        {"one byte past a block", {1000, 1}, 1000},
        {"empty files first, between and last", {0, 999, 0, 0, 2, 0}, 1000},
        {"files smaller than a block", {3, 5, 7, 11, 13}, 4},
        {"blocks smaller than the window", {20000}, 3000},
        {"the parse's own blocks, ending at one",
         {block, 0, block / 2, block / 2},
         pack::kBlockBytes},
    };
}

TEST_F(VlpackBlockReaderTest, BlocksCoverTheContentsFromMemoryAndDisk) {
    for (const BlockCase& c : BlockCases()) {
        SCOPED_TRACE(c.what);
        const std::vector<pack::PackageFile> files = FilesOf(c.sizes);
        pack::MemorySource memory(files);
        ExpectBlocks(memory, files, c.blockBytes);
        pack::FileSource disk(onDisk(files));
        ExpectBlocks(disk, files, c.blockBytes);
        // ExpectBlocks makes a new reader but leaves the source at its end, so without the restart
        // the second pass would find no contents.
        disk.restart();
        ExpectBlocks(disk, files, c.blockBytes);  // the writer reads twice
    }
}

// A source that no longer has the size it was planned with fails the build, naming the
// description's entry, whether it shrank or grew.
TEST_F(VlpackBlockReaderTest, AFileThatChangedSizeFails) {
    const std::vector<pack::PackageFile> files = FilesOf({5000, 3000});
    for (std::int64_t change : {-1, +1, -3000}) {
        SCOPED_TRACE(change);
        std::vector<pack::SourceFile> sources = onDisk(files);
        // The plan is changed and the file left alone. A change of -1 plans 3001 bytes for a file
        // of 3000, which then looks shrunk by one, +1 plans 2999, so it looks grown, and -3000
        // plans 6000, twice what is there.
        sources[1].size = static_cast<std::uint64_t>(3000 - change);
        pack::FileSource disk(sources);
        pack::BlockReader reader(disk);
        pack::Block block;
        try {
            // The file f1 begins at byte 5000, inside the fifth block of 1024, so the reader is
            // drained until the error comes.
            while (reader.next(block, 1024)) {
            }
            ADD_FAILURE() << "no error";
        } catch (const pack::PackError& error) {
            EXPECT_EQ(std::string(error.what()), "desc.toml:3: file 'f1': source " +
                                                     sources[1].path.string() +
                                                     " changed while it was read");
        }
    }
    std::vector<pack::SourceFile> missing = onDisk(files);
    fs::remove(missing[0].path);
    // The source is built outside the try block, so a missing file must not fail here but at the
    // first read, where the error is caught.
    pack::FileSource disk(missing);
    std::uint8_t byte = 0;
    try {
        disk.read(&byte, 1);
        ADD_FAILURE() << "no error";
    } catch (const pack::PackError& error) {
        EXPECT_NE(std::string(error.what()).find("file 'f0': source "), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("cannot open: No such file"), std::string::npos);
    }
}

}  // namespace
}  // namespace vl::testing
