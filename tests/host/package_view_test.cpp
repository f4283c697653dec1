/*
 * Tests the path of a package from a resource or byte buffer into a view, then through the summary
 * and the header reader, which walks the same bytes entry by entry. A view whose data stays null
 * has refused its package, so the tests look at that pointer before they go on. Loading, comparing
 * the checksum and summarizing are separate steps: bytes with a wrong checksum still load. For
 * packages from resources, the fake's count of outstanding loads shows whether each load was given
 * back.
 */
#include <cstdint>
#include <string>

#include "package/header_reader.h"
#include "package/package_view.h"
#include "package_test_support.h"
#include "support/fake_test.h"

namespace vl::testing {
namespace {

using PackageViewTest = FakeTest;

// Package 103 of the catalogue: one folder "Work", no files, no stream.
const std::string kPackage103(
    "\x18\x00\x00\x00"  // total length 24
    "\x02\x8F\xFE\xC5"  // checksum 0xC5FE8F02 of the last 16 bytes
    "\x01\x00\x00\x00"  // one folder
    "\x00\x00\x00\x00"  // no files
    "\x04\x00\x00\x00"  // name length 4
    "Work",
    24);

TEST_F(PackageViewTest, LoadsAndMeasuresTheFolderOnlyPackage) {
    fake.resources.add(kPackageResourceType, 103, kPackage103);
    {
        PackageView view;
        view.load(103);
        ASSERT_NE(view.data, nullptr);
        EXPECT_EQ(view.size, 24);
        EXPECT_EQ(view.checksumMatches(), 1);
        PackageSummary summary;
        view.summarize(summary, 32768);
        // The folder adds nothing to the sums, and its four-letter name does not count towards the
        // longest name.
        EXPECT_EQ(summary.contentBytes, 0);
        EXPECT_EQ(summary.clusterBytes, 0);
        EXPECT_EQ(summary.clusterSize, 32768);
        EXPECT_EQ(summary.longestName, 0);
        view.release();
        EXPECT_EQ(view.data, nullptr);
        EXPECT_EQ(fake.resources.outstandingLoads(), 0);
        view.release();  // a view without data needs no release
    }
    // Checked again after the view has gone out of scope: its end must not upset the balance that
    // release() already restored. The single load shows that measuring did not fetch the resource
    // again.
    EXPECT_EQ(fake.resources.outstandingLoads(), 0);
    EXPECT_EQ(fake.resources.loads(), 1);
}

TEST_F(PackageViewTest, TheLowSixteenBitsNameTheResource) {
    fake.resources.add(kPackageResourceType, 103, kPackage103);
    PackageView view;
    // 0x10000 + 103 is 65639; the bits above the low sixteen are dropped, so the lookup must ask
    // for 103.
    view.load(0x10000 + 103);
    EXPECT_NE(view.data, nullptr);
    EXPECT_EQ(fake.resources.lookups.back(), 103);
}

TEST_F(PackageViewTest, TheSmallestPackageIsItsHeader) {
    fake.resources.add(kPackageResourceType, 100, PackageBytes({}, {}));
    PackageView view;
    view.load(100);
    ASSERT_NE(view.data, nullptr);
    // Four 32-bit fields: total length, checksum, folder count and file count.
    EXPECT_EQ(view.size, 16);
    EXPECT_EQ(view.checksumMatches(), 1);
}

TEST_F(PackageViewTest, RefusesWhatIsMissingShortOrMislabelled) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no resource at all
        const char* fault;  // a failing platform call, or null
    };
    std::string longer = kPackage103;
    // The length is little-endian, so changing byte 0 turns 24 into 25 while the data keeps its 24
    // bytes. The stored length must equal the real size, not just fit within it.
    longer[0] = 25;
    std::string shorter = kPackage103;
    shorter[0] = 23;
    // Four length bytes and eleven more make 15, which agrees with the stored length. Only the
    // minimum of 16 bytes for a header can refuse this one.
    const std::string fifteen(
        "\x0F\x00\x00\x00"
        "0123456789A",
        15);
    const Case cases[] = {
        {"no resource", "", nullptr},
        {"stored length one more than the size", longer, nullptr},
        {"stored length one less than the size", shorter, nullptr},
        {"15 bytes that call themselves 15", fifteen, nullptr},
        {"resource not found", kPackage103, "findResource"},
        {"resource not loaded", kPackage103, "loadResource"},
        {"resource not locked", kPackage103, "lockResource"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fake outlives each case, so the resource and the faults of the case before are
        // cleared first; otherwise "no resource" could find a leftover.
        fake.resources.remove(kPackageResourceType, 103);
        if (!c.bytes.empty()) fake.resources.add(kPackageResourceType, 103, c.bytes);
        fake.faults.clear();
        if (c.fault != nullptr) fake.faults.failNth(c.fault, 1, os::kErrorFileNotFound);
        PackageView view;
        view.load(103);
        EXPECT_EQ(view.data, nullptr);
        // Matters most for the lock failure, where the load has already succeeded and must still
        // be given back.
        EXPECT_EQ(fake.resources.outstandingLoads(), 0);
    }
}

TEST_F(PackageViewTest, TheChecksumCoversEveryByteFromOffsetFour) {
    const std::string package = PackageBytes({"Data"}, {{3, 0x12345678, 42, "a.txt"}}, "xyz");
    // Starts behind the length, since a changed length would already keep the package from
    // loading. Offsets 4 to 7 are the stored checksum itself and the bytes from 8 on are what it
    // is computed over, so a single flipped bit in either part must break the match.
    for (std::size_t at = 4; at < package.size(); ++at) {
        SCOPED_TRACE(at);
        std::string changed = package;
        changed[at] = static_cast<char>(changed[at] ^ 0x10);
        PackageView view;
        view.loadBytes(changed.data(), static_cast<std::int32_t>(changed.size()));
        ASSERT_NE(view.data, nullptr);
        EXPECT_EQ(view.checksumMatches(), 0);
    }
}

TEST_F(PackageViewTest, SummaryRoundsEachFileToWholeClustersAndIgnoresFolders) {
    const std::string package = PackageBytes(
        {"A folder of twenty-six b\\x"},
        {{0, 0, 0, "zero"}, {1, 0, 0, "one"}, {32768, 0, 0, "twelve bytes"}, {32769, 0, 0, "big"}});
    PackageView view;
    view.loadBytes(package.data(), static_cast<std::int32_t>(package.size()));
    ASSERT_NE(view.data, nullptr);
    PackageSummary summary;
    view.summarize(summary, 32768);
    EXPECT_EQ(summary.contentBytes, 0 + 1 + 32768 + 32769);
    // An empty file takes no cluster, 1 byte takes a whole one, 32768 bytes fill one exactly and
    // 32769 need two.
    EXPECT_EQ(summary.clusterBytes, 0 + 32768 + 32768 + 65536);
    // "twelve bytes" has 12 characters; the folder's name has 26 and would win if folders counted.
    EXPECT_EQ(summary.longestName, 12);
}

TEST_F(PackageViewTest, SummaryStopsWhereTheHeaderIsCutShort) {
    // The header claims three files; the second one's name runs past the end.
    std::string package = PackageBytes({}, {{10, 0, 0, "first"}, {20, 0, 0, "second"}});
    package.resize(package.size() - 2);
    package[12] = 3;
    // The length is rewritten to the shortened size so that the view accepts the package and the
    // cut is met only by the summary. The checksum no longer fits, which loading does not mind.
    std::string length;
    PutLe32(length, static_cast<std::uint32_t>(package.size()));
    package.replace(0, 4, length);
    PackageView view;
    view.loadBytes(package.data(), static_cast<std::int32_t>(package.size()));
    ASSERT_NE(view.data, nullptr);
    PackageSummary summary;
    view.summarize(summary, 32768);
    // The second file's size field is still whole, but its 20 bytes are not added because its name
    // is incomplete. What was summed before the break stays.
    EXPECT_EQ(summary.contentBytes, 10);
    EXPECT_EQ(summary.longestName, 5);
}

TEST_F(PackageViewTest, HeaderReaderCopiesWhatThereIsAndFails) {
    const std::string package = PackageBytes({}, {});
    HeaderReader reader(package.data(), static_cast<std::int32_t>(package.size()));
    // Starting from -1 shows that the zeros below were really read. The reader begins behind the
    // length and checksum, so these two counts are all that a 16-byte package has to give.
    std::int32_t counts[2] = {-1, -1};
    EXPECT_EQ(reader.read(counts, 0), 1);
    EXPECT_EQ(reader.read(counts, 8), 1);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 0);
    char byte = 'x';
    // Reading at the end fails and leaves the target untouched, unlike the earlier read of zero
    // bytes, which succeeds.
    EXPECT_EQ(reader.read(&byte, 1), 0);
    EXPECT_EQ(reader.failed, 1);
    EXPECT_EQ(byte, 'x');

