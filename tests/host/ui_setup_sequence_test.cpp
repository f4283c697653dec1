// One run of the whole setup against the fake: the splash and its minimum time, the packages
// verified for the family, the default folder (Windows drive, stored folder), the closing
// messages in their order with the restart offer, a corrupt setup file, and the entry's steps
// (facts, COM, the restart at the end).
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/common_dialog.h"
#include "system/restart.h"
#include "ui/page_templates.h"
#include "ui/setup_exit_codes.h"
#include "ui/setup_sequence.h"
#include "ui_setup_test_support.h"

namespace vl::testing {
namespace {

// Runs the setup from splash to closing messages against a fake platform and checks what the user
// saw, what the shared state holds and how the program would end. A scripted list of turns plays
// the user: each dialog shown takes the next turn, whose command ends it. RunSetup returns a code,
// which RestartWhenPending then turns into the final one, asking the system for a restart if one
// was accepted. The state, the catalogue and the pre-install checks outlive a run, so tests that
// run the setup several times put them back between runs.
constexpr char kLeaveQuestion[] =
    "The Velmora setup is not complete.\nAre you sure you want to leave?";
constexpr char kVisit[] =
    "Don't forget to visit Velmora home page\nfor lots of patches and additional info.";
constexpr char kProductKey[] = "SOFTWARE\\Kestrin\\Velmora";

// Adds to the setup fixture the shortest possible user and a clock that moves during the
// verification.
class SequenceTest : public SetupTest {
  protected:
    // The user leaves at once.
    void leaveAtWelcome() { user({{"Welcome", kPageLeave}}); }
    // The verification (and whatever else runs between the two clock readings) takes ms.
    void verificationTakes(std::uint32_t ms) {
        // The hook counts clock readings from the moment it is installed. The second reading finds
        // the clock moved on by ms and later ones add nothing, so it has to be installed afresh
        // before each run.
        fake.process.onTickCount = [this, ms, calls = 0]() mutable {
            if (++calls == 2) fake.process.ticks += ms;
        };
    }
    // Counts how often the message queue was drained on behalf of the given window.
    int drainsOf(os::WindowHandle window) const {
        int n = 0;
        for (os::WindowHandle w : fake.windows.pumpedFor)
            n += w == window;
        return n;
    }
};

TEST_F(SequenceTest, TheSplashStaysAtLeastTwoSeconds) {
    // The expected sleep is what is missing from 2000 ms: 300 ms of work leave 1700, 1999 leave 1,
    // and from 2000 on there is no sleep at all. In the wrapping case the counter goes from
    // 0xFFFFFF00 to 44, and the unsigned difference is still 300.
    struct Case {
        std::uint32_t startTicks;
        std::uint32_t verificationMs;
        std::vector<std::uint32_t> sleeps;
    } cases[] = {
        {100000, 300, {1700}}, {100000, 2500, {}},         {100000, 1999, {1}},
        {100000, 2000, {}},    {0xFFFFFF00u, 300, {1700}},  // the counter wraps during the
                                                            // verification
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verificationMs);
        // The cases share one fixture, so the clock and the records of the previous run are put
        // back first.
        fake.process.ticks = c.startTicks;
        fake.process.sleeps.clear();
        fake.windows.pumpedFor.clear();
        ResetCatalogueForTesting();
        verificationTakes(c.verificationMs);
        leaveAtWelcome();
        RunSetup();
        EXPECT_EQ(fake.process.sleeps, c.sleeps);
        os::fake::FakeWindow* splash = fake.windows.lastWindow("InitSetup");
        ASSERT_NE(splash, nullptr);
        // Drained after it is shown, after the folder is read, and after the sleep.
        EXPECT_EQ(drainsOf(splash->handle()), c.sleeps.empty() ? 2 : 3);
        EXPECT_TRUE(splash->destroyed);
        EXPECT_FALSE(splash->visible);
        // The global handle must be cleared along with the window, or later code would use a
        // destroyed one as an owner.
        EXPECT_EQ(SplashWindow(), nullptr);
    }
}

TEST_F(SequenceTest, TheSplashIsOwnedByTheBackgroundAndCentresWithoutACaption) {
    leaveAtWelcome();
    RunSetup();
    os::fake::FakeWindow* splash = fake.windows.lastWindow("InitSetup");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->owner, State().backgroundWindow);
    EXPECT_EQ(splash->proc, &SplashProc);
    EXPECT_EQ(splash->title, "");
    // Centred on a 640 by 480 screen, a splash of 300 by 200 lands at 170, 140.
    EXPECT_EQ(splash->rect.left, (640 - 300) / 2);
    EXPECT_EQ(splash->rect.top, (480 - 200) / 2);
    EXPECT_EQ(splash->positionFlags, os::kSwpNoActivate);
    // The fake's system brushes are 0x5000 plus the colour index, so this is the button face
    // brush.
    EXPECT_EQ(splash->send(os::kWmCtlColorStatic, 0x1234), 0x5000 + os::kColorBtnFace);
    EXPECT_EQ(fake.windows.lastTextBackground, 0x00C0C0C0u);
    EXPECT_EQ(splash->send(os::kWmCtlColorEdit), 0);
    EXPECT_EQ(splash->send(os::kWmCommand, kPageLeave), 0);  // no buttons, nothing to end
}

