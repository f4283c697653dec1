// Packages written by vlpack and read back by the setup's reader and decoder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "package/crc32.h"
#include "package/package_layout.h"
#include "package/package_view.h"
#include "package_name_cases.h"
#include "package_samples.h"
#include "support/fake_test.h"
#include "tools/vlpack/names.h"
#include "tools/vlpack/package_reader.h"
#include "tools/vlpack/package_writer.h"
#include "tools/vlpack/parse.h"
#include "tools/vlpack/stream_writer.h"

namespace vl::testing {
namespace {

using VlpackRoundTripTest = FakeTest;
using pack::PackageContents;
using pack::PackMode;

// Packs contents in memory with WritePackage, reads the bytes back with ReadPackageBytes and
// compares folders, names, times and data. Most tests build a PackageContents from generated
// samples and hand it to this helper in one or more modes. Others go below it: they inspect the
// items of the parse, rebuild the stream on its own to find it at the package's end, or change
// bytes of a finished package and read which problems are reported. Those that change bytes store
// a new checksum, so that the reader gets past it to the fault under test.
void ExpectRoundTrip(const PackageContents& contents, PackMode mode) {
    const std::vector<std::uint8_t> package = pack::WritePackage(contents, mode);
    const pack::DecodedPackage decoded = pack::ReadPackageBytes(package, true);
    // A failed ASSERT leaves this helper only; the calling test goes on with its next sample or
    // mode.
    ASSERT_TRUE(decoded.problems.empty()) << decoded.problems.front();
    EXPECT_EQ(decoded.folders, contents.folders);
    // The loop below indexes both lists by the same i, so their sizes must agree first.
    ASSERT_EQ(decoded.files.size(), contents.files.size());
    for (std::size_t i = 0; i < contents.files.size(); ++i) {
        EXPECT_EQ(decoded.files[i].name, contents.files[i].name);
        EXPECT_EQ(decoded.files[i].fileTime, contents.files[i].fileTime);
        // Compared inside EXPECT_TRUE so that a failure prints the file's index and not thousands
        // of bytes.
        EXPECT_TRUE(decoded.files[i].contents == contents.files[i].contents) << i;
    }
}

PackageContents OneFile(const Bytes& data) {
    PackageContents contents;
    // The time has bits set in both 32-bit halves, so losing or swapping a half would show.
    contents.files.push_back({"data.bin", data, 0x01C0FFEE12345678ull});
    return contents;
}

TEST_F(VlpackRoundTripTest, VariedDataInEveryMode) {
    // The small samples are edge cases: one byte is too short for any match, and 1 2 1 2 1 allows
    // just one, three bytes long at distance 2, which overlaps its own output. The 5000 zeros are
    // one long run.
    const Bytes samples[] = {SampleText(120000, 1),          SampleExecutable(150000),
                             SampleRandom(40000, 2),         SampleRuns(100000, 3),
                             SamplePeriodic(60000, 8192, 4), Bytes{7},
                             Bytes{1, 2, 1, 2, 1},           Bytes(5000, 0)};
    for (const Bytes& data : samples) {
        for (PackMode mode : {PackMode::kFast, PackMode::kBest, PackMode::kSmallest}) {
            SCOPED_TRACE(data.size());
            ExpectRoundTrip(OneFile(data), mode);
        }
    }
}

// Matches run across file boundaries: files cut from repetitive data end inside matches.
TEST_F(VlpackRoundTripTest, FilesThatEndInsideMatches) {
    const Bytes runs = SampleRuns(50000, 9);
    const Bytes periodic = SamplePeriodic(50000, 300, 10);
    PackageContents contents;
    contents.folders = {"Data", "Data\\More"};
    std::size_t at = 0;
    // The sizes sit around the shortest match, 3, and the longest, 64. They add up to 28975, so
    // the slices stay within the 50000 bytes of each sample.
    for (std::size_t size : {1u, 2u, 3u, 63u, 64u, 65u, 1000u, 7777u, 20000u}) {
        contents.files.push_back({"Data\\r" + std::to_string(size),
                                  Bytes(runs.begin() + static_cast<std::ptrdiff_t>(at),
                                        runs.begin() + static_cast<std::ptrdiff_t>(at + size)),
                                  size});
        contents.files.push_back({"Data\\More\\p" + std::to_string(size),
                                  Bytes(periodic.begin() + static_cast<std::ptrdiff_t>(at),
                                        periodic.begin() + static_cast<std::ptrdiff_t>(at + size)),
                                  size});
        at += size;
    }
    // An empty file between others takes no bytes of the stream, and the file after it must still
    // start at the right place.
    contents.files.push_back({"empty", {}, 1});
    contents.files.push_back({"last", {'x'}, 2});
    ExpectRoundTrip(contents, PackMode::kFast);
    ExpectRoundTrip(contents, PackMode::kBest);
}

TEST_F(VlpackRoundTripTest, TheParseUsesTheWholeRangeOfTheFormat) {
    for (PackMode mode : {PackMode::kFast, PackMode::kBest}) {
        // Data that repeats after 8192 bytes has its matches at exactly the farthest distance
        // allowed, where an off-by-one in the window would lose them.
        const Bytes periodic = SamplePeriodic(40000, 8192, 12);
        bool farthest = false;
        for (const pack::Item& item : pack::Parse(periodic.data(), 40000, mode, {}))
            farthest = farthest || (item.length > 0 && item.value == 8192);
        EXPECT_TRUE(farthest) << "a distance of exactly 8192";

        const Bytes runs = SampleRuns(40000, 13);
        bool overlapping = false, longest = false;
        for (const pack::Item& item : pack::Parse(runs.data(), 40000, mode, {})) {
            // A length of 0 marks a literal, whose value is not a distance, so the limits apply to
            // matches only.
            EXPECT_TRUE(item.length == 0 || (item.length >= 3 && item.length <= 64));
            EXPECT_TRUE(item.length == 0 || (item.value >= 1 && item.value <= 8192));
            // A distance below the length means that the match copies bytes it has itself just
            // produced: distance 1 and length 64 repeat one byte 64 times.
            overlapping = overlapping || (item.length > 0 && item.value < item.length);
            longest = longest || item.length == 64;
        }
        EXPECT_TRUE(overlapping);
        EXPECT_TRUE(longest);
    }
}

TEST_F(VlpackRoundTripTest, EmptyFilesAndPackagesWithoutFiles) {
    PackageContents allEmpty;
    allEmpty.files = {{"a", {}, 0}, {"b", {}, 0}};
    const std::vector<std::uint8_t> empty = pack::WritePackage(allEmpty, PackMode::kBest);
    // Header, two entries, and a stream of T = 0 and three empty tables (128 bits).
    EXPECT_EQ(empty.size(), 16u + 2 * 21 + 16);
    ExpectRoundTrip(allEmpty, PackMode::kBest);

    PackageContents work;
    work.folders = {"Work"};
    const std::vector<std::uint8_t> package = pack::WritePackage(work, PackMode::kBest);
    // Little-endian fields: the total size 0x18 = 24, the checksum, one folder, no files, then the
    // name's length 4 and its letters. Without files no stream follows, not even an empty one.
    const std::vector<std::uint8_t> package103 = {0x18, 0, 0, 0, 0x02, 0x8F, 0xFE, 0xC5,
                                                  1,    0, 0, 0, 0,    0,    0,    0,
                                                  4,    0, 0, 0, 'W',  'o',  'r',  'k'};
    EXPECT_EQ(package, package103);
}

TEST_F(VlpackRoundTripTest, TheSameInputsGiveTheSameBytesAndZeroPadding) {
    PackageContents contents = OneFile(SampleText(30000, 17));
    contents.files.push_back({"more.bin", SampleExecutable(20000), 5});
    const std::vector<std::uint8_t> first = pack::WritePackage(contents, PackMode::kBest);
    EXPECT_EQ(pack::WritePackage(contents, PackMode::kBest), first);

    // The files are packed as one stream in their order, so parsing the joined bytes must give the
    // package's own items.
    Bytes joined = contents.files[0].contents;
    joined.insert(joined.end(), contents.files[1].contents.begin(),
                  contents.files[1].contents.end());
    const std::vector<pack::Item> items =
        pack::Parse(joined.data(), static_cast<std::int64_t>(joined.size()), PackMode::kBest, {});
    const pack::ItemCounts counts = pack::CountItems(items);
    const std::int64_t bits = pack::StreamBits(counts, pack::MakeCodes(counts));
    const std::vector<std::uint8_t> stream =
        pack::WriteStream(items, static_cast<std::uint32_t>(joined.size()));
    // The bit count is rounded up to whole bytes: 17 bits take 3 bytes.
    ASSERT_EQ(static_cast<std::int64_t>(stream.size()), (bits + 7) / 8);
    // Bits fill a byte from its low end. With 17 bits one is used in the last byte, and shifting
    // it out must leave 0; a remainder of 0 means the last byte is full and has no padding.
    const int used = static_cast<int>(bits % 8);
    EXPECT_EQ(used == 0 ? 0 : stream.back() >> used, 0);  // unused bits are zero
    // The stream is the last part of the package, so it is compared backwards from the end,
    // whatever the header's length.
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(),
                           first.end() - static_cast<std::ptrdiff_t>(stream.size())));
}

