// What goes into a package: description files, folder trees, names and times.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/fake_test.h"
#include "tools/vlpack/description.h"
#include "tools/vlpack/file_io.h"
#include "tools/vlpack/file_time.h"
#include "tools/vlpack/names.h"

namespace vl::testing {
namespace {

namespace fs = std::filesystem;

class VlpackDescriptionTest : public FakeTest {
  protected:
    VlpackDescriptionTest() {
        std::string pattern = (fs::temp_directory_path() / "vlpack-test-XXXXXX").string();
        root_ = fs::path(::mkdtemp(pattern.data()));
    }
    ~VlpackDescriptionTest() override { fs::remove_all(root_); }

    // Creates the parent folders as needed and returns the full path, so that a call can be handed
    // straight to setTime(). Writing to the same name again replaces the text.
    fs::path write(const std::string& relative, const std::string& text) {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static void setTime(const fs::path& path, std::int64_t seconds) {
        // The first entry is the access time and the second the modification time. The nanoseconds
        // are zero, so the expected file times are whole seconds.
        const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    // The error a description gives, with the description file's name checked in it.
    std::string errorOf(const std::string& toml, std::optional<std::int64_t> id = std::nullopt) {
        // The text goes to the same file in each call, so one case leaves nothing for the next,
        // and the name is the one looked for in the message below.
        const fs::path file = write("desc/error.toml", toml);
        try {
            // Reading, choosing and loading share one try block, because the cases fail at
            // different steps: a TOML error in the first, an unknown id in the second, a missing
            // source in the last.
            pack::LoadPackage(pack::ChoosePackage(pack::ReadDescription(file), id, file));
        } catch (const pack::PackError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("error.toml"), std::string::npos) << message;
            return message;
        }
        ADD_FAILURE() << "no error";
        return {};
    }

    fs::path root_;
};

// File times count 100-nanosecond ticks from 1601. The Unix epoch lies 11644473600 seconds after
// that, and this time 1021377600 seconds later still, which makes 12665851200 seconds times
// 10000000.
constexpr std::uint64_t k2002 = 126658512000000000;       // 2002-05-14T12:00:00Z
constexpr std::uint64_t kUnixEpoch = 116444736000000000;  // 1970-01-01T00:00:00Z
constexpr std::uint64_t kTicksPerSecond = 10000000;

TEST_F(VlpackDescriptionTest, ReadsPackagesFilesAndTimes) {
    // Package 200 has a time of its own that must win over this one, while package 201 has none
    // and must fall back to it.
    setTime(write("desc/files/Osc/saw.vmd", "saw"), 1500000000);
    write("desc/files/Osc/sine.vmd", "sine");
    write("desc/readme.txt", "read me");
    const fs::path stamped = write("desc/stamped.txt", "stamped");
    setTime(stamped, 1000000000);
    // The names are given with backslashes in literal strings and with forward slashes, and both
    // have to end as backslashes. The times come as a TOML date, as a plain number of ticks and as
    // a string.
    const fs::path file = write("desc/manifest.toml", R"(
[[package]]
id = 200
time = 2002-05-14T12:00:00Z
folders = ['Standard', 'Standard\Osc']
[[package.file]]
source = "files/Osc/saw.vmd"
name = 'Standard\Osc\saw.vmd'
[[package.file]]
source = "files/Osc/sine.vmd"
name = "Standard/Osc/sine.vmd"
time = 126658512000000001
[[package.file]]
source = "readme.txt"
name = "Standard/Liesmich Größe.txt"
time = "2002-05-14T12:00:00.5Z"

[[package]]
id = 201
base = "files"
[[package.file]]
source = "Osc/saw.vmd"
[[package.file]]
source = "../stamped.txt"
name = "stamped.txt"
)");
    const std::vector<pack::PackageDescription> described = pack::ReadDescription(file);
    ASSERT_EQ(described.size(), 2u);

    const pack::PackageContents first =
        pack::LoadPackage(pack::ChoosePackage(described, 200, file));
    EXPECT_EQ(first.folders, (std::vector<std::string>{"Standard", "Standard\\Osc"}));
    ASSERT_EQ(first.files.size(), 3u);
    EXPECT_EQ(first.files[0].name, "Standard\\Osc\\saw.vmd");
    EXPECT_EQ(first.files[0].contents, (std::vector<std::uint8_t>{'s', 'a', 'w'}));
    EXPECT_EQ(first.files[0].fileTime, k2002);
    EXPECT_EQ(first.files[1].name, "Standard\\Osc\\sine.vmd");
    // The number in the description ends in 1, so a path through whole seconds would lose the last
    // tick and fail here.
    EXPECT_EQ(first.files[1].fileTime, k2002 + 1);
    // The literal is split after \xDF because the e that follows is a hex digit and would be read
    // as part of the escape.
    EXPECT_EQ(first.files[2].name,
              "Standard\\Liesmich Gr\xF6\xDF"
              "e.txt");  // Windows-1252
    // Half a second is 5000000 ticks.
    EXPECT_EQ(first.files[2].fileTime, k2002 + 5000000);

    // Folders come from the names when they are not listed; without a time anywhere the
    // source's own modification time counts.
    const pack::PackageContents second =
        pack::LoadPackage(pack::ChoosePackage(described, 201, file));
    EXPECT_EQ(second.folders, std::vector<std::string>{"Osc"});
    // This entry gives no name, so its source path, taken relative to the base, becomes the name
    // with its slash turned round.
    EXPECT_EQ(second.files[0].name, "Osc\\saw.vmd");
    EXPECT_EQ(second.files[0].fileTime, kUnixEpoch + 1500000000 * kTicksPerSecond);
    EXPECT_EQ(second.files[1].fileTime, kUnixEpoch + 1000000000 * kTicksPerSecond);

    // A time at the top counts for every package without one of its own.
    const fs::path top = write("desc/top.toml",
                               "time = 2002-05-14T12:00:00Z\n[[package]]\n"
                               "[[package.file]]\nsource = 'readme.txt'\n");
    // No id is asked for, which works because the description holds a single package. With two,
    // the error cases below expect a demand for --id.
    const pack::PackageContents third =
        pack::LoadPackage(pack::ChoosePackage(pack::ReadDescription(top), std::nullopt, top));
    EXPECT_EQ(third.files[0].fileTime, k2002);
}

TEST_F(VlpackDescriptionTest, ErrorsNameTheFileAndTheReason) {
    write("desc/a.txt", "a");
    const std::string head = "[[package]]\nid = 7\n";
    struct Case {
        std::string toml;
        const char* reason;
    };
    // A folder list, once given, has to be complete and name parents before children, and even an
    // empty list counts as given: 'X\a.txt' fails under it, though folders are derived when the
    // key is absent. Names that differ in case alone, such as 'A.txt' and 'a.TXT', count as the
    // same.
    const Case cases[] = {
        {head + "[[package.file]]\nsource = 'missing.txt'\n", "No such file"},
        {head + "[[package.file]]\nsource = 'a.txt'\nname = '" + std::string(260, 'n') + "'\n",
         "more than 259"},
        {head + "folders = ['A\\B', 'A']\n", "is listed before its parent 'A'"},
        {head + "folders = ['A\\B']\n", "its parent 'A' is not listed"},
        {head + "[[package.file]]\nsource = 'a.txt'\nname = 'A.txt'\n"
                "[[package.file]]\nsource = 'a.txt'\nname = 'a.TXT'\n",
         "used twice"},
        {head + "folders = []\n[[package.file]]\nsource = 'a.txt'\nname = 'X\\a.txt'\n",
         "its folder 'X' is not listed"},
        {head + "[[package.file]]\nsource = 'a.txt'\nname = '..\\a.txt'\n", "'..' component"},
        {head + "[[package.file]]\nsource = 'a.txt'\nnmae = 'b'\n", "unknown key 'nmae'"},
        {head + "[[package.file]]\nsource = 'a.txt'\ntime = 2002-05-14T12:00:00\n", "no offset"},
        {head + "[[package.file]]\nsource = 'a.txt'\ntime = 'yesterday'\n", "not an ISO 8601"},
        {head + "[[package.file]]\nsource = 'a.txt'\nname = 'a\xE2\x82\xAC\xF0\x9F\x8E\xB9'\n",
         "outside Windows-1252"},
        {head + "id = 8\n", ":3:"},  // a TOML error, with its line
        {head + "[[package]]\nid = 7\n", "the id is used already"},
        {head + "[[package]]\nid = 9\n", "choose one with --id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toml);
        const std::string message = errorOf(c.toml);
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    // The head alone describes package 7, so asking for 8 has to fail at the choice.
    EXPECT_NE(errorOf(head, 8).find("no package with id 8"), std::string::npos);
}

TEST_F(VlpackDescriptionTest, ASourceOf2GigabytesIsRefusedBeforeItIsRead) {
    const fs::path big = root_ / "desc" / "big.bin";
    fs::create_directories(big.parent_path());
    const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The size is 2^31, or 2147483648, the smallest one that is refused, so the test holds the
    // limit exactly.
    ASSERT_EQ(::ftruncate(fd, std::int64_t{1} << 31), 0);  // sparse: no disk space taken
    ::close(fd);
    const std::string message = errorOf("[[package]]\n[[package.file]]\nsource = 'big.bin'\n");
    EXPECT_NE(message.find("2147483648 bytes; a file must stay below 2^31"), std::string::npos)
        << message;
}

TEST_F(VlpackDescriptionTest, AFolderTreeBecomesAPackage) {
    setTime(write("tree/b.txt", "b"), 2000000000);
    setTime(write("tree/Sub/Deep/c.txt", "c"), 1500000000);
    write("tree/Sub/a.txt", "a");
    // No file name mentions this folder, so the scan has to list it on its own account or it would
    // be lost.
    fs::create_directories(root_ / "tree" / "Empty");
    const pack::PackageDescription package = pack::ScanFolder(root_ / "tree");
    EXPECT_EQ(package.folders, (std::vector<std::string>{"Empty", "Sub", "Sub\\Deep"}));
    ASSERT_EQ(package.files.size(), 3u);
    // The order goes by byte value, in which capitals come before small letters: 'D' of Deep
    // before 'a' of a.txt, and 'S' of Sub before 'b' of b.txt.
    EXPECT_EQ(package.files[0].name, "Sub\\Deep\\c.txt");
    EXPECT_EQ(package.files[1].name, "Sub\\a.txt");
    EXPECT_EQ(package.files[2].name, "b.txt");
    EXPECT_EQ(package.files[0].fileTime, kUnixEpoch + 1500000000 * kTicksPerSecond);
    EXPECT_EQ(package.files[2].fileTime, kUnixEpoch + 2000000000 * kTicksPerSecond);
    // Loading applies the checks that described packages go through, so the scan's folders and
    // names have to satisfy them too.
    EXPECT_NO_THROW(pack::LoadPackage(package));
}

TEST_F(VlpackDescriptionTest, NamesWindowsTakesAsTheyStand) {
    // An empty result means the name is fine. CONSOLE.txt merely begins like the device name CON
    // and has to pass.
    for (const char* good : {"a", "Standard\\Osc\\saw.vmd", "name with spaces.txt", "x.y.z",
                             "CONSOLE.txt", "caf\xE9"}) {
        EXPECT_EQ(pack::NameProblem(good), "") << good;
    }
    // Device names are refused in any case, with an extension and inside a folder. The forward
    // slash is refused here although descriptions may use it, so names have to be converted before
    // this check.
    for (const char* bad :
         {"", "\\rooted", "trailing\\", "a\\\\b", ".\\a", "a\\..\\b", "C:x", "a:stream", "a<b",
          "what?", "tab\there", "dot.", "space ", "con", "Nul.txt", "dir\\LPT1.dat", "a/b"}) {
        EXPECT_NE(pack::NameProblem(bad), "") << bad;
    }
    // The limit is 259 characters, which together with the closing null fill the 260 of MAX_PATH.
    EXPECT_NE(pack::NameProblem(std::string(260, 'a')), "");
    EXPECT_EQ(pack::NameProblem(std::string(259, 'a')), "");

    std::string ansi;
    // The e acute keeps its value, U+00E9 to E9, while the euro sign and S caron sit in the range
    // 80 to 9F, where Windows-1252 differs from Latin-1 and a table is needed.
    ASSERT_TRUE(
        pack::Utf8ToAnsi("\xE2\x82\xAC \xC3\xA9 \xC5\xA0", ansi));  // euro, e acute, S caron
    EXPECT_EQ(ansi, "\x80 \xE9 \x8A");
    EXPECT_EQ(pack::AnsiToUtf8(ansi), "\xE2\x82\xAC \xC3\xA9 \xC5\xA0");
    EXPECT_FALSE(pack::Utf8ToAnsi("\xC3", ansi));          // cut short
    EXPECT_FALSE(pack::Utf8ToAnsi("\xC0\xAF", ansi));      // overlong
    EXPECT_FALSE(pack::Utf8ToAnsi("\xE4\xB8\xAD", ansi));  // not in the code page
    // The two pairs lie at different distances, C9 and E9 by 20 hex but 8A and 9A by 10 hex, so
    // folding by one fixed offset would miss the second.
    EXPECT_EQ(pack::FoldCase("Abc\xC9\x9A"), pack::FoldCase("aBC\xE9\x8A"));
}

TEST_F(VlpackDescriptionTest, TimesInUtc) {
    EXPECT_EQ(pack::ParseUtcTime("1601-01-01T00:00:00Z"), 0u);
    EXPECT_EQ(pack::ParseUtcTime("1970-01-01T00:00:00Z"), kUnixEpoch);
    EXPECT_EQ(pack::ParseUtcTime("2002-05-14 12:00:00+00:00"), k2002);
    // Seven decimals are whole ticks, so .1234567 adds 1234567. The small t and z have to be taken
    // as well.
    EXPECT_EQ(pack::ParseUtcTime("2002-05-14t12:00:00.1234567z"), k2002 + 1234567);
    // An offset of +01:00 is refused and not converted, though +00:00 passes above. The year 1600
    // lies before tick 0 and has no unsigned value.
    for (const char* bad : {"2002-05-14T12:00:00", "2002-02-30T00:00:00Z", "1600-12-31T23:59:59Z",
                            "2002-5-14T12:00:00Z", "2002-05-14T12:00:00+01:00", "soon"})
        EXPECT_FALSE(pack::ParseUtcTime(bad).has_value()) << bad;
    // Formatting has to keep fractions of a second, or the value with 1234567 ticks would not come
    // back.
    for (std::uint64_t t : {std::uint64_t{0}, k2002, k2002 + 1234567, kUnixEpoch})
        EXPECT_EQ(pack::ParseUtcTime(pack::FormatFileTime(t)), t);
    EXPECT_EQ(pack::FormatFileTime(k2002), "2002-05-14T12:00:00Z");
}

}  // namespace
}  // namespace vl::testing