TEST_F(SequenceTest, ASplashThatCannotBeMadeIsAnInternalError) {
    // The splash is the first dialog created, so failing the first creation hits it.
    fake.faults.failNth("createDialog", 1, 0);
    expectInternalError(135, [] { RunSetup(); });
}

TEST_F(SequenceTest, EachFamilyVerifiesItsOwnDriverPackageAndAllIsChosen) {
    for (bool nt : {true, false}) {
        SCOPED_TRACE(nt);
        ResetCatalogueForTesting();
        // The lookups are counted per family, so those of the previous pass must go.
        fake.resources.lookups.clear();
        // Starting from zero proves that the run itself selects everything.
        for (int k = 0; k < kComponentCount; ++k)
            State().selected[k] = 0;
        if (nt)
            fake.process.setNtFamily();
        else
            fake.process.set9xFamily();
        leaveAtWelcome();
        RunSetup();
        const std::vector<std::uint16_t>& ids = fake.resources.lookups;
        // Package 450 is looked up on the NT family and 400 on 9x, once each, and the other
        // family's package is not touched.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 450), nt ? 1 : 0);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 400), nt ? 0 : 1);
        for (int k = 0; k < kComponentCount; ++k)
            EXPECT_EQ(State().selected[k], 1) << k;
        // The sizes come out of the verified packages, so a positive value shows that the run has
        // filled them in.
        EXPECT_GT(SizesOf(kProgramComponent).contentBytes, 0);
    }
}

TEST_F(SequenceTest, ACorruptSetupFileSaysSoOverTheSplashAndNothingElse) {
    // One missing package is enough for the whole setup file to count as corrupt.
    fake.resources.remove(kPackageResourceType, 601);
    RunSetup();
    ASSERT_EQ(fake.windows.boxes.size(), 1u);
    os::fake::FakeWindow* splash = fake.windows.lastWindow("InitSetup");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(fake.windows.boxes[0].text, "The setup file is corrupt");
    EXPECT_EQ(fake.windows.boxes[0].owner, splash->handle());
    EXPECT_TRUE(fake.windows.dialogsShown.empty());  // no wizard
    // The minimum display time is not waited for when the verification fails.
    EXPECT_TRUE(fake.process.sleeps.empty());
    // The splash goes with its owner at the end of the program.
    EXPECT_TRUE(splash->visible);
    EXPECT_FALSE(splash->destroyed);
}

