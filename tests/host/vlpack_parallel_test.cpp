// The package writer on several threads: the same bytes as on one, over contents of several
// blocks, and the stream the clear one-bit-at-a-time writer gives for the same items.
#include <cstdint>
#include <string>
#include <vector>

#include "package_samples.h"
#include "support/fake_test.h"
#include "tools/vlpack/content_source.h"
#include "tools/vlpack/file_io.h"
#include "tools/vlpack/package_reader.h"
#include "tools/vlpack/package_writer.h"
#include "tools/vlpack/parallel_parse.h"
#include "tools/vlpack/parse.h"
#include "tools/vlpack/stream_writer.h"

namespace vl::testing {
namespace {

using VlpackParallelTest = FakeTest;
using pack::PackageContents;
using pack::PackMode;

// About three and a half blocks of varied data, its files' ends at and around block ends.
PackageContents SeveralBlocks() {
    const auto block = static_cast<std::size_t>(pack::kBlockBytes);
    PackageContents contents;
    contents.folders = {"Data"};
    contents.files = {
        {"Data\\text", SampleText(block, 1), 1},
        {"Data\\empty", {}, 2},
        {"Data\\code", SampleExecutable(block - 1), 3},
        {"Data\\runs", SampleRuns(block + 1, 4), 4},
        {"Data\\noise", SampleRandom(block / 4, 5), 5},
        {"Data\\far", SamplePeriodic(block / 4, 8192, 6), 6},
    };
    return contents;
}

Bytes Joined(const PackageContents& contents) {
    Bytes joined;
    for (const pack::PackageFile& f : contents.files)
        joined.insert(joined.end(), f.contents.begin(), f.contents.end());
    return joined;
}

TEST_F(VlpackParallelTest, AnyThreadCountGivesTheSerialBytes) {
    const PackageContents contents = SeveralBlocks();
    const Bytes joined = Joined(contents);
    for (PackMode mode : {PackMode::kFast, PackMode::kBest, PackMode::kSmallest}) {
        const Bytes serial = pack::WritePackage(contents, mode, {}, 1);
        for (int threads : {2, 3, 8}) {
            SCOPED_TRACE(threads);
            EXPECT_TRUE(pack::WritePackage(contents, mode, {}, threads) == serial);
        }
        // The stream is the one-bit-at-a-time writer's for the serial parse's items.
        const Bytes stream = pack::WriteStream(
            pack::Parse(joined.data(), static_cast<std::int64_t>(joined.size()), mode, {}),
            static_cast<std::uint32_t>(joined.size()));
        ASSERT_GT(serial.size(), stream.size());
        EXPECT_TRUE(std::equal(stream.begin(), stream.end(),
                               serial.end() - static_cast<std::ptrdiff_t>(stream.size())));
        const pack::DecodedPackage decoded = pack::ReadPackageBytes(serial, true);
        ASSERT_TRUE(decoded.problems.empty()) << decoded.problems.front();
    }
}

// A thread with no core of its own or no block to parse still holds its match finder: -j 1024
// took a gigabyte.
TEST_F(VlpackParallelTest, TheThreadsAreCappedByTheCoresAndTheBlocks) {
    const auto block = static_cast<std::uint64_t>(pack::kBlockBytes);
    const struct {
        int asked;
        unsigned cores;
        std::uint64_t bytes;
        int used;
    } cases[] = {
        {1024, 15, 100 * block, 15},
        {1024, 64, 10 * block, 10},
        {1024, 64, 9 * block + 1, 10},
        {3, 16, 100 * block, 3},
        {8, 16, block, 1},
        {8, 16, block + 1, 2},
        {8, 16, 0, 1},
        {8, 0, 100 * block, 1},
        {0, 16, 100 * block, 1},
        {-5, 16, 100 * block, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked) + " asked, " + std::to_string(c.cores) + " cores, " +
                     std::to_string(c.bytes) + " bytes");
        EXPECT_EQ(pack::UsefulThreads(c.asked, c.cores, c.bytes), c.used);
    }
}

TEST_F(VlpackParallelTest, ProgressRisesToTheEnd) {
    std::vector<double> shares;
    pack::WritePackage(
        SeveralBlocks(), PackMode::kFast, [&shares](double share) { shares.push_back(share); }, 4);
    ASSERT_GT(shares.size(), 4u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_EQ(shares.back(), 1.0);
}

// Contents that differ on the second reading: the package would not match its header.
class ChangingSource final : public pack::ContentSource {
  public:
    explicit ChangingSource(const std::vector<pack::PackageFile>& files) : memory_(files) {}
    void restart() override {
        memory_.restart();
        ++readings_;
        at_ = 0;
    }
    std::size_t read(std::uint8_t* out, std::size_t n) override {
        const std::size_t got = memory_.read(out, n);
        // One byte of the second file, the second time round.
        if (readings_ == 2 && at_ <= 150 && 150 < at_ + got) out[150 - at_] ^= 1;
        at_ += got;
        return got;
    }

  private:
    pack::MemorySource memory_;
    int readings_ = 0;
    std::size_t at_ = 0;
};

class NoOutput final : public pack::PackageOutput {
  public:
    void write(const std::uint8_t*, std::size_t) override {}
    void rewrite(std::size_t, const std::uint8_t*, std::size_t) override {}
};

TEST_F(VlpackParallelTest, ContentsThatChangeBetweenReadingsFail) {
    PackageContents contents;
    contents.files = {{"first", SampleText(100, 1), 0}, {"second", SampleText(100, 2), 0}};
    pack::PackageOutline outline;
    for (const pack::PackageFile& f : contents.files)
        outline.entries.push_back({f.name, f.contents.size(), 0});
    ChangingSource source(contents.files);
    NoOutput out;
    try {
        pack::WritePackage(outline, source, {PackMode::kBest, 2, {}}, out);
        ADD_FAILURE() << "no error";
    } catch (const pack::PackError& error) {
        EXPECT_EQ(std::string(error.what()), "file 'second': its source changed while it was read");
    }
}

}  // namespace
}  // namespace vl::testing
