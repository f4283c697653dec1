// How the uninstaller's own file and the installation folder go: the finisher's copy, its
// command line, its work, and the deletion at the next start when there is no finisher.
#include <string>
#include <vector>

#include "uninstall/self_removal.h"
#include "uninstall_support.h"

namespace vl::testing {
namespace {

constexpr const char* kProgram = "C:\\Program Files\\Velmora\\_vlunins.exe";
constexpr const char* kCopy = "C:\\WINDOWS\\TEMP\\vlu1A2B.tmp";

using SelfRemovalTest = UninstallTest;
using Renames = std::vector<std::pair<std::string, std::string>>;

TEST_F(SelfRemovalTest, ACopyInTheTemporaryFolderIsStartedWithTheFirstProcessHandle) {
    fake.files.writeFile(kProgram, "the uninstaller");
    EXPECT_EQ(ArrangeSelfRemoval(kProgram, false), 1);
    EXPECT_EQ(fake.files.readFile(kCopy), "the uninstaller");
    ASSERT_EQ(fake.process.started.size(), 1u);
    ASSERT_EQ(fake.process.ownHandles.size(), 1u);
    EXPECT_EQ(fake.process.started[0].program, kCopy);
    EXPECT_EQ(fake.process.started[0].commandLine, "\"C:\\WINDOWS\\TEMP\\vlu1A2B.tmp\" /finish " +
                                                       std::to_string(fake.process.ownHandles[0]) +
                                                       " " + kProgram);
    // The copy goes at the next start; the program itself is the finisher's.
    EXPECT_EQ(fake.files.pendingRenames, (Renames{{kCopy, ""}}));
    EXPECT_TRUE(fake.files.exists(kProgram));
}

TEST_F(SelfRemovalTest, ARestartAboutToComeAlsoTakesTheProgramAtTheNextStart) {
    fake.files.writeFile(kProgram, "the uninstaller");
    EXPECT_EQ(ArrangeSelfRemoval(kProgram, true), 1);
    EXPECT_EQ(fake.process.started.size(), 1u);
    EXPECT_EQ(fake.files.pendingRenames,
              (Renames{{kCopy, ""}, {kProgram, ""}, {"C:\\Program Files\\Velmora", ""}}));
}

TEST_F(SelfRemovalTest, WithoutAFinisherTheProgramGoesAtTheNextStart) {
    fake.files.writeFile(kProgram, "the uninstaller");
    for (const char* failing : {"temporaryFolder", "uniqueFileName", "copyFile",
                                "inheritableProcessHandle", "startProcess"}) {
        SCOPED_TRACE(failing);
        fake.files.pendingRenames.clear();
        fake.faults.failNth(failing, 1, os::kErrorAccessDenied);
        EXPECT_EQ(ArrangeSelfRemoval(kProgram, false), 0);
        EXPECT_TRUE(fake.process.started.empty());
        // No copy is left behind; the folder goes too once it is empty (NT family).
        EXPECT_EQ(fake.files.tree("C:\\WINDOWS\\TEMP"), std::vector<std::string>{});
        EXPECT_EQ(fake.files.pendingRenames,
                  (Renames{{kProgram, ""}, {"C:\\Program Files\\Velmora", ""}}));
    }
    // An installation in a drive root: the root is never scheduled.
    fake.files.pendingRenames.clear();
    fake.files.writeFile("C:\\_vlunins.exe", "the uninstaller");
    fake.faults.failNth("startProcess", 1, os::kErrorAccessDenied);
    EXPECT_EQ(ArrangeSelfRemoval("C:\\_vlunins.exe", false), 0);
    EXPECT_EQ(fake.files.pendingRenames, (Renames{{"C:\\_vlunins.exe", ""}}));
    use9x();
    fake.faults.failNth("startProcess", 1, os::kErrorAccessDenied);
    EXPECT_EQ(ArrangeSelfRemoval(kProgram, false), 0);
    EXPECT_EQ(fake.profiles.lines("wininit.ini", "rename"),
              (std::vector<std::string>{"NUL=C:\\PROGRA~1\\Velmora\\_vlunins.exe"}));
}

// The finisher inherits its own copy of the handle: this process closes its copy whether or
// not the finisher started, and never holds one open after the arrangement.
TEST_F(SelfRemovalTest, TheFirstProcessHandleIsClosedHereOnEveryPath) {
    fake.files.writeFile(kProgram, "the uninstaller");
    for (const char* failing : {"", "temporaryFolder", "uniqueFileName", "copyFile",
                                "inheritableProcessHandle", "startProcess"}) {
        SCOPED_TRACE(failing);
        if (*failing != '\0') fake.faults.failNth(failing, 1, os::kErrorAccessDenied);
        ArrangeSelfRemoval(kProgram, false);
        EXPECT_EQ(fake.process.closedHandles, fake.process.ownHandles);
    }
    // Taken by the run that started and by the two whose copy or start failed.
    EXPECT_EQ(fake.process.ownHandles.size(), 3u);
}

TEST_F(SelfRemovalTest, TheFinisherAcceptsOnlyAnUninstallerPath) {
    // 264 characters of path: cut to 259 it would name another file.
    const std::string tooLong = "/finish 1 C:\\" + std::string(250, 'v') + "\\_vlunins.exe";
    const struct {
        const char* arguments;
        const char* program;  // null: refused
    } cases[] = {
        {"/finish 1952 C:\\Program Files\\Velmora\\_vlunins.exe", kProgram},
        {"  /FINISH  12  \"C:/Program Files//Velmora/_VLUNINS.EXE\"  ",
         "C:\\Program Files\\Velmora\\_VLUNINS.EXE"},
        {"/finish 7 C:\\_vlunins.exe\r\n", "C:\\_vlunins.exe"},
        {"", nullptr},
        {"/finish", nullptr},
        {"/finish 12", nullptr},
        {"/finish x C:\\Program Files\\Velmora\\_vlunins.exe", nullptr},
        {"/finish 99999999999999999999999 C:\\Velmora\\_vlunins.exe", nullptr},
        {"/finished 1 C:\\Velmora\\_vlunins.exe", nullptr},
        {"/finish 1 C:\\WINDOWS\\system.ini", nullptr},
        {"/finish 1 C:\\Velmora\\..\\_vlunins.exe", nullptr},
        {"/finish 1 Velmora\\_vlunins.exe", nullptr},
        {"/finish 1 \\\\server\\share\\_vlunins.exe", nullptr},
        {"/finish 1 C:\\Velmora\\_vlunins.exe.bak", nullptr},
        {tooLong.c_str(), nullptr},
    };
    for (const auto& c : cases) {
        FinishRequest request;
        const bool accepted = ParseFinishRequest(c.arguments, request);
        EXPECT_EQ(accepted, c.program != nullptr) << c.arguments;
        if (accepted && c.program != nullptr) {
            EXPECT_STREQ(request.program, c.program);
        }
    }
    FinishRequest request;
    ASSERT_TRUE(
        ParseFinishRequest("/finish 1952 C:\\Program Files\\Velmora\\_vlunins.exe", request));
    EXPECT_EQ(request.firstProcess, 1952u);
    EXPECT_STREQ(request.folder, "C:\\Program Files\\Velmora");
}

TEST_F(SelfRemovalTest, TheFinisherWaitsThenTakesTheProgramAndTheEmptyFolder) {
    fake.files.writeFile(kProgram, "the uninstaller");
    FinishRequest request;
    ASSERT_TRUE(
        ParseFinishRequest("/finish 1952 C:\\Program Files\\Velmora\\_vlunins.exe", request));
    // The file is still locked for a moment after the first process ended.
    fake.faults.failNth("deleteFile", 1, os::kErrorAccessDenied);
    fake.faults.failNth("deleteFile", 2, os::kErrorSharingViolation);
    EXPECT_EQ(RunFinisher(request), 0);
    ASSERT_EQ(fake.process.waits.size(), 1u);
    EXPECT_EQ(fake.process.waits[0].first, 1952u);
    EXPECT_EQ(fake.process.sleeps, (std::vector<std::uint32_t>{250, 250}));
    EXPECT_FALSE(fake.files.exists("C:\\Program Files\\Velmora"));
    EXPECT_TRUE(fake.files.isFolder("C:\\Program Files"));
}

TEST_F(SelfRemovalTest, TheFinisherKeepsAFolderThatHoldsSomething) {
    fake.files.writeFile(kProgram, "the uninstaller");
    fake.files.writeFile("C:\\Program Files\\Velmora\\Work\\mine.vlp", "mine");
    FinishRequest request;
    ASSERT_TRUE(ParseFinishRequest("/finish 1 C:\\Program Files\\Velmora\\_vlunins.exe", request));
    EXPECT_EQ(RunFinisher(request), 0);
    EXPECT_EQ(fake.files.tree("C:\\Program Files\\Velmora"),
              (std::vector<std::string>{"Work\\", "Work\\mine.vlp"}));
}

TEST_F(SelfRemovalTest, AProgramThatStaysLockedGoesAtTheNextStart) {
    fake.files.writeFile(kProgram, "the uninstaller");
    fake.files.setInUse(kProgram, true);
    FinishRequest request;
    ASSERT_TRUE(ParseFinishRequest("/finish 1 C:\\Program Files\\Velmora\\_vlunins.exe", request));
    EXPECT_EQ(RunFinisher(request), 0);
    EXPECT_EQ(fake.process.sleeps.size(), 40u);
    EXPECT_EQ(fake.files.pendingRenames,
              (Renames{{kProgram, ""}, {"C:\\Program Files\\Velmora", ""}}));
}

}  // namespace
}  // namespace vl::testing
