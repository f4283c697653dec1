// One package into folders and files under the target folder, or into memory: the order of
// folders, files, times and log entries, the copy texts, every failure of a target file, the
// corrupt packages, the user's Cancel, and the sinks' own checks.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "install/extract_package.h"
#include "install/file_sink.h"
#include "install/memory_sink.h"
#include "install_test_packages.h"
#include "package_name_cases.h"
#include "package_test_support.h"
#include "runtime/memory.h"
#include "ui/installing_dialog.h"

namespace vl::testing {
namespace {

// The three times differ from one another in both their high and low 32-bit halves, so a file that
// gets another file's time, or one half of it, does not compare equal.
constexpr os::FileTime kTimeA = 0x01C1FB2A5C6E8000ull;
constexpr os::FileTime kTimeB = 0x01C20A7B11223344ull;
constexpr os::FileTime kTimeC = 0x01BF3E0000000001ull;

LoggedEntry LoggedFile(const std::string& path) {
    return {UninstallLog::kFile, path};
}
// The log holds a folder without a closing backslash, while a Disk snapshot uses the backslash to
// tell folders from files. The same folder is therefore spelled "C:\T\Skins" here and
// "C:\T\Skins\" among the expected disk contents.
LoggedEntry LoggedFolder(const std::string& path) {
    return {UninstallLog::kFolder, path};
}

// The target folder exists before any package is extracted, so it appears neither among the
// expected log entries nor in the expected snapshots. A test that needs another target calls
// target() again and makes that folder itself.
class ExtractTest : public InstallTest {
  protected:
    ExtractTest() {
        target("C:\\T");
        fake.files.makeFolder("C:\\T");
    }
    std::vector<std::string> boxTexts() const { return fake.windows.messageTexts(); }
};

TEST_F(ExtractTest, FilesAreWrittenTimedAndLoggedAfterTheirFolders) {
    const std::string skin = Text(1000, 1), readme = Text(300, 2);
    // The nested folder is listed after its parent, and the files come after both. The expected
    // log below keeps exactly this order, which puts each folder ahead of what lies in it.
    serve({600,
           {"Skins", "Skins\\Dark"},
           {{"Skins\\Dark\\skin.ini", skin, kTimeA}, {"readme.txt", readme, kTimeB}}});
    // The sum of the two files, 1000 + 300, which is also what progressBytes must reach when both
    // are written.
    State().selectedContentBytes = 1300;
    State().writeFailed = 1;  // left over from an earlier extraction
    EXPECT_EQ(ExtractPackage(600), kExtractDone);

    const Disk expected = {{"C:\\T\\Skins\\", {}},
                           {"C:\\T\\Skins\\Dark\\", {}},
                           {"C:\\T\\Skins\\Dark\\skin.ini", FileOnDisk(skin, kTimeA)},
                           {"C:\\T\\readme.txt", FileOnDisk(readme, kTimeB)}};
    // Comparing the list of differences with an empty list, instead of comparing two snapshots for
    // equality, makes a failing test print which paths differ.
    EXPECT_EQ(Differences(expected, Snapshot(fake.files, "C:\\T")), std::vector<std::string>{});
    EXPECT_EQ(LogEntries(),
              (std::vector<LoggedEntry>{
                  LoggedFolder("C:\\T\\Skins"), LoggedFolder("C:\\T\\Skins\\Dark"),
                  LoggedFile("C:\\T\\Skins\\Dark\\skin.ini"), LoggedFile("C:\\T\\readme.txt")}));
    EXPECT_EQ(State().writeFailed, 0);
    EXPECT_EQ(State().progressBytes, 1300);
    EXPECT_GT(dialog->item(kProgressBar).progressUpdates, 0);  // the decode called the bar
    EXPECT_EQ(dialog->item(kCopyingText).text, "");
    EXPECT_EQ(dialog->item(kTargetText).text, "");
    EXPECT_TRUE(fake.windows.boxes.empty());
    // A successful extraction leaves the file table filled, with full target paths in package
    // order. The count is asserted first because the next line reads the second record.
    ASSERT_EQ(TheFileTable().count, 2);
    EXPECT_STREQ(TheFileTable().at(1).path, "C:\\T\\readme.txt");
    // Nothing may stay open or loaded after the call: each target file is closed and each loaded
    // package resource is given back.
    EXPECT_EQ(fake.files.openStreamCount(), 0);
    EXPECT_EQ(fake.resources.outstandingLoads(), 0);
}

// Both texts are empty again when the call returns, so they have to be read from inside the
// extraction. A callback in the message queue does this, as the queue is served while the file is
// being decoded.
TEST_F(ExtractTest, TheCopyTextsNameTheFileAndItsFolderWhileItIsWritten) {
    target("C:\\Target");
    fake.files.makeFolder("C:\\Target");
    // The file has to be long enough to be still in progress when the queue is served. The Cancel
    // cases below show that this happens after byte 257, well inside 600 bytes.
    serve({200, {"Sub"}, {{"Sub\\a.b", Text(600)}}});
    std::string copying, to;
    fake.windows.messages.push_back([&] {
        copying = dialog->item(kCopyingText).text;
        to = dialog->item(kTargetText).text;
    });
    EXPECT_EQ(ExtractPackage(200), kExtractDone);
    EXPECT_EQ(copying, "Copying a.b");
    // The second line names the folder the file goes to, including the package's own subfolder and
    // a closing backslash, but not the file.
    EXPECT_EQ(to, "to C:\\Target\\Sub\\");
    EXPECT_EQ(dialog->item(kCopyingText).text, "");
    EXPECT_EQ(dialog->item(kTargetText).text, "");
}

TEST_F(ExtractTest, AFolderTooLongForItsLineGivesWayInItsMiddle) {
    target("C:\\Target");
    fake.files.makeFolder("C:\\Target");
    serve({200, {"Sub"}, {{"Sub\\a.b", Text(600)}}});
    const std::string fitted = "to C:\\...\\Sub\\";
    // The control is made exactly as wide as the shortened text. That text has 14 characters and
    // the full "to C:\Target\Sub\" has 17, so the full one does not fit and the shortened one just
    // does.
    dialog->item(kTargetText).clientWidth =
        fake.windows.itemTextWidth(dialog, kTargetText, fitted.c_str(), fitted.size());
    std::string to;
    fake.windows.messages.push_back([&] { to = dialog->item(kTargetText).text; });
    EXPECT_EQ(ExtractPackage(200), kExtractDone);
    EXPECT_EQ(to, fitted);
}

// Three packages run one after the other into one log. "Skins" is listed by two of them and must
// give a single entry; "Work" is on the disk before the setup touches it and is logged
// nevertheless.
TEST_F(ExtractTest, FoldersAreLoggedOnceAndAnExistingFolderAllTheSame) {
    fake.files.makeFolder("C:\\T\\Work");
    serve({103, {"Work"}, {}});
    serve({600, {"Skins", "Skins\\Dark"}, {{"Skins\\Dark\\a", "1"}}});
    serve({601, {"Skins", "Skins\\Light"}, {{"Skins\\Light\\b", "2"}}});
    // The order of the ids is the order of the expected entries: the second "Skins" adds nothing,
    // so package 601 contributes just "Skins\Light" and its file.
    for (PackageId id : {103, 600, 601})
        EXPECT_EQ(ExtractPackage(id), kExtractDone) << id;
    EXPECT_EQ(LogEntries(),
              (std::vector<LoggedEntry>{
                  LoggedFolder("C:\\T\\Work"), LoggedFolder("C:\\T\\Skins"),
                  LoggedFolder("C:\\T\\Skins\\Dark"), LoggedFile("C:\\T\\Skins\\Dark\\a"),
                  LoggedFolder("C:\\T\\Skins\\Light"), LoggedFile("C:\\T\\Skins\\Light\\b")}));
    EXPECT_EQ(fake.faults.callCount("openStream"), 2);  // the folders-only package decodes nothing
}

TEST_F(ExtractTest, WithoutLoggingFilesAreWrittenAndTimedButOnlyFoldersLogged) {
    serve({1000, {"Tools"}, {{"_vlunins.exe", Text(50), kTimeC}}});
    // The switch affects file entries alone. The file is still written and timed, and the folder
    // of the same package still gets its entry.
    State().logExtractedFiles = 0;
    EXPECT_EQ(ExtractPackage(1000), kExtractDone);
    EXPECT_EQ(fake.files.readFile("C:\\T\\_vlunins.exe"), Text(50));
    EXPECT_EQ(fake.files.times("C:\\T\\_vlunins.exe")->lastWrite, kTimeC);
    EXPECT_EQ(LogEntries(), std::vector<LoggedEntry>{LoggedFolder("C:\\T\\Tools")});
}

// An empty file receives no byte of its own: it is made as soon as the file before it is
// complete, and the byte after it belongs to the next file.
TEST_F(ExtractTest, EmptyFilesAreMadeTimedAndLoggedAndTakeNoByteOfTheNext) {
    // Empty files stand at the start, between two files with contents, and at the end. They cover
    // a file finished before the first byte, one finished between two bytes, and one finished
    // after the last.
    serve({200,
           {},
           {{"a.txt", "", kTimeA},
            {"b.txt", "hello", kTimeB},
            {"c.txt", "", kTimeC},
            {"d.txt", "abc", kTimeA},
            {"e.txt", "", kTimeB}}});
    serve({201, {}, {{"x.txt", "", kTimeA}, {"y.txt", "", kTimeB}}});  // a stream of no bytes
    EXPECT_EQ(ExtractPackage(200), kExtractDone);
    EXPECT_EQ(ExtractPackage(201), kExtractDone);
    const Disk expected = {
        {"C:\\T\\a.txt", FileOnDisk("", kTimeA)}, {"C:\\T\\b.txt", FileOnDisk("hello", kTimeB)},
        {"C:\\T\\c.txt", FileOnDisk("", kTimeC)}, {"C:\\T\\d.txt", FileOnDisk("abc", kTimeA)},
        {"C:\\T\\e.txt", FileOnDisk("", kTimeB)}, {"C:\\T\\x.txt", FileOnDisk("", kTimeA)},
        {"C:\\T\\y.txt", FileOnDisk("", kTimeB)}};
    const Disk actual = Snapshot(fake.files, "C:\\T");
    EXPECT_EQ(Differences(expected, actual), std::vector<std::string>{});
    // Both packages append to the same log, so the seven entries follow the order of the two calls
    // and, within each, the order of the package.
    std::vector<LoggedEntry> logged;
    for (const char* name : {"a", "b", "c", "d", "e", "x", "y"})
        logged.push_back(LoggedFile(std::string("C:\\T\\") + name + ".txt"));
    EXPECT_EQ(LogEntries(), logged);
    EXPECT_TRUE(fake.windows.boxes.empty());
}

// A package of three files in which the second one meets a failure.
struct TargetFileFailure {
    const char* name;
    // Runs after the package is built and before it is served, so a case can change the package's
    // bytes as well as prepare the disk or plan a fault.
    std::function<void(os::fake::FakePlatform&, std::string& package)> arrange;
    bool message;                        // "Failed to write C:\T\Data\b.bin"
    // Without a value, b.bin must not be on the disk at all.
    std::optional<std::string> bOnDisk;  // what b.bin holds afterwards
    // Timing and logging are separate expectations because they fail separately: a file may be
    // timed but not logged, or logged but not timed.
    bool bTimed;
    bool bLogged;
};

// GoogleTest finds this function by its name and prints the case's name with it; otherwise it
// would show the raw bytes of the structure.
void PrintTo(const TargetFileFailure& c, std::ostream* out) {
    *out << c.name;
}

// The sizes fix the numbers used in the cases. a.bin takes bytes 1 to 40 of the stream, so byte n
// of b.bin is byte 40 + n, and c.bin starts at byte 341.
const std::string kA = Text(40, 1), kB = Text(300, 2), kC = Text(20, 3);

class TargetFileFailureTest : public ExtractTest,
                              public ::testing::WithParamInterface<TargetFileFailure> {};

// One body serves all the cases: the same result and flag, a.bin complete with its time and entry,
// and no c.bin. The cases differ in the message and in what becomes of b.bin.
TEST_P(TargetFileFailureTest, IsReportedOnceWithItsPathAndTheFilesBeforeItStay) {
    const TargetFileFailure& c = GetParam();
    std::string package = WriteTestPackage(
        {200,
         {"Data"},
         {{"Data\\a.bin", kA, kTimeA}, {"Data\\b.bin", kB, kTimeB}, {"Data\\c.bin", kC}}});
    c.arrange(fake, package);
    // Served after arrange, so that changes a case made to the bytes are in the package that is
    // extracted.
    serveBytes(200, package);

    // A checksum that differs and a Cancel give the same result as a failed write, so the result
    // alone does not tell the caller which of them happened.
    EXPECT_EQ(ExtractPackage(200), kExtractWriteFailed);
    EXPECT_EQ(State().writeFailed, 1);
    if (c.message) {
        // An assertion that ends the test here, because the next line reads the first box and
        // would go past the end of an empty list.
        ASSERT_EQ(fake.windows.boxes.size(), 1u);
        const os::fake::MessageBoxRecord& box = fake.windows.boxes[0];
        EXPECT_EQ(box.text, "Failed to write C:\\T\\Data\\b.bin");
        // The box belongs to the installing dialog, not to the desktop or another window.
        EXPECT_EQ(box.owner, dialog->handle());
        EXPECT_EQ(box.title, "Velmora 2.21 Install");
        EXPECT_EQ(box.flags, os::kMbOk);
    } else {
        EXPECT_TRUE(fake.windows.boxes.empty());
    }
    Disk expected = {{"C:\\T\\Data\\", {}}, {"C:\\T\\Data\\a.bin", FileOnDisk(kA, kTimeA)}};
    // An untimed b.bin is described without a time, so the bytes are still compared when the time
    // was never set.
    if (c.bOnDisk)
        expected["C:\\T\\Data\\b.bin"] =
            FileOnDisk(*c.bOnDisk, c.bTimed ? std::optional<os::FileTime>(kTimeB) : std::nullopt);
    const Disk actual = Snapshot(fake.files, "C:\\T");
    EXPECT_EQ(Differences(expected, actual), std::vector<std::string>{});  // c.bin never opened
    std::vector<LoggedEntry> logged = {LoggedFolder("C:\\T\\Data"),
                                       LoggedFile("C:\\T\\Data\\a.bin")};
    if (c.bLogged) logged.push_back(LoggedFile("C:\\T\\Data\\b.bin"));
    EXPECT_EQ(LogEntries(), logged);
    EXPECT_EQ(fake.files.openStreamCount(), 0);
    EXPECT_EQ(TheFileTable().count, 3);  // only results 1 and 3 empty the table
}

INSTANTIATE_TEST_SUITE_P(
    ExtractTest, TargetFileFailureTest,
    ::testing::Values(
        // Write 140 is b's 100th byte: b keeps the 99 before it.
        TargetFileFailure{"WriteInTheMiddle",
                          [](os::fake::FakePlatform& f, std::string&) {
                              f.faults.failNth("putByte", 140, os::kErrorWriteFault);
                          },
                          true, kB.substr(0, 99), false, false},
        TargetFileFailure{"ReadOnlyTarget",
                          [](os::fake::FakePlatform& f, std::string&) {
                              // The file is there before the extraction and cannot be opened for
                              // writing. Its three old bytes must survive, and it gets neither a
                              // time nor an entry.
                              f.files.writeFile("C:\\T\\Data\\b.bin", "old");
                              f.files.setReadOnly("C:\\T\\Data\\b.bin", true);
                          },
                          true, "old", false, false},
        TargetFileFailure{"TimeNotSet",
                          [](os::fake::FakePlatform& f, std::string&) {
                              // The first call is a.bin's and the second b.bin's. The file is
                              // complete and is logged although its time could not be set, so this
                              // failure does not skip the log entry.
                              f.faults.failNth("setFileTimes", 2, os::kErrorAccessDenied);
                          },
                          true, kB, false, true},
        // Entries 1 and 2 of the log are the folder and a.bin.
        TargetFileFailure{"LogEntryNotAdded",
                          [](os::fake::FakePlatform& f, std::string&) {
                              f.faults.failNth("allocate@1470", 3, os::kErrorNotEnoughMemory);
                          },
                          true, kB, true, false},
        TargetFileFailure{"ChecksumMismatch",
                          [](os::fake::FakePlatform&, std::string& package) {
                              // The checksum lies four bytes into a file's entry, behind the size.
                              // Just the recorded value changes, not the data, so b.bin is written
                              // whole, timed and logged, and the mismatch shows in the message and
                              // the result.
                              const std::size_t at = FileEntryOffset(package, 1) + 4;
                              StoreLe32(package.data() + at, LoadLe32(package.data() + at) ^ 1);
                              Reseal(package);
                          },
                          true, kB, true, true},
        // The buffered library writes the file's last bytes when it closes it.
        TargetFileFailure{"CloseLosesTheEnd",
                          [](os::fake::FakePlatform& f, std::string&) {
                              // The second close is b.bin's. A close that fails counts as a failed
                              // write: the file gets neither its time nor a log entry.
                              f.faults.failNth("closeStream", 2, os::kErrorWriteFault);
                          },
                          true, kB, false, false},
        // The decode stops after byte 257, b's 217th; b is finished like any other and its
        // checksum differs, without a message.
        TargetFileFailure{"CancelInTheMiddle",
                          [](os::fake::FakePlatform& f, std::string&) { QueueCancel(f); }, false,
                          kB.substr(0, 217), true, true}),
    [](const ::testing::TestParamInfo<TargetFileFailure>& info) { return info.param.name; });

// The same stopping point is reached in two ways, and the results must differ: kExtractWriteFailed
// when the user cancelled, kExtractCorrupt when the data ran out. Neither shows a message.
TEST_F(ExtractTest, ACancelBetweenTwoFilesIsACancelAndADataEndThereIsCorrupt) {
    // The decode stops after byte 257, the last byte of a.bin.
    const TestPackage package{200, {}, {{"a.bin", Text(257), kTimeA}, {"b.bin", Text(100, 2)}}};
    serve(package);
    QueueCancel(fake);
    EXPECT_EQ(ExtractPackage(200), kExtractWriteFailed);
    EXPECT_TRUE(fake.windows.boxes.empty());
    EXPECT_EQ(fake.files.readFile("C:\\T\\a.bin"), Text(257));
    // The stop falls exactly on a file boundary, so a.bin is finished in full and b.bin is not
    // opened, not even as an empty file.
    EXPECT_FALSE(fake.files.exists("C:\\T\\b.bin"));
    EXPECT_EQ(LogEntries(), std::vector<LoggedEntry>{LoggedFile("C:\\T\\a.bin")});

    // The same stop without a Cancel: a stream that ends there, under a header that lists b.bin.
    State().cancelRequested = 0;
    // a.bin was logged by the first extraction; the emptied log shows that the second one logs it
    // on its own.
    TheUninstallLog().clear();
    const std::string whole = WriteTestPackage(package);
    const std::string first = WriteTestPackage({200, {}, {package.files[0]}});
    // The header of the package with two files is joined to the compressed stream of a package
    // that holds a.bin alone. The stream is well formed but ends 100 bytes before the total the
    // header promises.
    std::string cut = whole.substr(0, StreamOffset(whole)) + first.substr(StreamOffset(first));
    // The first four bytes of a package hold its whole length, which the splice has changed.
    StoreLe32(cut.data(), static_cast<std::uint32_t>(cut.size()));
    Reseal(cut);
    serveBytes(201, cut);
    EXPECT_EQ(ExtractPackage(201), kExtractCorrupt);
    EXPECT_TRUE(fake.windows.boxes.empty());
    EXPECT_EQ(TheFileTable().count, 0);
    // The file that was complete before the data ended stays on the disk and in the log, although
    // the package is reported corrupt and the table is emptied.
    EXPECT_EQ(LogEntries(), std::vector<LoggedEntry>{LoggedFile("C:\\T\\a.bin")});
}

TEST_F(ExtractTest, DamagedPackagesAreCorruptAndEmptyTheFileTable) {
    const std::string good = WriteTestPackage({300, {"F"}, {{"F\\x", Text(30)}}});
    // Changes one 32-bit field of a good package and reseals it, so that the field is the one
    // thing wrong with it.
    auto patched = [&](std::size_t at, std::uint32_t value) {
        std::string p = good;
        StoreLe32(p.data() + at, value);
        Reseal(p);
        return p;
    };
    // Keeps the first n bytes and stores n as the length. The recorded length then agrees with the
    // real one, and the reader has to notice by itself that an entry runs past the end. n must be
    // at least 4 to hold that length.
    auto cutAfter = [&](std::size_t n) {
        std::string p = good.substr(0, n);
        StoreLe32(p.data(), static_cast<std::uint32_t>(n));
        Reseal(p);
        return p;
    };
    // The patches below count from here: the size is at 0, the checksum at 4 and the length of the
    // name at 16. A cut after 10 bytes therefore keeps the size and checksum but loses the name's
    // length.
    const std::size_t file = FileEntryOffset(good, 0);
    const struct {
        const char* name;
        std::optional<std::string> bytes;  // none: the package is missing
    } cases[] = {
        {"missing", std::nullopt},
        {"cut inside the counts", cutAfter(14)},
        {"cut inside a folder name", cutAfter(kFirstEntryOffset + 4)},
        {"cut inside a file entry", cutAfter(file + 10)},
        {"negative folder count", patched(kFolderCountOffset, 0xFFFFFFFFu)},
        {"negative file count", patched(kFileCountOffset, 0xFFFFFFFFu)},
        {"folder name of 260", patched(kFirstEntryOffset, 260)},
        {"file name of 260", patched(file + 16, 260)},
        {"file size beyond 2^31 - 1", patched(file, 0x80000000u)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the package of the case before, so that a case without bytes really finds none.
        fake.resources.remove(kPackageResourceType, 300);
        if (c.bytes) serveBytes(300, *c.bytes);
        // The table starts with four records in each case; otherwise a count of 0 afterwards would
        // prove nothing.
        TheFileTable().resize(4);
        EXPECT_EQ(ExtractPackage(300), kExtractCorrupt);
        EXPECT_EQ(TheFileTable().count, 0);
        EXPECT_EQ(fake.resources.outstandingLoads(), 0);
    }
    EXPECT_TRUE(fake.windows.boxes.empty());
    // The header is checked before any target file is opened, so none of these packages leaves
    // even a partly written file.
    EXPECT_EQ(fake.faults.callCount("openStream"), 0);
}

TEST_F(ExtractTest, ANameThatCouldLeaveTheTargetFolderIsCorruptAndReachesNoFile) {
    fake.files.makeFolder("C:\\Program Files");
    fake.files.makeFolder("C:\\windows\\system32");
    // The snapshot covers the whole drive and not just the target, so a file or folder made
    // anywhere on it counts as a difference.
    const Disk before = Snapshot(fake.files, "C:\\");
    for (const BadName& bad : BadPackageNames()) {
        SCOPED_TRACE(bad.name);
        // The name as the first folder, as a folder after a good one, as a file after a good
        // one; in file mode and in memory mode.
        serve({300, {bad.name}, {}});
        EXPECT_EQ(ExtractPackage(300), kExtractCorrupt);
        serve({301, {"Skins", bad.name}, {}});
        EXPECT_EQ(ExtractPackage(301), kExtractCorrupt);
        // good.ini is valid and comes first, yet it is not written either: all the file names are
        // checked before the first file is opened. Folders are made as they are read, which is why
        // "Skins" remains.
        serve({302, {"Skins"}, {{"Skins\\good.ini", "1"}, {bad.name, "2"}}});
        EXPECT_EQ(ExtractPackage(302), kExtractCorrupt);
        serve({303, {}, {{bad.name, "licence"}}});
        OwnedText contents;
        // Memory mode writes no file under the name, but it refuses the same names and hands back
        // no buffer.
        EXPECT_EQ(ExtractPackageToMemory(303, contents), kExtractCorrupt);
        EXPECT_FALSE(contents);
        EXPECT_EQ(TheFileTable().count, 0);
    }
    // Only the good folder that came before a bad entry, and no file at all.
    Disk expected = before;
    // Packages 301 and 302 both make this folder before they reach the bad name, in every round of
    // the loop.
    expected["C:\\T\\Skins\\"] = {};
    EXPECT_EQ(Differences(expected, Snapshot(fake.files, "C:\\")), std::vector<std::string>{});
    EXPECT_EQ(fake.faults.callCount("openStream"), 0);
    for (const LoggedEntry& entry : LogEntries())
        EXPECT_EQ(entry.path, "C:\\T\\Skins");
    EXPECT_TRUE(fake.windows.boxes.empty());
    EXPECT_EQ(fake.resources.outstandingLoads(), 0);
}

TEST_F(ExtractTest, APathBeyond259CharactersStopsTheExtraction) {
    const std::string base = "C:\\" + std::string(246, 'x');  // 249 characters
    fake.files.makeFolder(base);
    target(base);
    // Folder: 249 + 1 + 5 = 255 fits. File: 249 + 1 + 10 = 260 does not.
    serve({600, {"Skins"}, {{"Skins\\a.ini", "1"}}});
    EXPECT_EQ(ExtractPackage(600), kExtractPathTooLong);
    EXPECT_TRUE(fake.files.isFolder(base + "\\Skins"));
    // The folder that fitted stays on the disk with its log entry. The file, one character too
    // long, stops the extraction, and the table is emptied.
    EXPECT_EQ(LogEntries(), std::vector<LoggedEntry>{LoggedFolder(base + "\\Skins")});
    EXPECT_EQ(TheFileTable().count, 0);

    serve({601, {"Skins", "Skins\\LongName1"}, {}});  // 249 + 1 + 15 = 265
    // The limit holds for folders as well as files, and the folder that is too long is not
    // created.
    EXPECT_EQ(ExtractPackage(601), kExtractPathTooLong);
    EXPECT_FALSE(fake.files.exists(base + "\\Skins\\LongName1"));
    EXPECT_TRUE(fake.windows.boxes.empty());
}

TEST_F(ExtractTest, MemoryModeGivesTheContentsAndOneZeroByte) {
    const std::string licence = Text(4040, 5);
    serve({1002, {}, {{"Velmora License.txt", licence}}});
    // Counted before the extraction, to be compared once the text's owner has gone out of scope
    // and freed the buffer.
    const int blocks = fake.process.outstandingBlocks;
    {
        int result = kExtractCorrupt;
        const OwnedText text = ExtractToMemory(1002, result);
        ASSERT_TRUE(text);
        EXPECT_EQ(result, kExtractDone);
        // The length 4041 is given explicitly, so the comparison includes the zero byte behind the
        // 4040 characters instead of stopping at it.
        EXPECT_EQ(std::string(text.get(), 4041), licence + '\0');
        const std::vector<std::string> sizes = fake.faults.arguments("allocate");
        // Exactly one block of 4040 + 1 bytes: the buffer gets its full size at once, with room
        // for the zero, and is not grown or copied on the way.
        EXPECT_EQ(std::count(sizes.begin(), sizes.end(), "4041"), 1);
    }
    EXPECT_EQ(fake.process.outstandingBlocks, blocks + 1);  // the file table keeps its record
    EXPECT_EQ(fake.faults.callCount("openStream"), 0);
    EXPECT_EQ(fake.faults.callCount("createFolder"), 0);
    EXPECT_TRUE(fake.windows.boxes.empty());

    // Files follow each other in the buffer; an empty one takes no byte.
    serve({1003, {}, {{"a", "ab"}, {"b", ""}, {"c", "cd"}}});
    OwnedText contents;
    EXPECT_EQ(ExtractPackageToMemory(1003, contents), kExtractDone);
    // The literal needs its length too, or the string would end before the zero. "ab", nothing and
    // "cd" make four characters, followed by one zero for the whole buffer and none between the
    // files.
    EXPECT_EQ(std::string(contents.get(), 5), std::string("abcd\0", 5));
}

// What the caller says of each failure: the licence page's test.
TEST_F(ExtractTest, MemoryModeFailuresAreNamedAndLeaveNoBuffer) {
    std::string mismatch = WriteTestPackage({1002, {}, {{"a", Text(30)}, {"b", Text(30, 2)}}});
    // The mismatch is in the last file, so it is found when the buffer is already full; the buffer
    // must be freed all the same. Memory mode reports it as kExtractCorrupt, where file mode gives
    // kExtractWriteFailed.
    const std::size_t at = FileEntryOffset(mismatch, 1) + 4;  // the last file's checksum
    StoreLe32(mismatch.data() + at, LoadLe32(mismatch.data() + at) + 1);
    Reseal(mismatch);
    const struct {
        const char* name;
        std::function<void()> arrange;
        int result;
    } cases[] = {
        {"checksum of the last file", [&] { serveBytes(1002, mismatch); }, kExtractCorrupt},
        {"missing", [] {}, kExtractCorrupt},
        {"no memory for the text",
         [&] {
             serve({1002, {}, {{"a", Text(30)}}});
             // The package is good and just the buffer cannot be had. This is the one case here
             // that is not the package's fault, and it has a result of its own.
             fake.faults.failNth("allocate@470", 1, os::kErrorNotEnoughMemory);
         },
         kExtractWriteFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.resources.remove(kPackageResourceType, 1002);
        fake.windows.boxes.clear();
        c.arrange();
        TheFileTable().resize(0);
        const int blocks = fake.process.outstandingBlocks;
        // Starts with the success value, so the expected failure must have been stored by the
        // call.
        int result = kExtractDone;
        EXPECT_FALSE(ExtractToMemory(1002, result));
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(fake.windows.boxes.empty());
        // A block still held by the file table is not a leak of the text, so it is taken off when
        // the table has one. The table was emptied before the count, which keeps that block out of
        // the starting number.
        EXPECT_EQ(fake.process.outstandingBlocks - (TheFileTable().data != nullptr ? 1 : 0),
                  blocks);
    }
}

TEST_F(ExtractTest, MemoryModeOfAPackageWithoutFilesIsAnInternalError) {
    // The package is well formed and has a folder but no file, so there is no text to return. This
    // counts as a mistake in the program, not as a corrupt package.
    serve({1002, {"Only"}, {}});
    expectInternalError(482, [] {
        int result = kExtractDone;
        ExtractToMemory(1002, result);
    });
}

TEST_F(ExtractTest, SetFileTimesSetsBothTimesAndFailsWithAnyOfItsCalls) {
    fake.files.writeFile("C:\\T\\f", "x");
    EXPECT_EQ(SetFileTimes("C:\\T\\f", kTimeB), 1);
    EXPECT_EQ(fake.files.times("C:\\T\\f")->creation, kTimeB);
    EXPECT_EQ(fake.files.times("C:\\T\\f")->lastWrite, kTimeB);
    EXPECT_EQ(SetFileTimes("C:\\T\\missing", kTimeB), 0);
    // The three calls SetFileTimes depends on, in their order, each made to fail once. All of them
    // have already run in this test, so the 1 means the next call from here on.
    for (const char* op : {"openExistingForWrite", "setFileTimes", "closeHandle"}) {
        SCOPED_TRACE(op);
        const int closes = fake.faults.callCount("closeHandle");
        fake.faults.failNth(op, 1, os::kErrorAccessDenied);
        EXPECT_EQ(SetFileTimes("C:\\T\\f", kTimeA), 0);
        // A handle that was opened is closed in any case.
        EXPECT_EQ(fake.faults.callCount("closeHandle"), closes + (op[0] == 'o' ? 0 : 1));
        EXPECT_EQ(fake.files.openHandleCount(), 0);
    }
}

// The handle that wrote a file takes its times; only the check before writing opens it by path.
// A stream that cannot take them leaves them to SetFileTimes, by path.
TEST_F(ExtractTest, FilesAreTimedThroughTheStreamThatWroteThemOrElseByPath) {
    serve({200, {}, {{"a", Text(40), kTimeA}, {"b", Text(300), kTimeB}}});
    for (const bool onTheStream : {true, false}) {
        SCOPED_TRACE(onTheStream);
        // Runs the same package twice, first with streams that accept times and then with streams
        // that refuse them. The files must end up with the same times in both rounds.
        fake.files.streamsTakeTimes = onTheStream;
        // Also sets the call counts back to zero, so that the numbers below belong to one round
        // each.
        fake.faults.clear();
        EXPECT_EQ(ExtractPackage(200), kExtractDone);
        for (const auto& [path, time] :
             {std::pair{"C:\\T\\a", kTimeA}, std::pair{"C:\\T\\b", kTimeB}}) {
            EXPECT_EQ(fake.files.times(path)->creation, time) << path;
            EXPECT_EQ(fake.files.times(path)->lastWrite, time) << path;
        }
        EXPECT_EQ(fake.faults.callCount("setFileTimes"), 2);
        // Two files give two opens by path for the check before writing. When the streams refuse
        // the times, SetFileTimes opens each file once more, which makes four.
        EXPECT_EQ(fake.faults.callCount("openExistingForWrite"), onTheStream ? 2 : 4);
        EXPECT_EQ(fake.files.openHandleCount(), 0);
        TheUninstallLog().clear();
    }
}

TEST_F(ExtractTest, TheSinksCheckTheirPackingStateAndRemainingCount) {
    // A FileSink works on the global file table, so it needs one record with a path and a size.
    // Five bytes are enough for a file to be left unfinished below.
    TheFileTable().resize(1);
    TheFileTable().at(0) = FileRecord{};
    std::snprintf(TheFileTable().at(0).path, kPathBufferSize, "C:\\T\\f");
    TheFileTable().at(0).size = 5;
    {
        FileSink sink;
        // The bits held must lie between 0 and 8, so -1 and 9 each hit a check of their own. With
        // 8 a byte is complete, and then the count of remaining bytes must not be negative.
        for (auto [bits, remaining, line] : {std::tuple{-1, 0, 255}, {9, 0, 258}, {8, -1, 260}}) {
            sink.bitsHeld = bits;
            sink.remaining = remaining;
            expectInternalError(line, [&] { sink.flushByte(); });
            ResetInternalErrorForTesting();
        }
        // Puts the sink back into a finished state before its scope ends, because its destructor
        // has checks too, the ones provoked next.
        sink.bitsHeld = 0;
        sink.remaining = 0;
    }
    // One bit is not a whole byte, and nobody flushes it. The error comes when the sink is
    // destroyed with the bit still in it.
    expectInternalError(248, [] {
        FileSink sink;
        sink.putBit(1);
    });
    ResetInternalErrorForTesting();
    // One of the file's five bytes is written, so four are outstanding when the sink is destroyed,
    // and the second check of the destructor reports it.
    expectInternalError(249, [] {
        FileSink sink;
        sink.putByte('x');
        sink.flushByte();  // opens the file
    });
    // The error struck while the file was still unfinished, so its stream was left open and has to
    // be closed by hand.
    fake.files.closeAllStreams();
    ResetInternalErrorForTesting();

    char buffer[5];
    {
        MemorySink sink(buffer, 5);
        // The memory sink keeps the same rules as the file sink, in the same order, but each check
        // reports a number of its own.
        for (auto [bits, remaining, line] : {std::tuple{-1, 0, 345}, {9, 0, 348}, {8, -1, 350}}) {
            sink.bitsHeld = bits;
            sink.remaining = remaining;
            expectInternalError(line, [&] { sink.flushByte(); });
            ResetInternalErrorForTesting();
        }
        sink.bitsHeld = 0;
        sink.remaining = 0;
    }
    expectInternalError(340, [&] {
        MemorySink sink(buffer, 5);
        sink.putBit(1);
    });
    ResetInternalErrorForTesting();
    // One byte put into a buffer meant for five: the sink is destroyed with four still to come, as
    // in the file case, but there is no stream to close afterwards.
    expectInternalError(341, [&] {
        MemorySink sink(buffer, 5);
        sink.putByte('x');
        sink.flushByte();
    });
}

}  // namespace
}  // namespace vl::testing
