// The uninstaller from start to end on the fake platform: installed with the setup's own
// functions, removed, and the machine compared with what it was before.
#include <string>
#include <vector>

#include "support/expected_keys.h"
#include "uninstall/uninstall_result.h"
#include "uninstall_support.h"

namespace vl::testing {
namespace {

using UninstallRunTest = UninstallTest;

// Where the finisher's copy lies on the fake platform. uninstall() plays the first process, which
// removes what it can, copies the program here and starts the copy; finish() then plays that copy,
// which takes the program and the folder. It must therefore come after uninstall().
constexpr const char* kCopy = "C:\\WINDOWS\\TEMP\\vlu1A2B.tmp";

// The machine as it was, plus what only the next start takes away: the finisher's copy, and on
// the NT family the system's deletion of it (the other family's is a line of wininit.ini).
Machine WithFinisherCopy(Machine m, bool ntFamily = true) {
    m.files.push_back("WINDOWS\\TEMP\\vlu1A2B.tmp = the uninstaller");
    std::sort(m.files.begin(), m.files.end());
    if (ntFamily) m.pending.push_back(std::string(kCopy) + " -> ");
    return m;
}

TEST_F(UninstallRunTest, RemovesEverythingAndTheFinisherTakesTheProgramAndTheFolder) {
    const Machine before = machine();
    install();
    ASSERT_TRUE(fake.registry.keyExists(hkcu, "SOFTWARE\\Kestrin\\Velmora"));
    ASSERT_TRUE(fake.files.exists(fake.shell.programs + "\\Velmora\\Uninstall Velmora.lnk"));

    EXPECT_EQ(uninstall(), kUninstallDone);
    EXPECT_EQ(fake.windows.dialogsShown, (std::vector<std::string>{"AskUninstall"}));
    ASSERT_EQ(fake.windows.boxes.size(), 1u);
    EXPECT_EQ(fake.windows.boxes[0].text, "Velmora was removed from your computer.");
    EXPECT_EQ(fake.windows.boxes[0].title, "Velmora 2.21 Uninstall");
    // Until the first process has ended, its own file and the folder stay, with the journal
    // that says only the program is left (the finisher takes both).
    EXPECT_EQ(fake.files.tree(kInstallFolder),
              (std::vector<std::string>{"_vlunins.exe", "_vlunins.jnl"}));
    ASSERT_EQ(fake.process.started.size(), 1u);
    EXPECT_EQ(fake.process.started[0].program, kCopy);
    EXPECT_EQ(fake.files.readFile(kCopy), "the uninstaller");

    finish();
    EXPECT_EQ(machine(), WithFinisherCopy(before));
    // The copy goes at the next start; nothing else waits for it.
    EXPECT_EQ(fake.files.pendingRenames,
              (std::vector<std::pair<std::string, std::string>>{{kCopy, ""}}));
}

TEST_F(UninstallRunTest, OnThe9xFamilyTheCopyGoesThroughWininit) {
    use9x();
    const Machine before = machine();
    install();
    EXPECT_EQ(uninstall(), kUninstallDone);
    finish();
    Machine expected = WithFinisherCopy(before, false);
    expected.profiles["wininit.ini rename"] = {"NUL=C:\\WINDOWS\\TEMP\\vlu1A2B.tmp"};
    EXPECT_EQ(machine(), expected);
    EXPECT_TRUE(fake.files.pendingRenames.empty());
}

TEST_F(UninstallRunTest, TheUsersOwnFileStaysWithItsFolders) {
    install();
    // One file in a subfolder and one directly in the folder, so that both Work and the
    // installation folder have a reason to stay.
    fake.files.writeFile(at("Work\\mine.vlp"), "my patch");
    fake.files.writeFile(at("notes.txt"), "my notes");
    // Keeping the user's files is a normal end, not an incomplete one, and the finisher still has
    // the program to take.
    EXPECT_EQ(uninstall(), kUninstallDone);
    ASSERT_EQ(fake.windows.boxes.size(), 1u);
    EXPECT_EQ(fake.windows.boxes[0].text,
              "Velmora was removed from your computer, except for what is named below.\n\n"
              "These files and folders in the Velmora folder are not part of Velmora. They were "
              "kept, with the folders that hold them:\n"
              "C:\\Program Files\\Velmora\\Work\\mine.vlp\n"
              "C:\\Program Files\\Velmora\\notes.txt");
    finish();
    // A trailing backslash marks a folder in this listing. The program is gone as well, although
    // its folder had to stay.
    EXPECT_EQ(fake.files.tree(kInstallFolder),
              (std::vector<std::string>{"Work\\", "Work\\mine.vlp", "notes.txt"}));
}

TEST_F(UninstallRunTest, NoRemovesNothing) {
    install();
    const Machine installed = machine();
    // The answer 2 declines. The comparison with the installed state also shows that no copy of
    // the program was left in the temporary folder.
    EXPECT_EQ(uninstall(2), kUninstallDeclined);
    EXPECT_TRUE(fake.windows.boxes.empty());
    EXPECT_TRUE(fake.process.started.empty());
    EXPECT_EQ(machine(), installed);
}

// Each pass damages the log in one way only: no file, four wrong bytes at the start with the rest
// whole, or the last byte cut off, so that the last entry's length promises more than is there.
// Without a readable log there is no list to go by, so the run ends before the question.
TEST_F(UninstallRunTest, AMissingOrDamagedLogRemovesNothing) {
    for (const char* damage : {"missing", "signature", "short"}) {
        SCOPED_TRACE(damage);
        install();
        // A copy of the contents, not a reference, since the file itself is about to be deleted or
        // overwritten.
        const std::string bytes = *fake.files.readFile(logFile());
        if (std::string(damage) == "missing")
            fake.files.deleteFile(logFile().c_str());
        else if (std::string(damage) == "signature")
            fake.files.writeFile(logFile(), "\xE0\xAA\x49\x58" + bytes.substr(4));
        else
            fake.files.writeFile(logFile(), bytes.substr(0, bytes.size() - 1));
        // Taken after the damage, so the comparison shows only what the uninstaller did.
        const Machine damaged = machine();
        // Boxes and dialogs gather over the passes; without clearing them the checks for one box
        // and no dialog would fail on the second pass.
        fake.windows.boxes.clear();
        fake.windows.dialogsShown.clear();
        EXPECT_EQ(uninstall(), kUninstallNoLog);
        EXPECT_TRUE(fake.windows.dialogsShown.empty());  // not even asked
        ASSERT_EQ(fake.windows.boxes.size(), 1u);
        EXPECT_EQ(fake.windows.boxes[0].text,
                  "The uninstall information of Velmora "
                  "(C:\\Program Files\\Velmora\\_vlunins.dat) is missing or damaged.\n"
                  "Nothing was removed.");
        EXPECT_TRUE(fake.process.started.empty());
        EXPECT_EQ(machine(), damaged);
        // Puts the whole log back, so that the next pass starts from an undamaged installation.
        fake.files.writeFile(logFile(), bytes);
    }
}

TEST_F(UninstallRunTest, RunningItAgainAfterwardsDoesNoHarm) {
    install();
    // Keeps the folder alive through the first run, so that there is a place to put the program
    // back into.
    fake.files.writeFile(at("Work\\mine.vlp"), "my patch");
    EXPECT_EQ(uninstall(), kUninstallDone);
    finish();
    // The user puts a copy of the program back into what is left, and starts it.
    fake.files.writeFile(program(), "the uninstaller");
    // Holds the user's patch and the program just put back, and the second run must leave both.
    const Machine left = machine();
    EXPECT_EQ(uninstall(), kUninstallNoLog);
    EXPECT_EQ(machine(), left);
}

TEST_F(UninstallRunTest, ATamperedLogDeletesNothingOutsideTheFolder) {
    install();
    const std::vector<std::string> victims = {"C:\\Program Files\\victim.txt",
                                              "C:\\Program Files\\Velmora2\\victim.txt",
                                              "C:\\WINDOWS\\victim.txt", "D:\\victim.txt"};
    fake.files.addDrive('D');
    for (const std::string& v : victims)
        fake.files.writeFile(v, "keep me");
    fake.files.makeFolder("C:\\Empty");
    UninstallLog& log = TheUninstallLog();
    ASSERT_EQ(log.load(logFile().c_str()), 1);
    for (const char* entry :
         {"C:\\Program Files\\Velmora\\..\\victim.txt", "C:\\Program Files\\Velmora2\\victim.txt",
          "C:/Program Files/Velmora/Skins/../../../WINDOWS/victim.txt", "D:\\victim.txt"})
        log.add(entry, UninstallLog::kFile);
    log.add("C:\\Empty", UninstallLog::kFolder);
    log.add("C:\\Program Files\\Velmora2", UninstallLog::kFolder);
    ASSERT_EQ(log.save(logFile().c_str()), 1);
    log.clear();

    // What the log names outside the folder is not the installation's: nothing of that is left.
    EXPECT_EQ(uninstall(), kUninstallDone);
    for (const std::string& v : victims)
        EXPECT_EQ(fake.files.readFile(v), "keep me") << v;
    EXPECT_TRUE(fake.files.isFolder("C:\\Empty"));
    ASSERT_EQ(fake.windows.boxes.size(), 1u);
    EXPECT_EQ(fake.windows.boxes[0].text,
              "Velmora was removed from your computer, except for what is named below.\n\n"
              "The uninstall information also names these items, which are not part of "
              "Velmora. They were left alone:\n"
              "C:\\Program Files\\Velmora2\n"
              "C:\\Empty\n"
              "D:\\victim.txt\n"
              "C:/Program Files/Velmora/Skins/../../../WINDOWS/victim.txt\n"
              "C:\\Program Files\\Velmora2\\victim.txt\n"
              "C:\\Program Files\\Velmora\\..\\victim.txt");
    // Inside the folder, everything went as usual.
    finish();
    EXPECT_FALSE(fake.files.exists(kInstallFolder));
    EXPECT_FALSE(fake.registry.keyExists(hkcu, "SOFTWARE\\Kestrin"));
}

// Both installations share one registration, one set of shortcuts and one driver file, and the
// second took them over. Removing the first may take only its own folder.
TEST_F(UninstallRunTest, AnInstallationIntoAnotherFolderKeepsWhatIsNowItsOwn) {
    install();
    fake.files.addDrive('D');
    install("D:\\Velmora");
    const std::vector<std::string> second = fake.files.tree("D:\\Velmora");
    // Reads the registry anew at each call, so the checks before and after the removal do not see
    // the same old value.
    const auto registered = [&] {
        return fake.registry.value(hkcu, "SOFTWARE\\Kestrin\\Velmora", "InstallDir");
    };
    // "D:\Velmora" has 10 characters and the stored data includes the terminating null, hence 11.
    // Without the length the string would end before that null and never be equal.
    ASSERT_EQ(registered()->data, std::string("D:\\Velmora\0", 11));

    // The folder the program is started from decides which installation is removed, so the run is
    // set to start from the first one.
    fake.process.programPath = std::string(kInstallFolder) + "\\_vlunins.exe";
    EXPECT_EQ(uninstall(), kUninstallDone);
    finish();
    EXPECT_FALSE(fake.files.exists(kInstallFolder));
    // The registration, the shortcuts and the driver now serve the installation on D:.
    EXPECT_EQ(fake.files.tree("D:\\Velmora"), second);
    ASSERT_TRUE(registered().has_value());
    EXPECT_EQ(registered()->data, std::string("D:\\Velmora\0", 11));
    EXPECT_TRUE(fake.registry.value(
        hkcu, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora",
        "UninstallString"));
    EXPECT_TRUE(fake.registry.value(
        hklm, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vl.exe", ""));
    EXPECT_EQ(fake.shell.shortcutTarget(fake.shell.programs + "\\Velmora\\Uninstall Velmora.lnk"),
              "D:\\Velmora\\_vlunins.exe");
    const std::string driver = fake.files.systemFolder + "\\vemopipe.dll";
    EXPECT_TRUE(fake.files.exists(driver));
    const auto count = fake.registry.value(
        hklm, "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", driver);
    ASSERT_TRUE(count.has_value());
    // The count is a 32-bit number with its lowest byte first. It stands at 1, for the
    // installation that still uses the driver.
    EXPECT_EQ(count->data, std::string("\1\0\0\0", 4));
    EXPECT_TRUE(fake.registry.value(hklm, "SOFTWARE\\Kestrin\\Velmora", "VemoPipe"));
}

TEST_F(UninstallRunTest, ADriverInUseGoesAtTheNextStartAndTheRestartIsOffered) {
    for (int restartAnswer : {2, 1}) {
        SCOPED_TRACE(restartAnswer);
        install();
        const std::string driver = fake.files.systemFolder + "\\vemopipe.dll";
        fake.files.setInUse(driver, true);
        fake.windows.boxes.clear();
        fake.windows.dialogsShown.clear();
        fake.files.pendingRenames.clear();
        fake.process.restartRequests = 0;
        EXPECT_EQ(uninstall(1, restartAnswer), kUninstallDone);
        EXPECT_EQ(fake.windows.dialogsShown,
                  (std::vector<std::string>{"AskUninstall", "AskRestart"}));
        ASSERT_GE(fake.files.pendingRenames.size(), 1u);
        EXPECT_EQ(fake.files.pendingRenames[0], std::make_pair(driver, std::string()));
        EXPECT_EQ(fake.process.restartRequests, restartAnswer == 1 ? 1 : 0);
        // With the restart, the program, its journal and the folder are taken at the next
        // start as well.
        EXPECT_EQ(fake.files.pendingRenames.size(), restartAnswer == 1 ? 5u : 2u);
        // The finisher was started before the restart was asked for.
        EXPECT_EQ(fake.process.started.size(), 1u);
        fake.files.setInUse(driver, false);
        fake.files.deleteFile(driver.c_str());
        finish();
    }
}

// A driver file that another program holds open with no sharing cannot be told to be ours: the
// driver stays whole, and with it what lets the uninstall run again (the log naming the driver's
// source file, the uninstall entry and the program). Run again once the file is free, the
// uninstall finishes the job and the machine is as before the installation.
class HeldDriverTest : public UninstallRunTest {
  protected:
    // expectedAfter is worked out by the caller before this function installs anything, so it
    // describes the machine before the installation plus the finisher's leftovers. entryRoot and
    // driverName differ between the two families.
    void uninstallTwice(const std::string& driverName, os::RegKey entryRoot,
                        const Machine& expectedAfter) {
        install();
        const std::string driver = fake.files.systemFolder + "\\" + driverName;
        ASSERT_TRUE(fake.files.exists(driver));
        fake.files.setHeldExclusively(driver, true);
        // The first run keeps everything a second one needs. No finisher may be started either, as
        // it would take the program away.
        EXPECT_EQ(uninstall(), kUninstallIncomplete);
        EXPECT_TRUE(fake.files.exists(logFile()));
        EXPECT_TRUE(fake.files.exists(program()));
        EXPECT_TRUE(fake.files.exists(driver));
        EXPECT_TRUE(fake.registry.keyExists(entryRoot, kUninstall));
        EXPECT_TRUE(fake.registry.value(hklm, kProduct, "VemoPipe"));
        EXPECT_TRUE(fake.process.started.empty());

        fake.files.setHeldExclusively(driver, false);
        // Drops the message of the first run, so that the one checked below must come from the
        // second.
        fake.windows.boxes.clear();
        EXPECT_EQ(uninstall(), kUninstallDone);
        ASSERT_FALSE(fake.windows.boxes.empty());
        EXPECT_EQ(fake.windows.boxes.back().text, "Velmora was removed from your computer.");
        finish();
        EXPECT_EQ(machine(), expectedAfter);
    }
};

TEST_F(HeldDriverTest, OnTheNtFamily) {
    // The NT family lists the entry for the user who installed.
    uninstallTwice("vemopipe.dll", hkcu, WithFinisherCopy(machine()));
}

TEST_F(HeldDriverTest, OnThe9xFamily) {
    use9x();
    Machine expected = WithFinisherCopy(machine(), false);
    expected.profiles["wininit.ini rename"] = {"NUL=C:\\WINDOWS\\TEMP\\vlu1A2B.tmp"};
    uninstallTwice("vemopipe.drv", hklm, expected);
}

}  // namespace
}  // namespace vl::testing