TEST_F(SequenceTest, TheDefaultFolderTakesTheWindowsDriveOrTheStoredFolder) {
    // Only the drive letter of the Windows folder is used, in the case it is written in; a path
    // without a letter in front of the colon falls back to C. A stored folder takes precedence
    // when it can be used.
    struct Case {
        const char* name;
        std::string windowsFolder;
        // Puts a stored folder into the registry; null where the case has none.
        std::function<void(os::fake::FakePlatform&)> store;
        std::string expected;
    } cases[] = {
        {"upper case", "D:\\WINDOWS", nullptr, "D:\\Program Files\\Velmora"},
        {"lower case", "d:\\winnt", nullptr, "d:\\Program Files\\Velmora"},
        {"slash", "E:/WINDOWS", nullptr, "E:\\Program Files\\Velmora"},
        {"network path", "\\\\server\\share\\WINDOWS", nullptr, "C:\\Program Files\\Velmora"},
        {"no drive letter", "1:\\WINDOWS", nullptr, "C:\\Program Files\\Velmora"},
        {"stored folder wins", "D:\\WINDOWS",
         [](os::fake::FakePlatform& f) {
             f.registry.setString(os::kHkeyCurrentUser, kProductKey, "InstallDir",
                                  "E:\\Apps\\Velmora");
         },
         "E:\\Apps\\Velmora"},
        {"an expandable string is ignored", "D:\\WINDOWS",
         [](os::fake::FakePlatform& f) {
             f.registry.setString(os::kHkeyCurrentUser, kProductKey, "InstallDir", "%APPS%",
                                  os::kRegExpandSz);
         },
         "D:\\Program Files\\Velmora"},
        {"an empty string is taken", "D:\\WINDOWS",
         [](os::fake::FakePlatform& f) {
             // An empty value counts as stored, so the result is empty and the drive rule does not
             // step in.
             f.registry.setString(os::kHkeyCurrentUser, kProductKey, "InstallDir", "");
         },
         ""},
        {"a value too long for the buffer is ignored", "D:\\WINDOWS",
         [](os::fake::FakePlatform& f) {
             // 303 characters do not fit, and the value is dropped as a whole, not cut.
             f.registry.setString(os::kHkeyCurrentUser, kProductKey, "InstallDir",
                                  "E:\\" + std::string(300, 'x'));
         },
         "D:\\Program Files\\Velmora"},
        {"a key the user may not write is not read", "D:\\WINDOWS",
         [](os::fake::FakePlatform& f) {
             f.registry.setString(os::kHkeyCurrentUser, kProductKey, "InstallDir", "E:\\Apps");
             // The value is there but the key is protected, so the default folder in the result
             // shows that it was not read.
             f.registry.protect(os::kHkeyCurrentUser, kProductKey);
         },
         "D:\\Program Files\\Velmora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        os::fake::FakePlatform platform;  // a fresh registry and sandbox for each case
        // The folder is kept in the shared state and would otherwise carry over from the previous
        // case.
        State() = SetupState{};
        ResetCatalogueForTesting();
        ResetPreInstallChecksForTesting();
        // The new platform has no packages of its own. Without them the run would stop at the
        // corrupt file message.
        for (const TestPackage& p : SetupProduct())
            platform.resources.add(kPackageResourceType, static_cast<std::uint16_t>(p.id),
                                   WriteTestPackage(p));
        platform.windows.endCodes = {kPageLeave};  // Welcome, unseen
        platform.files.windowsFolder = c.windowsFolder;
        if (c.store) c.store(platform);
        RunSetup();
        EXPECT_EQ(std::string(State().targetFolder), c.expected);
    }
}

TEST_F(SequenceTest, AStoredFolderWithoutTerminatorIsCutToTheBuffer) {
    os::RegKey key = 0;
    ASSERT_EQ(os::registry().createKey(os::kHkeyCurrentUser, kProductKey, key), 0);
    // The 3 + 257 bytes fill a buffer of 260 completely and leave no room for a terminator, so the
    // last byte has to give way and 259 remain.
    const std::string raw = "E:\\" + std::string(257, 'x');  // 260 bytes, no terminator
    // The raw call is used because the stated size must leave out the terminator.
    ASSERT_EQ(os::registry().setValue(key, "InstallDir", os::kRegSz, raw.data(), 260), 0);
    os::registry().closeKey(key);
    leaveAtWelcome();
    RunSetup();
    EXPECT_EQ(std::string(State().targetFolder), raw.substr(0, 259));
}

TEST_F(SequenceTest, AFailedWindowsFolderQueryKeepsDriveC) {
    fake.faults.failNth("windowsDirectory", 1, os::kErrorAccessDenied);
    // On another drive than C, so that the expected folder can only come from the fallback.
    fake.files.windowsFolder = "D:\\WINDOWS";
    leaveAtWelcome();
    RunSetup();
    EXPECT_STREQ(State().targetFolder, "C:\\Program Files\\Velmora");
}

// A package whose checksum holds but whose stream ends before a file its header lists: the
// start-up's check passes, the extraction finds it corrupt.
std::string PackageWithACutStream(const TestPackage& package) {
    TestPackage longer = package;
    // The extra file is listed in the header of the longer package but has no data in the shorter
    // one's stream.
    longer.files.push_back({package.files.back().name + ".more", Text(40, 20)});
    const std::string whole = WriteTestPackage(longer);
    const std::string cut = WriteTestPackage(package);
    // Joins the header of the longer package to the stream of the shorter one, each cut at its own
    // stream offset because the headers differ in length.
    std::string result = whole.substr(0, StreamOffset(whole)) + cut.substr(StreamOffset(cut));
    // The first four bytes hold the total size, little-endian, and must match the joined file. The
    // resealing comes last so that the checksum covers this change too.
    StoreLe32(result.data(), static_cast<std::uint32_t>(result.size()));
    Reseal(result);
    return result;
}

// The closing messages by the wizard's result and the pending restart, what the restart
// offer's answer leaves for the end of the program, and the exit code of each.
TEST_F(SequenceTest, TheClosingMessagesFollowTheResultAndThePendingRestart) {
    // The box is unchecked and its click reported before the turn's Next command. In the cases
    // below, an installation without the pipe driver needs no restart.
    const UserTurn noPipe = {"Customize", kPageNext, [](os::fake::FakeWindow& page) {
                                 page.item(kFirstComponentBox + kPipeDriverComponent).checkState =
                                     os::kBstUnchecked;
                                 page.command(kFirstComponentBox + kPipeDriverComponent);
                             }};
    const std::vector<UserTurn> install = {{"Welcome", kPageNext},
                                           {"License", kPageNext},
                                           {"Customize", kPageNext},
                                           {"Directory", kPageNext},
                                           {"AboutToInstall", kPageNext}};
    std::vector<UserTurn> installWithoutPipe = install;
    // Index 2 is the Customize turn.
    installWithoutPipe[2] = noPipe;

    struct Case {
        const char* name;
        std::vector<UserTurn> turns;
        std::function<void(os::fake::FakePlatform&)> arrange;
        std::vector<std::string> texts;
        // How many times the AskRestart dialog is shown.
        int restartOffers;
        // The value of rebootNeeded when RunSetup returns: 1 after an accepted offer, 0 after a
        // declined one even though a restart is still needed.
        int rebootAfter;
        // Requests made to the system. A refused request counts too, which is why the refused case
        // has 1 here and yet the "restart needed" code.
        int restartsAtTheEnd;
        // The code after RestartWhenPending, which can differ from what RunSetup returned.
        int code;
    } cases[] = {
        {"completed",
         installWithoutPipe,
         nullptr,
         {kVisit, "Installation successfully complete"},
         0,
         0,
         0,
         kExitInstalled},
        {"completed, restart declined",
         [&] {
             // A lambda called on the spot, so the case can extend the common turns within the
             // table.
             std::vector<UserTurn> t = install;
             t.push_back({"AskRestart", kPageLeave});  // "&Don't Restart"
             return t;
         }(),
         nullptr,
         {kVisit},
         1,
         0,
         0,
         kExitRestartNeeded},
        {"completed, restart accepted",
         [&] {
             std::vector<UserTurn> t = install;
             t.push_back({"AskRestart", kPageNext});  // "&Restart Now"
             return t;
         }(),
         nullptr,
         {kVisit},
         1,
         1,
         1,
         kExitRestartInitiated},
        {"completed, restart accepted, the system refuses it",
         [&] {
             std::vector<UserTurn> t = install;
             t.push_back({"AskRestart", kPageNext});
             return t;
         }(),
         [](os::fake::FakePlatform& f) { f.process.restartSucceeds = false; },
         {kVisit},
         1,
         1,
         1,
         kExitRestartNeeded},
        {"not completed",
         {{"Welcome", kPageLeave}},
         nullptr,
         {"Installation was not complete"},
         0,
         0,
         0,
         kExitUserLeft},
        {"a package whose stream is bad",
         installWithoutPipe,
         [](os::fake::FakePlatform& f) {
             const std::vector<TestPackage> product = SetupProduct();
             for (const TestPackage& p : product)
                 if (p.id == 601)
                     *f.resources.bytes(kPackageResourceType, 601) = PackageWithACutStream(p);
         },
         {"The Setup file is corrupt", "Installation was not complete"},
         0,
         0,
         0,
         kExitCorruptSetup},
        {"not completed, restart pending",
         [&] {
             // The installation fails after the driver has been entered, so the restart is offered
             // although the setup is not complete.
             std::vector<UserTurn> t = install;
             t.push_back({"AskRestart", kPageLeave});
             return t;
         }(),
         [](os::fake::FakePlatform& f) {
             // The driver is entered, then its shared count cannot be written.
             f.registry.protect(os::kHkeyLocalMachine,
                                "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs");
         },
         {"Failed to install the Vemo Pipe driver", "Installation was not complete"},
         1,
         0,
         0,
         kExitUserLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        os::fake::FakePlatform platform;
        // Before the case's own changes, which alter what is prepared here.
        PrepareSetupRun(platform);
        // The handle in the state belonged to the fixture's platform, so a window is made in this
        // one.
        State().backgroundWindow = platform.windows.makeWindow("Title").handle();
        if (c.arrange) c.arrange(platform);
        std::deque<UserTurn> turns(c.turns.begin(), c.turns.end());
        // Plays one turn per dialog. The preparation of a turn must come before its command, since
        // the command ends the dialog.
        platform.windows.onShowDialog = [&](os::fake::FakeWindow& w) {
            ASSERT_FALSE(turns.empty()) << w.templateName;
            UserTurn turn = turns.front();
            turns.pop_front();
            EXPECT_EQ(w.templateName, turn.page);
            if (turn.before) turn.before(w);
            w.command(turn.command);
        };

        const int setupCode = RunSetup();
        // Leftover turns would mean that the run ended earlier than the script expects.
        EXPECT_TRUE(turns.empty());
        std::vector<std::string> texts;
        for (const os::fake::MessageBoxRecord& box : platform.windows.boxes) {
            // The question asked on leaving a page belongs to the wizard, not to the closing
            // messages.
            if (box.text == kLeaveQuestion) continue;
            EXPECT_EQ(box.title, "Velmora 2.21 Install");
            EXPECT_EQ(box.flags, os::kMbOk);
            texts.push_back(box.text);
        }
        EXPECT_EQ(texts, c.texts);
        // The closing messages over the background window.
        const std::size_t n = platform.windows.boxes.size();
        // Each case ends with at least one message, so the last entry exists.
        EXPECT_EQ(platform.windows.boxes[n - 1].owner, State().backgroundWindow);
        EXPECT_EQ(std::count(platform.windows.dialogsShown.begin(),
                             platform.windows.dialogsShown.end(), "AskRestart"),
                  c.restartOffers);
        if (c.restartOffers > 0) {
            EXPECT_EQ(platform.windows.dialogsShown.back(), "AskRestart");
        }
        EXPECT_EQ(State().rebootNeeded, c.rebootAfter);
        // The exit code as the program ends with it, after the restart it asked for.
        EXPECT_EQ(RestartWhenPending(setupCode), c.code);
        EXPECT_EQ(platform.process.restartRequests, c.restartsAtTheEnd);
    }
}

// The owner of a closing message or of the restart offer may be gone (as the background window
// was when the user could close it): each message is then shown without an owner, modal to the
// whole program, and a needed restart is still offered, as an ownerless question.
TEST_F(SequenceTest, ClosingMessagesAndTheRestartOfferOutliveTheirOwner) {
    const std::string question =
        "The computer needs to restart in order to complete the changes to Velmora.\n\n"
        "Restart now?";
    for (int answer : {os::kIdNo, os::kIdYes}) {
        SCOPED_TRACE(answer == os::kIdYes ? "restart accepted" : "restart declined");
        // Both passes use the fixture's platform, so the records and state of the first are
        // cleared before the second.
        State().rebootNeeded = 0;
        fake.windows.boxes.clear();
        fake.windows.unshownBoxes.clear();
        fake.windows.dialogsShown.clear();
        fake.process.restartRequests = 0;
        ResetCatalogueForTesting();
        ResetPreInstallChecksForTesting();
        os::fake::FakeWindow& background = fake.windows.window(State().backgroundWindow);
        // The first pass leaves the background window destroyed, and the second needs it alive at
        // the start.
        background.destroyed = false;
        // Gone while the Installing dialog drains the queue; the run carries on to its end.
        user({{"Welcome", kPageNext},
              {"License", kPageNext},
              {"Customize", kPageNext},
              {"Directory", kPageNext},
              {"AboutToInstall", kPageNext, [this, &background](os::fake::FakeWindow&) {
                   // Queued while the last page is open, so it runs at the next drain, when the
                   // installation has begun.
                   fake.windows.messages.push_back([&background] { background.destroyed = true; });
               }}});
        // The first answer goes to the visit message shown again without an owner, the second to
        // the restart question. The attempt that could not be shown uses up none.
        fake.windows.answers = {os::kIdOk, answer};
        RunSetup();
        EXPECT_TRUE(userDone());
        // The visit message is tried once with the vanished owner. The restart question goes
        // through the dialog first and so leaves no entry here.
        ASSERT_EQ(fake.windows.unshownBoxes.size(), 1u);
        EXPECT_EQ(fake.windows.unshownBoxes[0].text, kVisit);
        EXPECT_EQ(fake.windows.unshownBoxes[0].owner, background.handle());
        ASSERT_EQ(fake.windows.messageTexts(), (std::vector<std::string>{kVisit, question}));
        for (const os::fake::MessageBoxRecord& box : fake.windows.boxes) {
            EXPECT_EQ(box.owner, nullptr);
            EXPECT_EQ(box.title, "Velmora 2.21 Install");
        }
        // Without an owner no window would be disabled by the box; the task modal flag disables
        // the program's top-level windows instead.
        EXPECT_EQ(fake.windows.boxes[0].flags, os::kMbOk | os::kMbTaskModal);
        EXPECT_EQ(fake.windows.boxes[1].flags, os::kMbYesNo | os::kMbTaskModal);
        EXPECT_EQ(fake.windows.dialogsShown.back(), "AskRestart");  // tried first
        EXPECT_TRUE(installed());
        // An accepted restart has to reach the system from the plain question just as it would
        // from the dialog.
        RestartWhenPending(kExitInstalled);
        EXPECT_EQ(fake.process.restartRequests, answer == os::kIdYes ? 1 : 0);
    }
    // The last pass ends with the window destroyed, so it is marked alive again in the shared
    // fixture.
    fake.windows.window(State().backgroundWindow).destroyed = false;
}

TEST_F(SequenceTest, TheCorruptMessageOutlivesTheSplash) {
    fake.resources.remove(kPackageResourceType, 601);
    // Gone at the splash's first drain, before the packages are verified.
    fake.windows.messages.push_back(
        [this] { fake.windows.lastWindow("InitSetup")->destroyed = true; });
    // The queued message looks the splash up when it runs, since the window does not exist until
    // this call creates it.
    RunSetup();
    // The same text is recorded twice: once refused for its missing owner, once shown without one.
    ASSERT_EQ(fake.windows.unshownBoxes.size(), 1u);
    EXPECT_EQ(fake.windows.unshownBoxes[0].text, "The setup file is corrupt");
    ASSERT_EQ(fake.windows.boxes.size(), 1u);
    EXPECT_EQ(fake.windows.boxes[0].text, "The setup file is corrupt");
    EXPECT_EQ(fake.windows.boxes[0].owner, nullptr);
    EXPECT_EQ(fake.windows.boxes[0].flags, os::kMbOk | os::kMbTaskModal);
    EXPECT_TRUE(fake.windows.dialogsShown.empty());
}

// ---- The entry's steps

TEST_F(SequenceTest, TheEntryRecordsTheThreadTheInstanceAndTheCaption) {
    fake.process.threadId = 4242;
    // Only its address matters, as a distinct instance value to find again in the state.
    int instance = 0;
    RecordProgramFacts(&instance);
    EXPECT_EQ(State().uiThreadId, 4242u);
    EXPECT_EQ(State().instance, &instance);
    EXPECT_STREQ(State().versionText, "2.21");
    // The caption contains the version text checked above, so the two must agree.
    EXPECT_STREQ(State().caption, "Velmora 2.21 Install");
}

TEST_F(SequenceTest, ComSpansTheSetupAndIsStoppedOnlyWhenStarted) {
    leaveAtWelcome();
    // A depth that cannot occur, so the test fails if no message box comes up during the run.
    int depthDuringSetup = -1;
    fake.windows.onMessageBox = [&](const os::fake::MessageBoxRecord&) {
        // Read while the box is showing, when the setup is still under way; reading it after the
        // call would show just the final balance.
        depthDuringSetup = fake.shell.comDepth;
        return 0;
    };
    RunSetupUnderCom();
    EXPECT_EQ(fake.windows.commonControlsInitialised, 1);
    EXPECT_EQ(depthDuringSetup, 1);  // still started at the closing message
    // Back at zero: the start is matched by exactly one stop.
    EXPECT_EQ(fake.shell.comDepth, 0);
    EXPECT_EQ(fake.windows.messageTexts().back(), "Installation was not complete");
}

TEST_F(SequenceTest, WithoutComOnlyTheFailureIsShown) {
    fake.shell.comResult = -2147467259;  // E_FAIL
    RunSetupUnderCom();
    // The common controls are initialised even when COM fails to start.
    EXPECT_EQ(fake.windows.commonControlsInitialised, 1);
    ASSERT_EQ(fake.windows.boxes.size(), 1u);
    EXPECT_EQ(fake.windows.boxes[0].text, "Failed to initialize COM library");
    EXPECT_EQ(fake.windows.boxes[0].owner, State().backgroundWindow);
    EXPECT_EQ(fake.windows.boxes[0].title, "Velmora 2.21 Install");
    EXPECT_EQ(fake.windows.lastWindow("InitSetup"), nullptr);  // no splash
    EXPECT_TRUE(fake.windows.dialogsShown.empty());
    EXPECT_EQ(fake.shell.comDepth, 0);  // not stopped either: the fake would go below zero
    // With no restart accepted, the step at the end must not ask the system for one, even when
    // given the code of a successful installation.
    RestartWhenPending(kExitInstalled);
    EXPECT_EQ(fake.process.restartRequests, 0);
}

}  // namespace
}  // namespace vl::testing
