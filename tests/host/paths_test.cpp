/*
 * Runs path joining, path classification and level-by-level folder creation, and then the query
 * for the Windows family, on the fake platform that the fixture supplies. The path cases are plain
 * inputs and results; the folder cases also read fake.faults, which records the argument of every
 * createFolder request in order and can make a chosen request fail. Together they fix which
 * folders are asked for, which are left behind after a failure, and which are reported back to a
 * caller that wants to undo its work.
 */
#include <cstring>
#include <string>
#include <vector>

#include "runtime/paths.h"
#include "runtime/windows_version.h"
#include "support/fake_test.h"

namespace vl::testing {
namespace {

// The after field is compared on refusals as well as on success, because a refused append can
// still have changed the buffer.
struct AppendCase {
    std::string path;
    std::string component;
    int result;
    std::string after;
};

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

class AppendPathComponentTest : public FakeTest,
                                public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendPathComponentTest, AppendsWithOneSeparatorWithinTheLimit) {
    const AppendCase& c = GetParam();
    PathBuffer buffer;
    // The copy is unchecked, so a case must fit PathBuffer; the longest starting path here has 259
    // characters, 260 bytes with its terminator.
    std::strcpy(buffer, c.path.c_str());
    EXPECT_EQ(AppendPathComponent(buffer, c.component.c_str()), c.result);
    // A return of 0 does not mean an untouched buffer: 258 characters plus "b" is refused, yet the
    // separator added before the component stays.
    EXPECT_EQ(std::string(buffer), c.after);
}

// The limit is 259 characters in all. 200 + 1 + 58 makes 259 and fits; with 59 the sum is 260, so
// only the separator goes in. A separator leading the component is not merged with the added one,
// hence the doubled one after "C:\A".
INSTANTIATE_TEST_SUITE_P(
    Cases, AppendPathComponentTest,
    ::testing::Values(
        AppendCase{"C:\\A", "B", 1, "C:\\A\\B"}, AppendCase{"C:/x/", "y", 1, "C:/x/y"},
        AppendCase{"", "abc", 1, "abc"}, AppendCase{"C:\\A", "\\B", 1, "C:\\A\\\\B"},
        // 258 characters without a trailing separator: the separator fits, nothing more.
        AppendCase{Repeat('a', 258), "", 1, Repeat('a', 258) + "\\"},
        AppendCase{Repeat('a', 258), "b", 0, Repeat('a', 258) + "\\"},
        // 259 characters: full.
        AppendCase{Repeat('a', 259), "", 0, Repeat('a', 259)},
        AppendCase{Repeat('a', 258) + "\\", "", 1, Repeat('a', 258) + "\\"},
        AppendCase{Repeat('a', 258) + "/", "b", 0, Repeat('a', 258) + "/"},
        AppendCase{Repeat('a', 200), Repeat('b', 58), 1, Repeat('a', 200) + "\\" + Repeat('b', 58)},
        AppendCase{Repeat('a', 200), Repeat('b', 59), 0, Repeat('a', 200) + "\\"}));

TEST(PathPredicates, SeparatorsAndDrivePaths) {
    EXPECT_TRUE(IsPathSeparator('\\'));
    EXPECT_TRUE(IsPathSeparator('/'));
    EXPECT_FALSE(IsPathSeparator(':'));
    // The terminator must not count as a separator, or the end of a string would look like the end
    // of a level.
    EXPECT_FALSE(IsPathSeparator('\0'));

    for (const char* yes : {"C:\\", "z:/folder", "a:\\x"})
        EXPECT_TRUE(IsDrivePath(yes)) << yes;
    // Each of these breaks one part of the rule: a letter, then a colon, then a separator. "C:"
    // and "C:x" lack the separator, and a share has no drive letter.
    for (const char* no : {"C:", "1:\\x", "C;\\x", "\\\\server\\share", "", "C:x"})
        EXPECT_FALSE(IsDrivePath(no)) << no;
}

using TargetFolderTest = FakeTest;

TEST_F(TargetFolderTest, DrivePathRuleAppliesToTheTargetFolder) {
    EXPECT_TRUE(IsTargetFolderDrivePath());  // "C:\Program Files\Velmora"
    std::strcpy(State().targetFolder, "Program Files");
    EXPECT_FALSE(IsTargetFolderDrivePath());
}

using CreateDirectoryChainTest = FakeTest;

TEST_F(CreateDirectoryChainTest, AsksForEveryLevelShallowestFirst) {
    EXPECT_EQ(CreateDirectoryChain("c:/a/b"), 1);
    // The requests keep the caller's letter case and slashes; the fake then finds the same folder
    // under capitals and backslashes.
    EXPECT_EQ(fake.faults.arguments("createFolder"), (std::vector<std::string>{"c:/a", "c:/a/b"}));
    EXPECT_TRUE(fake.files.isFolder("C:\\A\\B"));
}

TEST_F(CreateDirectoryChainTest, KeepsDoubledSeparatorsAndSkipsATrailingOne) {
    EXPECT_EQ(CreateDirectoryChain("C:\\one\\\\two\\"), 1);
    // The second separator of a pair does not start an empty level, so "C:\one" is asked for once,
    // and the trailing separator adds no third request.
    EXPECT_EQ(fake.faults.arguments("createFolder"),
              (std::vector<std::string>{"C:\\one", "C:\\one\\\\two"}));
}

TEST_F(CreateDirectoryChainTest, DriveRootCreatesNothingAndNonDrivePathsFail) {
    EXPECT_EQ(CreateDirectoryChain("C:\\"), 1);
    EXPECT_EQ(CreateDirectoryChain("C:"), 0);
    EXPECT_EQ(CreateDirectoryChain("relative\\path"), 0);
    // The count covers all three calls: the root is a success with nothing to do, while the other
    // two are refused before any request.
    EXPECT_EQ(fake.faults.callCount("createFolder"), 0);
}

TEST_F(CreateDirectoryChainTest, ExistingLevelsAreToleratedAndOtherFailuresStop) {
    fake.files.makeFolder("C:\\exists");
    EXPECT_EQ(CreateDirectoryChain("C:\\exists\\new"), 1);

    // The count starts when the failure is set: the chain above has already made two requests, yet
    // it is the second one from here, C:\p\q, that is refused.
    fake.faults.failNth("createFolder", 2, os::kErrorAccessDenied);
    EXPECT_EQ(CreateDirectoryChain("C:\\p\\q\\r"), 0);
    EXPECT_TRUE(fake.files.isFolder("C:\\p"));  // levels made before the failure stay
    EXPECT_FALSE(fake.files.exists("C:\\p\\q"));
}

// The installation removes what its chain made when it fails: the levels it made, and only
// those, also when the chain stops half-way.
TEST_F(CreateDirectoryChainTest, TellsWhichLevelsItMade) {
    fake.files.makeFolder("C:\\Apps");
    const std::string path = "C:\\Apps\\\\Synth\\Velmora\\";
    MadeLevels made;
    // A stale count shows that the call resets the field before it adds levels.
    made.count = 7;
    ASSERT_EQ(CreateDirectoryChain(path.c_str(), &made), 1);
    ASSERT_EQ(made.count, 2);
    // An entry of ends is the length of the path up to that level, measured in the caller's own
    // string with its doubled separator: 14 for the first level made and 22 for the second.
    // C:\Apps existed, so it has no entry.
    EXPECT_EQ(path.substr(0, made.ends[0]), "C:\\Apps\\\\Synth");
    EXPECT_EQ(path.substr(0, made.ends[1]), "C:\\Apps\\\\Synth\\Velmora");

    EXPECT_EQ(CreateDirectoryChain(path.c_str(), &made), 1);
    EXPECT_EQ(made.count, 0);  // every level was there

    fake.faults.failNth("createFolder", 3, os::kErrorAccessDenied);
    EXPECT_EQ(CreateDirectoryChain("C:\\p\\q\\r\\s", &made), 0);
    ASSERT_EQ(made.count, 2);
    EXPECT_EQ(made.ends[1], 6);  // C:\p\q
    // A path refused at the outset also clears the count, here from 2, so a caller never removes
    // levels of an earlier chain.
    EXPECT_EQ(CreateDirectoryChain("relative", &made), 0);
    EXPECT_EQ(made.count, 0);
}

TEST_F(CreateDirectoryChainTest, AFileInTheWayIsToleratedThenTheNextLevelFails) {
    fake.files.writeFile("C:\\T\\file", "x");
    EXPECT_EQ(CreateDirectoryChain("C:\\T\\file\\sub"), 0);
    // The requests are C:\T, C:\T\file and C:\T\file\sub. The file in the second place passes as
    // an existing level, and only the request beneath it stops the chain.
    EXPECT_EQ(fake.faults.callCount("createFolder"), 3);
}

using WindowsVersionTest = FakeTest;

TEST_F(WindowsVersionTest, FamilyFollowsThePlatformIdAndAFailedQueryIsFatal) {
    EXPECT_TRUE(IsWindowsNT());
    // The answer follows the change at once, so IsWindowsNT asks the platform again on each call
    // here instead of keeping its first answer.
    fake.process.set9xFamily();
    EXPECT_FALSE(IsWindowsNT());
    fake.faults.failNth("queryVersion", 1, 0);
    expectInternalError(90, [] { IsWindowsNT(); });
}

}  // namespace
}  // namespace vl::testing