    HeaderReader partial(package.data(), static_cast<std::int32_t>(package.size()));
    char bytes[12] = {};
    EXPECT_EQ(partial.read(bytes, 12), 0);  // eight bytes were there, and were copied
    EXPECT_EQ(partial.cursor, partial.end);
    EXPECT_EQ(partial.failed, 1);

    // A negative length is refused even though eight bytes are still there to read.
    HeaderReader negative(package.data(), static_cast<std::int32_t>(package.size()));
    EXPECT_EQ(negative.read(bytes, -1), 0);
    EXPECT_EQ(negative.failed, 1);
}

TEST_F(PackageViewTest, HeaderEntriesTakeNamesOfUpTo259Bytes) {
    const std::string name259(259, 'n');
    const std::string package = PackageBytes({name259}, {{5, 7, 9, name259}});
    HeaderReader reader(package.data(), static_cast<std::int32_t>(package.size()));
    std::int32_t folders = 0, files = 0;
    ASSERT_EQ(ReadPackageCounts(reader, folders, files), 1);
    FolderEntry folder;
    ASSERT_EQ(ReadFolderEntry(reader, folder), 1);
    // Comparing through std::string relies on the reader ending the name with a zero byte, which
    // the package itself does not store.
    EXPECT_EQ(std::string(folder.name), name259);
    FileEntry file;
    ASSERT_EQ(ReadFileEntry(reader, file), 1);
    EXPECT_EQ(file.size, 5u);
    EXPECT_EQ(file.checksum, 7u);
    EXPECT_EQ(file.fileTime, 9u);
    EXPECT_EQ(std::string(file.name), name259);

    // One byte over the limit: the entry is refused although all 260 bytes of the name are
    // present.
    const std::string tooLong = PackageBytes({std::string(260, 'n')}, {});
    HeaderReader second(tooLong.data(), static_cast<std::int32_t>(tooLong.size()));
    ASSERT_EQ(ReadPackageCounts(second, folders, files), 1);
    EXPECT_EQ(ReadFolderEntry(second, folder), 0);

    // The name claims 4 bytes and 3 remain. The reader goes by the size it is given, so the stored
    // length can stay as it was.
    std::string cut = PackageBytes({}, {{1, 0, 0, "name"}});
    cut.resize(cut.size() - 1);
    HeaderReader third(cut.data(), static_cast<std::int32_t>(cut.size()));
    ASSERT_EQ(ReadPackageCounts(third, folders, files), 1);
    EXPECT_EQ(ReadFileEntry(third, file), 0);
    EXPECT_EQ(third.failed, 1);

    // Bytes 12 to 15 hold the file count; all ones read as -1, and the counts are refused before
    // any entry is read.
    std::string negative = PackageBytes({}, {});
    negative[12] = '\xFF';
    negative[13] = negative[14] = negative[15] = '\xFF';
    HeaderReader fourth(negative.data(), static_cast<std::int32_t>(negative.size()));
    EXPECT_EQ(ReadPackageCounts(fourth, folders, files), 0);
}

TEST_F(PackageViewTest, MisuseIsAnInternalError) {
    expectInternalError(520, [] {
        PackageView view;
        const std::string bytes = PackageBytes({}, {});
        // The data pointer is set by hand, with no resource load behind it that release() could
        // give back.
        view.data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        view.size = 16;
        view.release();
    });
    ResetInternalErrorForTesting();
    expectInternalError(521, [] {
        PackageView view;
        // A view without data may be released, but asking it for a checksum is an error.
        view.checksumMatches();
    });
}

}  // namespace
}  // namespace vl::testing