// vlpack verify's reader names what is wrong with a package that passes the checksum.
TEST_F(VlpackRoundTripTest, TheReaderNamesEachFault) {
    PackageContents contents = OneFile(SampleText(5000, 31));
    contents.files[0].name = "a.txt";
    const std::vector<std::uint8_t> good = pack::WritePackage(contents, PackMode::kBest);
    // Applies a change to a copy of the good package, then makes size and checksum fit again and
    // returns the problems, one per line. The size is taken after the change, which may have
    // shortened the bytes; the checksum covers everything from byte 8 on, so neither of the two
    // fields is part of it.
    auto forged = [&good](const std::function<void(std::vector<std::uint8_t>&)>& change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        StoreLe32(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        StoreLe32(bytes.data() + 4,
                  Crc32::compute(bytes.data() + 8, static_cast<std::int32_t>(bytes.size()) - 8));
        const pack::DecodedPackage decoded = pack::ReadPackageBytes(bytes, true);
        std::string all;
        for (const std::string& p : decoded.problems)
            all += p + "\n";
        return all;
    };
    const std::size_t entry = 16;  // the one file entry: size, checksum, time, name
    // The control: with no change there is no problem, so what the later calls report comes from
    // their edits.
    EXPECT_EQ(forged([](std::vector<std::uint8_t>&) {}), "");
    EXPECT_NE(forged([&](std::vector<std::uint8_t>& b) {
                  // The entry's checksum follows its 4-byte size, so this spoils the file's own
                  // checksum while the package's is right.
                  b[entry + 4] ^= 1;
              }).find("file 'a.txt': checksum"),
              std::string::npos);
    EXPECT_NE(forged([](std::vector<std::uint8_t>& b) {
                  b.resize(b.size() - 40);
              }).find("ends early or is malformed"),
              std::string::npos);
    // 5000 is 0x1388, so adding or taking 1 at the low byte gives 5001 or 4999 without a carry.
    const std::string longer = forged([&](std::vector<std::uint8_t>& b) { b[entry] += 1; });
    EXPECT_NE(longer.find("the stream holds 5000 bytes, the files 5001"), std::string::npos)
        << longer;
    EXPECT_NE(longer.find("5000 of its 5001 bytes decoded"), std::string::npos) << longer;
    const std::string shorter = forged([&](std::vector<std::uint8_t>& b) { b[entry] -= 1; });
    EXPECT_NE(shorter.find("the stream holds 5000 bytes, the files 4999"), std::string::npos)
        << shorter;
}

// The tool judges a package's names by the setup's rule, so that what it calls intact the setup
// accepts: a forged package (its checksum right) is damaged for verify and list alike, and each
// refused name is told with its entry. A negative folder count is damage as well.
TEST_F(VlpackRoundTripTest, TheReaderCallsAPackageWithARefusedNameOrCountDamaged) {
    for (const BadName& bad : BadPackageNames()) {
        SCOPED_TRACE(bad.name);
        PackageContents asFolder;
        // The refused name comes second, after a good one, so the entry number in the message is
        // tested too; it counts from 1.
        asFolder.folders = {"Skins", bad.name};
        PackageContents asFile = OneFile(SampleText(100, 7));
        asFile.files.push_back({bad.name, SampleText(10, 8), 0x01C0FFEE12345678ull});
        for (const PackageContents* contents : {&asFolder, &asFile}) {
            const std::vector<std::uint8_t> bytes = pack::WritePackage(*contents, PackMode::kFast);
            // Names are judged from the header, so the one problem must appear whether or not the
            // stream is decoded.
            for (bool decode : {true, false}) {
                const pack::DecodedPackage decoded = pack::ReadPackageBytes(bytes, decode);
                ASSERT_EQ(decoded.problems.size(), 1u);
                const std::string& problem = decoded.problems[0];
                // Searching backwards from position 0 can match only at the start, so this tests a
                // prefix.
                EXPECT_EQ(problem.rfind(contents == &asFolder ? "header: folder entry 2 '"
                                                              : "header: file entry 2 '",
                                        0),
                          0u)
                    << problem;
                EXPECT_NE(problem.find("': " + pack::NameProblem(bad.name)), std::string::npos)
                    << problem;
            }
        }
    }
    PackageContents good;
    good.folders = {"Skins"};
    std::vector<std::uint8_t> negative = pack::WritePackage(good, PackMode::kFast);
    // Read as a signed 32-bit number, all ones is -1. The length does not change, so only the
    // checksum needs storing again.
    StoreLe32(negative.data() + kFolderCountOffset, 0xFFFFFFFFu);
    StoreLe32(negative.data() + 4,
              Crc32::compute(negative.data() + 8, static_cast<std::int32_t>(negative.size()) - 8));
    EXPECT_EQ(pack::ReadPackageBytes(negative, true).problems,
              std::vector<std::string>{"header: negative folder count -1"});
}

TEST_F(VlpackRoundTripTest, TheDefaultModePacksTighterThanTheFastOne) {
    const PackageContents text = OneFile(SampleText(100000, 23));
    // Both packages have the same header and entry, so any difference in size comes from the
    // stream.
    EXPECT_LT(pack::WritePackage(text, PackMode::kBest).size(),
              pack::WritePackage(text, PackMode::kFast).size());
}

// The decode tells its progress once per mebibyte, in order, over the files' bytes as a whole
// (two files, so that a share counted per file would show), and decodes the same bytes as
// without it.
TEST_F(VlpackRoundTripTest, TheDecodeTellsItsProgressInOrder) {
    PackageContents contents;
    contents.files.push_back({"a.bin", SampleRuns(2500000, 31), 0});
    contents.files.push_back({"b.bin", SampleRuns(1700000, 32), 0});
    const std::vector<std::uint8_t> package = pack::WritePackage(contents, PackMode::kFast);
    std::vector<double> shares;
    const pack::DecodedPackage decoded =
        pack::ReadPackageBytes(package, true, [&shares](double share) { shares.push_back(share); });
    ASSERT_TRUE(decoded.problems.empty()) << decoded.problems.front();
    EXPECT_TRUE(decoded.files[1].contents == contents.files[1].contents);
    const double mebibyte = 1 << 20, total = 4200000;
    // The 4200000 bytes hold four whole mebibytes, 4194304, and the rest brings no further call,
    // so the last share is about 0.9986 and not 1. Counted per file there would be three calls,
    // two and one.
    ASSERT_EQ(shares.size(), 4u);
    for (std::size_t i = 0; i < shares.size(); ++i)
        EXPECT_DOUBLE_EQ(shares[i], static_cast<double>(i + 1) * mebibyte / total) << i;
}

}  // namespace
}  // namespace vl::testing
