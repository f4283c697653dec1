// The setup with /S against the fake: no window or message box at all, the choices of the
// command line installed as the wizard would install them, the log of every step and message,
// and the exit code of each way the run can end. Then the command line as the program takes it
// (the usage, a refused line) and the uninstaller's /S.
#include <optional>
#include <string>
#include <vector>

#include "dialogs/common_dialog.h"
#include "dialogs/log_reporter.h"
#include "ui/page_templates.h"
#include "ui/setup_command_line.h"
#include "ui/setup_exit_codes.h"
#include "ui/unattended_setup.h"
#include "ui_setup_test_support.h"

namespace vl::testing {
namespace {

// The tests pass this same path after /LOG=, so log() and the failure table can read back from the
// fake what the run wrote.
constexpr char kLog[] = "C:\\s.log";
// The tests take this file's presence as the sign that the pipe driver was installed, and its
// absence as the sign that it was left out or rolled back.
constexpr char kSystemDriver[] = "C:\\WINDOWS\\system32\\vemopipe.dll";

// Sends switches through the real parser into the unattended run. The dialog hook of SetupTest
// stays in place with no turns queued, so a modal dialog that appears by mistake fails the test in
// answer() as well as in expectNoWindow().
class UnattendedTest : public SetupTest {
  protected:
    UnattendedTest() {
        // On this family, installing the pipe driver leaves a restart pending. That is why runs
        // with the driver expect kExitRestartNeeded and runs without it expect kExitInstalled.
        fake.process.setNtFamily();
        // No owner for anything: the unattended run makes no background window.
        State().backgroundWindow = nullptr;
    }

