// The Start-menu folder and its shortcuts.
#include <string>
#include <vector>

#include "install/uninstall_log.h"
#include "support/fake_test.h"
#include "system/shortcuts.h"

namespace vl::testing {
namespace {

// Selects every component, so the full list of shortcuts is due unless a test deselects something,
// and supplies the progress dialog that must own the lookup of the Programs folder.
class ShortcutTest : public FakeTest {
  protected:
    ShortcutTest() {
        for (int k = 0; k < kComponentCount; ++k)
            State().selected[k] = 1;
        State().progressDialog = fake.windows.makeWindow("Installing").handle();
    }
    // Worked out at each call, because one test moves the Programs folder halfway through.
    std::string folder() const { return fake.shell.programs + "\\Velmora"; }
    // Lists attempts in call order, failed ones included, so it can be longer than the list of
    // files that exist.
    std::vector<std::string> linksCreated() const {
        return fake.faults.arguments("createShortcut");
    }
};

TEST_F(ShortcutTest, FiveShortcutsWithTheProgramInTableOrder) {
    EXPECT_EQ(CreateStartMenuShortcuts(), 1);
    const std::string f = folder() + "\\";
    EXPECT_EQ(linksCreated(),
              (std::vector<std::string>{f + "Velmora.lnk", f + "Velmora Help.lnk",
                                        f + "Velmora Home Page.lnk", f + "Velmora License.lnk",
                                        f + "Uninstall Velmora.lnk"}));
    const std::string t = "C:\\Program Files\\Velmora\\";
    EXPECT_EQ(fake.shell.shortcutTarget(f + "Velmora.lnk"), t + "vl.exe");
    EXPECT_EQ(fake.shell.shortcutTarget(f + "Velmora Help.lnk"), t + "vl.hlp");
    EXPECT_EQ(fake.shell.shortcutTarget(f + "Velmora Home Page.lnk"), t + "Velmora Home Page.url");
    EXPECT_EQ(fake.shell.shortcutTarget(f + "Velmora License.lnk"), t + "Velmora License.txt");
    EXPECT_EQ(fake.shell.shortcutTarget(f + "Uninstall Velmora.lnk"), t + "_vlunins.exe");
    EXPECT_EQ(fake.shell.programsFolderOwners,
              std::vector<os::WindowHandle>{State().progressDialog});
}

TEST_F(ShortcutTest, WithoutTheProgramOnlyTheThreeAlwaysInstalledTargets) {
    // Takes away the links to vl.exe and vl.hlp. The listing below is by name, not in the order of
    // creation.
    State().selected[kProgramComponent] = 0;
    EXPECT_EQ(CreateStartMenuShortcuts(), 1);
    EXPECT_EQ(fake.files.tree(folder()),
              (std::vector<std::string>{"Uninstall Velmora.lnk", "Velmora Home Page.lnk",
                                        "Velmora License.lnk"}));
}

TEST_F(ShortcutTest, ASecondRunAcceptsTheFolderAndReplacesTheShortcuts) {
    // Also makes the folder exist beforehand, so the first round meets a foreign file and the
    // second meets the shortcuts of the first.
    fake.files.writeFile(folder() + "\\Velmora.lnk", "an old shortcut");
    // The earlier shortcuts wait aside until the run is complete.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(CreateStartMenuShortcuts(), 1);
        TheUninstallLog().commit();
    }
    EXPECT_EQ(fake.shell.shortcutTarget(folder() + "\\Velmora.lnk"),
              "C:\\Program Files\\Velmora\\vl.exe");
    // Exactly five: after the commit no set-aside copy is left in the folder.
    EXPECT_EQ(fake.files.tree(folder()).size(), 5u);
}

TEST_F(ShortcutTest, TheFirstFailingShortcutEndsTheRunAndTheEarlierOnesStay) {
    // The second link in table order is the help link. Two attempts and one file show that the run
    // stopped there without trying the other three.
    fake.faults.failNth("createShortcut", 2, os::kErrorAccessDenied);
    EXPECT_EQ(CreateStartMenuShortcuts(), 0);
    EXPECT_EQ(linksCreated().size(), 2u);
    EXPECT_EQ(fake.files.tree(folder()), std::vector<std::string>{"Velmora.lnk"});
}

// The run ends with the failure and completes: the earlier shortcut must not go with the kept
// files.
TEST_F(ShortcutTest, AnEarlierShortcutStaysWhenItsReplacementCannotBeMade) {
    ASSERT_EQ(CreateStartMenuShortcuts(), 1);
    TheUninstallLog().commit();
    fake.files.writeFile(folder() + "\\Velmora Help.lnk", "an earlier help shortcut");
    // The count starts here, after the five calls of the first run, so it is again the help link
    // that fails.
    fake.faults.failNth("createShortcut", 2, os::kErrorAccessDenied);
    EXPECT_EQ(CreateStartMenuShortcuts(), 0);
    TheUninstallLog().commit();
    EXPECT_EQ(fake.files.readFile(folder() + "\\Velmora Help.lnk"), "an earlier help shortcut");
    // Velmora.lnk was made anew, the help file was put back, and the last three are left from the
    // first run because the second did not reach them.
    EXPECT_EQ(fake.files.tree(folder()).size(), 5u);
}

TEST_F(ShortcutTest, FailuresBeforeTheShortcutsCreateNone) {
    for (const char* op : {"programsFolder", "createFolder"}) {
        SCOPED_TRACE(op);
        // A fresh platform per round gives clean counts and no folder. The calls below must reach
        // this one, not the fixture's, for the planted fault to take effect.
        os::fake::FakePlatform platform;
        platform.faults.failNth(op, 1, os::kErrorAccessDenied);
        EXPECT_EQ(CreateStartMenuShortcuts(), 0);
        EXPECT_EQ(platform.faults.callCount("createShortcut"), 0);
        EXPECT_FALSE(platform.files.exists(platform.shell.programs + "\\Velmora"));
    }
}

TEST_F(ShortcutTest, APathTooLongForALinkNameFailsThatShortcut) {
    // A Programs folder of 232 characters: "...\Velmora\Velmora Help.lnk" ends at 257, the
    // 21-character "Velmora Home Page.lnk" would end at 262.
    std::string programs = "C:\\";
    // Builds names of 50 characters: the length goes 3, 54, 105, 156, 207 and stops, as 258 would
    // be too much. The next line fills the last 25 characters.
    while (programs.size() + 51 <= 232)
        programs += std::string(50, 'p') + "\\";
    programs += std::string(232 - programs.size(), 'q');
    ASSERT_EQ(programs.size(), 232u);
    fake.files.makeFolder(programs);
    fake.shell.programs = programs;
    EXPECT_EQ(CreateStartMenuShortcuts(), 0);
    // The first two links in table order fit; the third does not and ends the run.
    EXPECT_EQ(fake.files.tree(folder()),
              (std::vector<std::string>{"Velmora Help.lnk", "Velmora.lnk"}));

    // A folder that cannot even take "Velmora".
    fake.shell.programs = "C:\\" + std::string(250, 'p');
    // 253 characters and the 8 of "\Velmora" make 261, so the run must fail at the folder itself.
    EXPECT_EQ(CreateStartMenuShortcuts(), 0);
}

TEST_F(ShortcutTest, ARefusedJoinCreatesNoShortcut) {
    // 243 characters; a separator and either 21-character name bring the path to 265.
    const std::string longFolder = "C:\\" + std::string(240, 'b');
    struct Case {
        std::string linkFolder;
        std::string baseFolder;
        int result;
    } cases[] = {
        {"C:\\Links", "C:\\Base", 1},
        {longFolder, "C:\\Base", 0},   // the link name does not fit
        {"C:\\Links", longFolder, 0},  // the target name does not fit
    };
    // C:\Base is not made, since a shortcut may be created for a target that does not exist yet.
    fake.files.makeFolder("C:\\Links");
    for (const Case& c : cases) {
        fake.faults.clear();
        EXPECT_EQ(CreateShortcut(c.linkFolder.c_str(), "Velmora Home Page.lnk",
                                 c.baseFolder.c_str(), "Velmora Home Page.url"),
                  c.result);
        // The result doubles as the expected number of calls: a name that does not fit returns 0
        // before the platform is asked to create anything.
        EXPECT_EQ(fake.faults.callCount("createShortcut"), c.result);
    }
}

}  // namespace
}  // namespace vl::testing
