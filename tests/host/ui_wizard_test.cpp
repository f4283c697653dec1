// The wizard's state machine, walked by a user who answers every page through its real
// procedure: every row of the table, the checks at their points and only once, the outcomes
// of the Installing phase, and the License page with its text from the package.
#include <functional>
#include <string>
#include <vector>

#include "dialogs/common_dialog.h"
#include "ui/about_to_install_page.h"
#include "ui/installing_dialog.h"
#include "ui/license_page.h"
#include "ui/page_templates.h"
#include "ui/wizard.h"
#include "ui_setup_test_support.h"

namespace vl::testing {
namespace {

const std::vector<std::string> kPages = {"Welcome", "License", "Customize", "Directory",
                                         "AboutToInstall"};

class WizardTest : public SetupTest {
  protected:
    // As the setup leaves it before the wizard on the NT family (the fake's).
    WizardTest() {
        selectAll();
        UseNtPipePackage();
    }
};

// The user presses the go-on button on each of the first n pages.
std::vector<UserTurn> Forward(std::size_t n) {
    std::vector<UserTurn> turns;
    for (std::size_t i = 0; i < n; ++i)
        turns.push_back({kPages[i], kPageNext});
    return turns;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(WizardTest, LeavingAnyPageEndsWithNothingInstalled) {
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        SCOPED_TRACE(kPages[i]);
        std::vector<UserTurn> turns = Forward(i);
        turns.push_back({kPages[i], kPageLeave});
        user(turns);
        fake.windows.dialogsShown.clear();
        fake.windows.boxes.clear();
        EXPECT_EQ(RunWizard(), 0);
        EXPECT_TRUE(userDone());
        EXPECT_EQ(fake.windows.dialogsShown,
                  std::vector<std::string>(kPages.begin(), kPages.begin() + i + 1));
        // The leave confirmation alone, and it was answered Yes.
        EXPECT_EQ(fake.windows.messageTexts(),
                  std::vector<std::string>{
                      "The Velmora setup is not complete.\nAre you sure you want to leave?"});
        EXPECT_FALSE(installed());
    }
}

TEST_F(WizardTest, BackGoesOnePageBack) {
    for (std::size_t i = 1; i < kPages.size(); ++i) {
        SCOPED_TRACE(kPages[i]);
        std::vector<UserTurn> turns = Forward(i);
        turns.push_back({kPages[i], kPageBack});
        turns.push_back({kPages[i - 1], kPageLeave});
        user(turns);
        fake.windows.dialogsShown.clear();
        EXPECT_EQ(RunWizard(), 0);
        EXPECT_TRUE(userDone());
        EXPECT_EQ(fake.windows.dialogsShown,
                  Join(std::vector<std::string>(kPages.begin(), kPages.begin() + i + 1),
                       {kPages[i - 1]}));
    }
}

TEST_F(WizardTest, StartInstallsAndEndsWithOne) {
    std::vector<UserTurn> turns = Forward(kPages.size());
    user(turns);
    EXPECT_EQ(RunWizard(), 1);
    EXPECT_TRUE(userDone());
    EXPECT_TRUE(installed());
    EXPECT_TRUE(fake.files.exists("C:\\Program Files\\Velmora\\vl.exe"));
    EXPECT_EQ(State().progressDialog, nullptr);
    EXPECT_TRUE(fake.windows.lastWindow("Installing")->destroyed);
    EXPECT_TRUE(fake.windows.messageTexts().empty());
}

TEST_F(WizardTest, AProcessorWithoutFpuEndsBeforeTheWelcomePage) {
    fake.process.features = 0;
    user({{"NoFPU", kPageLeave}});
    EXPECT_EQ(RunWizard(), 0);
    EXPECT_EQ(fake.windows.dialogsShown, std::vector<std::string>{"NoFPU"});
    EXPECT_TRUE(fake.windows.boxes.empty());  // NOFPU leaves without a question
}

TEST_F(WizardTest, TooLittleRoomForTheDriverEndsAfterWelcomeWithoutTheRightsCheck) {
    fake.process.setNtFamily();
    fake.files.addDrive('C', {8, 512, 10});  // 40 K
    fake.registry.protect(os::kHkeyLocalMachine,
                          "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32");
    user({{"Welcome", kPageNext}});
    EXPECT_EQ(RunWizard(), 0);
    EXPECT_EQ(fake.windows.dialogsShown, std::vector<std::string>{"Welcome"});  // no NEEDADMIN
    ASSERT_EQ(fake.windows.boxes.size(), 1u);
    EXPECT_EQ(fake.windows.boxes[0].text.rfind("You don't have enough free space", 0), 0u);
    EXPECT_EQ(State().pipeAllowed, 1);
}

TEST_F(WizardTest, MissingRightsAskOnceAndLeavingThereEnds) {
    fake.process.setNtFamily();
    fake.registry.protect(os::kHkeyLocalMachine,
                          "SYSTEM\\CurrentControlSet\\Control\\Session Manager");
    user({{"Welcome", kPageNext}, {"NeedAdmin", kPageLeave}});
    EXPECT_EQ(RunWizard(), 0);
    EXPECT_EQ(fake.windows.dialogsShown, (std::vector<std::string>{"Welcome", "NeedAdmin"}));
    EXPECT_EQ(State().pipeAllowed, 0);
}

TEST_F(WizardTest, BackFromLicenseToWelcomeRepeatsNoCheck) {
    fake.process.setNtFamily();
    fake.process.features = 0x0001;  // an FPU without conditional moves: advice before Welcome
    fake.registry.protect(os::kHkeyLocalMachine,
                          "SYSTEM\\CurrentControlSet\\Control\\Session Manager");
    user({
        {"Welcome", kPageNext},
        {"NeedAdmin", kPageNext},  // going on without the driver
        {"License", kPageBack},
        {"Welcome", kPageNext},
        {"License", kPageNext},
        {"Customize", kPageLeave,
         [](os::fake::FakeWindow& page) {
             EXPECT_FALSE(page.item(kFirstComponentBox + kPipeDriverComponent).enabled);
             EXPECT_EQ(page.item(kFirstComponentBox + kPipeDriverComponent).checkState, 0u);
         }},
    });
    EXPECT_EQ(RunWizard(), 0);
    EXPECT_TRUE(userDone());
    EXPECT_EQ(fake.windows.dialogsShown,
              (std::vector<std::string>{"Welcome", "NeedAdmin", "License", "Welcome", "License",
                                        "Customize"}));
    // The processor's advice once, before the first page; then only the leave question.
    const std::vector<std::string> texts = fake.windows.messageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("The Velmora is optimized to run on Pentium II", 0), 0u);
    EXPECT_EQ(texts[1], "The Velmora setup is not complete.\nAre you sure you want to leave?");
}

TEST_F(WizardTest, ACancelledOrFailedRunReturnsToAboutToInstallWithTheChoicesKept) {
    State().selected[kExamplesComponent] = 0;
    State().selected[kPipeDriverComponent] = 0;  // no restart pending after any run
    fake.files.addDrive('D', {8, 512, 100000});
    std::vector<UserTurn> turns = Forward(kPages.size());  // the first run is cancelled
    turns.push_back(
        {"AboutToInstall", kPageBack, [](os::fake::FakeWindow& page) {
             // The page is built anew with the same choice and folder.
             EXPECT_EQ(page.item(kFirstComponentRow + kExamplesComponent).text, "Don't install");
             EXPECT_EQ(page.item(kInstallToText).text, "Install to: C:\\Program Files\\Velmora");
         }});
    turns.push_back({"Directory", kPageNext, [this](os::fake::FakeWindow& page) {
                         page.item(kFolderEdit).text = "D:\\Fresh\\Velmora";
                         page.command(kFolderEdit, os::kEnChange);
                         // The second run cannot make the folder.
                         fake.faults.failNth("createFolder", 1, os::kErrorAccessDenied);
                     }});
    turns.push_back({"AboutToInstall", kPageNext});
    turns.push_back({"AboutToInstall", kPageNext});  // the third run succeeds
    user(turns);
    cancelDuringInstallation();
    EXPECT_EQ(RunWizard(), 1);
    EXPECT_TRUE(userDone());
    EXPECT_EQ(fake.windows.messageTexts(),
              (std::vector<std::string>{"The Velmora setup is not complete.\n"
                                        "Are you sure you want to cancel the setup process?",
                                        "Failed to create D:\\Fresh\\Velmora"}));
    EXPECT_EQ(State().cancelRequested, 0);
    EXPECT_TRUE(installed());
    EXPECT_TRUE(fake.files.exists("D:\\Fresh\\Velmora\\vl.exe"));
    EXPECT_FALSE(fake.files.exists("D:\\Fresh\\Velmora\\Examples"));
    EXPECT_FALSE(fake.files.exists("C:\\Program Files\\Velmora\\vl.exe"));  // rolled back
}

TEST_F(WizardTest, AFailureWithARestartPendingEndsTheWizard) {
    fake.process.setNtFamily();
    // The driver is entered (a restart is pending) but its shared count cannot be written.
    fake.registry.protect(os::kHkeyLocalMachine,
                          "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs");
    user(Forward(kPages.size()));
    EXPECT_EQ(RunWizard(), 0);
    EXPECT_TRUE(userDone());
    EXPECT_EQ(State().rebootNeeded, 1);
    EXPECT_EQ(fake.windows.messageTexts(),
              std::vector<std::string>{"Failed to install the Vemo Pipe driver"});
}

TEST_F(WizardTest, ACorruptPackageMetDuringInstallationEndsTheWizard) {
    fake.resources.remove(kPackageResourceType, 500);
    user(Forward(kPages.size()));
    EXPECT_EQ(RunWizard(), kWizardCorrupt);
    EXPECT_TRUE(userDone());
    EXPECT_EQ(fake.windows.messageTexts(), std::vector<std::string>{"The Setup file is corrupt"});
    EXPECT_FALSE(installed());  // rolled back
}

// A page that cannot be shown has no answer from the user: the wizard ends as if the user had
// left, and no later page (the licence among them) is passed unseen. Either the dialog call
// fails (-1), or the owner it would be shown over is gone (0).
TEST_F(WizardTest, APageThatCannotBeShownEndsTheWizardAsLeavingDoes) {
    for (bool ownerGone : {false, true}) {
        for (std::size_t i = 0; i < kPages.size(); ++i) {
            SCOPED_TRACE(kPages[i] + (ownerGone ? ": its owner is gone" : ": the call fails"));
            ResetPreInstallChecksForTesting();
            fake.faults.clear();
            fake.windows.dialogsShown.clear();
            fake.windows.boxes.clear();
            os::fake::FakeWindow& background = fake.windows.window(State().backgroundWindow);
            background.destroyed = false;
            std::vector<UserTurn> turns = Forward(i);
            if (ownerGone && i > 0)
                turns.back().before = [&background](os::fake::FakeWindow&) {
                    background.destroyed = true;
                };
            if (ownerGone && i == 0) background.destroyed = true;
            if (!ownerGone) fake.faults.failNth("showDialog", static_cast<int>(i) + 1, 0);
            user(turns);
            EXPECT_EQ(RunWizard(), 0);
            EXPECT_TRUE(userDone());
            EXPECT_EQ(fake.windows.dialogsShown,
                      std::vector<std::string>(kPages.begin(), kPages.begin() + i + 1));
            EXPECT_TRUE(fake.windows.boxes.empty());
            EXPECT_FALSE(installed());
        }
    }
    fake.windows.window(State().backgroundWindow).destroyed = false;
}

// ---- The License page and the Installing phase on their own

TEST_F(WizardTest, TheLicencePageShowsThePackagedTextAndGivesItBack) {
    os::fake::FakeWindow& page = fake.windows.makeWindow("License", LicensePageProc);
    EXPECT_EQ(page.send(os::kWmInitDialog), 0);  // the focus has been set
    EXPECT_EQ(page.item(kLicenceText).text.rfind("VELMORA LICENSE AGREEMENT\r\n", 0), 0u);
    EXPECT_EQ(page.focusedItem, kLicenceText);
    EXPECT_EQ(page.title, "Velmora 2.21 Install");
    EXPECT_FALSE(page.ended);
    page.command(kPageNext);
    EXPECT_EQ(page.endCode, kPageNext);
}

TEST_F(WizardTest, WithoutItsTextTheLicencePageSaysWhyOverTheBackground) {
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    } cases[] = {
        {"no memory for the text",
         [&] { fake.faults.failNth("allocate@470", 1, os::kErrorNotEnoughMemory); },
         "Fatal: no memory"},
        {"missing", [&] { fake.resources.remove(kPackageResourceType, kLicencePackage); },
         "The setup file is corrupt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.windows.boxes.clear();
        c.arrange();
        os::fake::FakeWindow& page = fake.windows.makeWindow("License", LicensePageProc);
        page.send(os::kWmInitDialog);
        ASSERT_EQ(fake.windows.boxes.size(), 1u);
        EXPECT_EQ(fake.windows.boxes[0].text, c.message);
        EXPECT_EQ(fake.windows.boxes[0].owner, State().backgroundWindow);
        EXPECT_EQ(fake.windows.boxes[0].title, "Velmora 2.21 Install");
        EXPECT_EQ(page.endCode, kPageLeave);
    }
}

TEST_F(WizardTest, WithoutItsTextTheLicencePageEndsUnseenAndTheWizardWithIt) {
    fake.resources.remove(kPackageResourceType, kLicencePackage);
    user({{"Welcome", kPageNext}});
    EXPECT_EQ(RunWizard(), 0);
    EXPECT_TRUE(userDone());
    ASSERT_EQ(fake.windows.boxes.size(), 1u);
    EXPECT_EQ(fake.windows.boxes[0].text, "The setup file is corrupt");
    EXPECT_EQ(fake.windows.boxes[0].owner, State().backgroundWindow);
    EXPECT_EQ(fake.windows.lastWindow("License")->endCode, kPageLeave);
}

TEST_F(WizardTest, TheInstallingPhaseMapsTheRunAndClearsItsCancel) {
    // Completed.
    EXPECT_EQ(RunInstallingPhase(), kPhaseCompleted);
    os::fake::FakeWindow* dialog = fake.windows.lastWindow("Installing");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->owner, State().backgroundWindow);
    EXPECT_TRUE(dialog->destroyed);
    EXPECT_EQ(dialog->item(kProgressBar).progressPosition, 100);
    // Drained once at once, then by every progress call.
    EXPECT_GE(fake.windows.pumpedFor.size(), 2u);
    EXPECT_EQ(fake.windows.pumpedFor.front(), dialog->handle());
    EXPECT_EQ(State().progressDialog, nullptr);

    // Cancelled, although the stopped run failed as well.
    cancelDuringInstallation();
    EXPECT_EQ(RunInstallingPhase(), kPhaseCancelled);
    EXPECT_EQ(State().cancelRequested, 0);
    EXPECT_EQ(fake.windows.boxes.back().text,
              "The Velmora setup is not complete.\n"
              "Are you sure you want to cancel the setup process?");

    // Failed: the run has said why.
    fake.faults.failNth("createFolder", 1, os::kErrorAccessDenied);
    std::strcpy(State().targetFolder, "D:\\Velmora");
    fake.files.addDrive('D', {8, 512, 100000});
    EXPECT_EQ(RunInstallingPhase(), kPhaseFailed);
    EXPECT_EQ(fake.windows.boxes.back().text, "Failed to create D:\\Velmora");
}

TEST_F(WizardTest, AnInstallingDialogThatCannotBeMadeIsAnInternalError) {
    fake.faults.failNth("createDialog", 1, 0);
    expectInternalError(1044, [] { RunInstallingPhase(); });
}

}  // namespace
}  // namespace vl::testing