    // Takes the switches alone, without the program's name. The parse is checked with EXPECT
    // because ASSERT cannot be used in a function that returns a value, so after a refused line
    // the run still goes ahead and the test has already failed.
    int run(const char* switches) {
        SetupArguments arguments;
        EXPECT_TRUE(ParseSetupArguments(switches, arguments)) << switches;
        return RunUnattendedSetup(arguments);
    }
    // A log that was never written reads as "<no log>", which makes a failed search in
    // expectInLog() explain itself.
    std::string log() const { return fake.files.readFile(kLog).value_or("<no log>"); }
    void expectNoWindow() {
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(fake.windows.boxes.empty()) << fake.windows.boxes.front().text;
        EXPECT_TRUE(fake.windows.unshownBoxes.empty());
        EXPECT_TRUE(fake.windows.dialogsShown.empty());
        // These two are looked up by name because dialogsShown does not list the Installing
        // dialog: after a complete wizard run it holds the five pages alone.
        for (const char* name : {"InitSetup", "Installing"})
            EXPECT_EQ(fake.windows.lastWindow(name), nullptr) << name;
    }
    void expectInLog(const std::string& text) const {
        EXPECT_NE(log().find(text), std::string::npos) << text << " not in:\n" << log();
    }
};

TEST_F(UnattendedTest, InstallsTheChosenComponentsWithoutAnyWindow) {
    const int code = run("/S /COMPONENTS=velmora,pipe /LOG=C:\\s.log /D=C:\\Silent");
    // The driver of the NT family is registered: the restart is reported, never made.
    EXPECT_EQ(code, kExitRestartNeeded);
    // The pending restart is carried by the exit code alone. The flag must be clear when the run
    // returns, or a later step that looks at it could offer or make the restart.
    EXPECT_EQ(State().rebootNeeded, 0);
    EXPECT_EQ(fake.process.restartRequests, 0);
    expectNoWindow();

    EXPECT_TRUE(fake.files.exists("C:\\Silent\\_vlunins.dat"));
    EXPECT_TRUE(fake.files.exists("C:\\Silent\\vl.exe"));
    EXPECT_TRUE(fake.files.exists("C:\\Silent\\_vlunins.exe"));
    EXPECT_TRUE(fake.files.exists(kSystemDriver));
    // These are the folders of packages 200, 300, 500, 600 and 601. Their components were not
    // chosen, so not even an empty folder may appear.
    for (const char* absent : {"Standard", "Library", "Examples", "Skins"})
        EXPECT_FALSE(fake.files.exists(std::string("C:\\Silent\\") + absent)) << absent;
    EXPECT_FALSE(fake.files.exists("C:\\Program Files\\Velmora"));

    // Each piece is searched for on its own, so the order of the steps is not checked. The last
    // one ties the log to the code returned above: kExitRestartNeeded is written as 3010.
    for (const char* step : {"Velmora 2.21 Install, unattended\r\n", "Verifying the setup file",
                             "Target folder: C:\\Silent\r\n    Components: velmora pipe\r\n",
                             "Creating the folder C:\\Silent", "Extracting package 100 of",
                             "Extracting package 450 of", "Extracting package 1000 of",
                             "Saving the uninstall information", "Registering Velmora",
                             "Creating the Start Menu items", "Installing the Vemo Pipe driver",
                             "A restart is needed", "Exit code 3010\r\n"})
        expectInLog(step);
    // Package 200 belongs to the Standard folder, which was not chosen. The searches above have
    // already shown that the log exists, so this cannot pass merely because there is no log.
    EXPECT_EQ(log().find("package 200"), std::string::npos);
}

TEST_F(UnattendedTest, WithoutChoicesItInstallsWhatTheCustomizePageStartsWith) {
    // The restart code is what shows that the pipe driver is among the default choices, since the
    // list of files below does not include it.
    EXPECT_EQ(run("/S"), kExitRestartNeeded);
    expectNoWindow();
    for (const char* file : {"vl.exe", "Standard\\saw.vmd", "Library\\reverb.vmd",
                             "Examples\\first.vpt", "Skins\\dark.ini"})
        EXPECT_TRUE(fake.files.exists(std::string("C:\\Program Files\\Velmora\\") + file)) << file;
    EXPECT_FALSE(fake.files.exists(kLog));  // no log asked for
}

TEST_F(UnattendedTest, EachFailureEndsWithItsExitCodeAndSaysWhyInTheLog) {
    struct Case {
        const char* name;
        const char* switches;
        std::function<void(os::fake::FakePlatform&)> arrange;
        int code;
        const char* logged;
    } cases[] = {
        {"damaged setup file", "/S /LOG=C:\\s.log",
         [](os::fake::FakePlatform& f) { f.resources.remove(kPackageResourceType, 601); },
         kExitCorruptSetup, "Message: The setup file is corrupt"},
        {"a file that cannot be written", "/S /COMPONENTS=0 /LOG=C:\\s.log /D=C:\\Silent",
         [](os::fake::FakePlatform& f) {
             // The file has to exist before it can be made read-only. It has the name of the file
             // in package 100, so extraction runs into it.
             f.files.writeFile("C:\\Silent\\vl.exe", "mine");
             f.files.setReadOnly("C:\\Silent\\vl.exe", true);
         },
         kExitFailed, "Message: Failed to write C:\\Silent\\vl.exe"},
        {"no room on the system drive", "/S /LOG=C:\\s.log",
         [](os::fake::FakePlatform& f) {
             // Read as in the wizard tests, where {8, 512, 10} is 40 K, this leaves 1 * 1 * 1000 =
             // 1000 bytes.
             f.files.setFreeSpace('C', {1, 1, 1000});
         },
         kExitFailed, "Message: You don't have enough free space on your Windows (C:\\) drive."},
        {"no room on the target drive", "/S /COMPONENTS=5 /LOG=C:\\s.log /D=D:\\Velmora",
         [](os::fake::FakePlatform& f) {
             // Component 5 does not include the driver and only D: is short of room, so the
             // message must be about the target drive and not the Windows drive.
             f.files.setFreeSpace('D', {1, 1, 1000});
         },
         kExitFailed, "Message: The target drive does not have enough free space."},
        {"a drive that is not there", "/S /LOG=C:\\s.log /D=Q:\\Velmora", nullptr, kExitFailed,
         "Message: The drive Q: is not available."},
        {"only the driver, without the rights", "/S /COMPONENTS=pipe /LOG=C:\\s.log",
         [](os::fake::FakePlatform& f) {
             // The driver is the only choice here, so losing it leaves nothing to install. With
             // another component chosen, the same protected key lets the run go on, as
             // WithoutTheRightsItGoesOnWithoutTheDriver shows.
             f.registry.protect(os::kHkeyLocalMachine,
                                "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32");
         },
         kExitFailed, "Message: No component is left to install"},
        {"COM refused", "/S /LOG=C:\\s.log",
         [](os::fake::FakePlatform& f) { f.shell.comResult = -1; }, kExitFailed,
         "Message: Failed to initialize COM library"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a platform of its own, so files, registry keys and protections from one
        // case cannot reach the next.
        os::fake::FakePlatform platform;
        PrepareSetupRun(platform);
        platform.process.setNtFamily();
        // With D: present in every case, the row for Q: is the only one whose target drive is
        // missing.
        platform.files.addDrive('D');
        // This must follow PrepareSetupRun(), which adds the packages and registry keys that some
        // rows then remove or protect. The row for the missing drive has nothing to arrange and
        // passes null.
        if (c.arrange) c.arrange(platform);
        SetupArguments arguments;
        ASSERT_TRUE(ParseSetupArguments(c.switches, arguments));
        EXPECT_EQ(RunUnattendedSetup(arguments), c.code);
        EXPECT_TRUE(platform.windows.boxes.empty());
        EXPECT_TRUE(platform.windows.dialogsShown.empty());
        const std::string text = platform.files.readFile(kLog).value_or("");
        EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        EXPECT_NE(text.find("Exit code " + std::to_string(c.code)), std::string::npos) << text;
        // Whatever failed, nothing of the product stays behind.
        EXPECT_FALSE(platform.files.exists("C:\\Silent\\_vlunins.dat"));
        // Only the default folder is checked for vl.exe, because the read-only row itself puts a
        // file of that name in C:\Silent.
        EXPECT_FALSE(platform.files.exists("C:\\Program Files\\Velmora\\vl.exe"));
        EXPECT_FALSE(platform.files.exists(kSystemDriver));
        // The uninstall log outlives the platform and PrepareSetupRun() does not reset it, so
        // entries of a failed run would otherwise carry over into the next case.
        TheUninstallLog().clear();
    }
}

// A folder that the Directory page would refuse or cut is a bad command line, as a switch that
// cannot be read is: nothing is written, not even the log. A damaged setup file still says so
// in the log, since the folder's limit comes from the packages.
TEST_F(UnattendedTest, AFolderThePageRefusesIsABadCommandLineThatWritesNothing) {
    // Far past the limit (258 less the longest name), yet within a path's 259 characters.
    const std::string tooLong = "C:\\Very Long" + std::string(240, 'x');
    // The longest file name in the product, "Velmora Home Page.url", has 21 characters, which puts
    // the limit at 258 - 21 = 237. The last folder has 12 + 240 = 252, so it is over the limit
    // although it is still a possible path.
    for (const std::string& folder :
         {std::string("\\Velmora"), std::string("C:\\Velmora."), std::string("C:\\Velmora \\x"),
          std::string("Velmora"), tooLong}) {
        SCOPED_TRACE(folder);
        fake.faults.clear();
        const std::string switches = "/S /LOG=C:\\s.log /D=" + folder;
        // run() also expects the parser to accept the line, so it is RunUnattendedSetup() that has
        // to refuse the folder, and it must do so before it opens the log.
        EXPECT_EQ(run(switches.c_str()), kExitBadCommandLine);
        expectNoWindow();
        EXPECT_FALSE(fake.files.exists(kLog));
        for (const char* change : {"openStream", "createFolder", "createKey", "setValue"})
            EXPECT_EQ(fake.faults.callCount(change), 0) << change;
    }
    fake.resources.remove(kPackageResourceType, 601);
    EXPECT_EQ(run(("/S /LOG=C:\\s.log /D=" + tooLong).c_str()), kExitCorruptSetup);
    expectInLog("Message: The setup file is corrupt");
}

TEST_F(UnattendedTest, WithoutTheRightsItGoesOnWithoutTheDriver) {
    fake.registry.protect(os::kHkeyLocalMachine,
                          "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32");
    // The driver drops out and velmora remains, so the run succeeds, and with no driver registered
    // the code is kExitInstalled rather than kExitRestartNeeded.
    EXPECT_EQ(run("/S /COMPONENTS=velmora,pipe /LOG=C:\\s.log"), kExitInstalled);
    expectNoWindow();
    EXPECT_TRUE(fake.files.exists("C:\\Program Files\\Velmora\\vl.exe"));
    EXPECT_FALSE(fake.files.exists(kSystemDriver));
    expectInLog("Question: Warning! The Velmora contains a MIDI pipe");
    // With nobody to ask, the run picks the answer itself and logs it beside the question.
    expectInLog("Answer: Continue, without the MIDI pipe driver");
}

TEST_F(UnattendedTest, AProcessorAdviceGoesToTheLog) {
    fake.process.features = 0x1;  // a floating-point unit, no conditional moves
    EXPECT_EQ(run("/S /COMPONENTS=skins /LOG=C:\\s.log"), kExitInstalled);
    expectNoWindow();
    // The second line of a message is indented by four spaces in the log, as the Components line
    // is under the target folder.
    expectInLog("Message: The Velmora is optimized to run on Pentium II, Celeron\r\n    or");
}

TEST_F(UnattendedTest, TheStoredFolderIsTheDefaultAndTheCommandLineWins) {
    fake.registry.setString(os::kHkeyCurrentUser, "SOFTWARE\\Kestrin\\Velmora", "InstallDir",
                            "D:\\Earlier");
    // Without the drive the stored folder would end the run with "The drive D: is not available."
    fake.files.addDrive('D');
    EXPECT_EQ(run("/S /COMPONENTS=skins"), kExitInstalled);
    EXPECT_TRUE(fake.files.exists("D:\\Earlier\\Skins\\dark.ini"));
    // Nothing is reset after the first run, so /D has to win over whatever folder that run left in
    // the state and the registry.
    EXPECT_EQ(run("/S /COMPONENTS=skins /D=D:\\Later"), kExitInstalled);
    EXPECT_TRUE(fake.files.exists("D:\\Later\\Skins\\dark.ini"));
}

TEST_F(UnattendedTest, TheProgramsLineIsRefusedOrAnsweredBeforeAnythingElse) {
    // The answer is either kRunTheSetup, meaning go on, or the exit code to end with. The last
    // rows show that a silent switch counts wherever it stands, in lower case and with a dash too.
    struct Case {
        const char* line;
        int answer;
        bool usageShown;
    } cases[] = {
        {"setup.exe", kRunTheSetup, false},
        {"\"C:\\My Files\\setup.exe\" /S /D=C:\\x", kRunTheSetup, false},
        {"setup.exe /?", kExitInstalled, true},
        {"setup.exe /BOGUS", kExitBadCommandLine, true},
        {"setup.exe /S /BOGUS", kExitBadCommandLine, false},
        {"setup.exe /COMPONENTS=drums /S", kExitBadCommandLine, false},
        // /S shows nothing, whatever else the line says: the usage refuses the line.
        {"setup.exe /S /?", kExitBadCommandLine, false},
        {"setup.exe -? /D=C:\\x -s /LOG=C:\\s.log", kExitBadCommandLine, false},
        {"setup.exe /? /BOGUS /s", kExitBadCommandLine, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        fake.windows.boxes.clear();
        // Unlike run(), this is the whole line with the program's name in front, which may be
        // quoted and contain a space.
        fake.process.startedWith = c.line;
        SetupArguments arguments;
        EXPECT_EQ(TakeCommandLine(arguments), c.answer);
        // ASSERT stops here on a wrong count, because the checks below read boxes[0].
        ASSERT_EQ(fake.windows.boxes.size(), c.usageShown ? 1u : 0u);
        if (c.usageShown) {
            EXPECT_EQ(fake.windows.boxes[0].text, SetupUsage());
            EXPECT_EQ(fake.windows.boxes[0].owner, nullptr);
        }
    }
    // Nothing was read or written on the way.
    EXPECT_EQ(fake.faults.callCount("openStream"), 0);
    EXPECT_EQ(fake.faults.callCount("createFolder"), 0);
    EXPECT_EQ(fake.faults.callCount("setValue"), 0);
}

TEST_F(UnattendedTest, TheUsageNamesEverySwitchAndExitCode) {
    // The entry for 0 is searched for with its line break and text, since a bare 0 would also be
    // found inside codes such as 1602.
    const std::string usage = SetupUsage();
    for (const char* part :
         {"/S", "/LOG=", "/NORESTART", "/COMPONENTS=", "/D=", "velmora 0", "skins 5",
          "\n0   installed", "3010", "1641", "1602", "1603", "1618", "1620", "1639"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

TEST_F(UnattendedTest, TheWizardStartsFromTheCommandLinesChoicesAndReportsItsEnd) {
    // Customize shows the components of the line, Directory its folder; the user leaves.
    user({{"Welcome", kPageNext},
          {"License", kPageNext},
          {"Customize", kPageNext,
           [](os::fake::FakeWindow& page) {
               // The usage gives skins the number 5, so only that box may be ticked. The others
               // must be cleared and not left at their default.
               for (int k = 0; k < kOptionalComponentCount; ++k)
                   EXPECT_EQ(page.item(kFirstComponentBox + k).checkState, k == 5 ? 1u : 0u) << k;
           }},
          {"Directory", kPageLeave, [](os::fake::FakeWindow& page) {
               EXPECT_EQ(page.item(kFolderEdit).text, "C:\\Preset");
           }}});
    fake.windows.answers = {os::kIdYes};  // yes, leave
    // The fixture took the background window away for the unattended runs, but the wizard shows
    // its pages over it.
    State().backgroundWindow = fake.windows.makeWindow("Title").handle();
    SetupArguments arguments;
    ASSERT_TRUE(ParseSetupArguments("/COMPONENTS=skins /D=C:\\Preset", arguments));
    EXPECT_EQ(RunSetup(arguments), kExitUserLeft);
    EXPECT_TRUE(userDone());
}

TEST_F(UnattendedTest, TheWizardsEndGivesItsExitCodeAndNoRestartLeavesTheOfferOut) {
    struct Case {
        const char* switches;
        int code;
    } cases[] = {
        {"/COMPONENTS=velmora /NORESTART", kExitInstalled},
        // The driver of the NT family is registered: a restart is needed, and not offered.
        {"/COMPONENTS=velmora,pipe /NORESTART", kExitRestartNeeded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches);
        os::fake::FakePlatform platform;
        PrepareSetupRun(platform);
        platform.process.setNtFamily();
        // PrepareSetupRun() replaces the whole state, so the window has to be set after it.
        State().backgroundWindow = platform.windows.makeWindow("Title").handle();
        // Every page goes on; a restart offer would find no end code and fail the case.
        platform.windows.endCodes = {kPageNext, kPageNext, kPageNext, kPageNext, kPageNext};
        SetupArguments arguments;
        ASSERT_TRUE(ParseSetupArguments(c.switches, arguments));
        EXPECT_EQ(RunSetup(arguments), c.code);
        EXPECT_EQ(platform.windows.dialogsShown,
                  (std::vector<std::string>{"Welcome", "License", "Customize", "Directory",
                                            "AboutToInstall"}));
        EXPECT_EQ(State().rebootNeeded, 0);
        // With the flag clear, the code comes back unchanged, even kExitRestartNeeded, and no
        // restart is requested.
        EXPECT_EQ(RestartWhenPending(c.code), c.code);
        EXPECT_EQ(platform.process.restartRequests, 0);
        TheUninstallLog().clear();
    }
}

}  // namespace
}  // namespace vl::testing
