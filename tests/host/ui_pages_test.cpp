// The Customize and AboutToInstall pages and the Installing dialog against the fake.
#include <cstring>
#include <string>

#include "dialogs/common_dialog.h"
#include "support/fake_test.h"
#include "ui/about_to_install_page.h"
#include "ui/customize_page.h"
#include "ui/installing_dialog.h"
#include "ui/page_templates.h"

namespace vl::testing {
namespace {

// Drives the wizard pages and the progress dialog by sending messages straight to their dialog
// procedures in fake windows, then checks the controls, the recorded message boxes and the shared
// setup state. A test first arranges State(), which holds the choice and the folder the pages
// read, and opens the page afterwards, because the controls are filled on the initialisation
// message. Clicks and button commands follow, and their effect is read back from the window, from
// State() or from both. Answers to questions must be queued before the command that asks them.
constexpr char kLeaveQuestion[] =
    "The Velmora setup is not complete.\nAre you sure you want to leave?";

// Gives the tests a caption, known component sizes and a full selection, so that a test writes
// down just what differs from "everything chosen".
class PagesTest : public FakeTest {
  protected:
    PagesTest() {
        std::strcpy(State().caption, "Velmora 2.21 Install");
        // Component k takes k + 1 clusters; the always-installed files take 7.
        for (int k = 0; k < kComponentCount; ++k)
            SizesOf(k) = {1000 * (k + 1), 32768 * (k + 1), 0};
        // Includes the always-installed component, whose entry has no check box of its own but
        // still counts in the totals.
        for (int k = 0; k < kComponentCount; ++k)
            State().selected[k] = 1;
    }
    // Creates the window and sends the initialisation message at once, so State() must be arranged
    // before the call. The reference points into the fake, which keeps the window after the dialog
    // has ended.
    os::fake::FakeWindow& open(const char* name, os::DialogProc proc) {
        os::fake::FakeWindow& w = fake.windows.makeWindow(name, proc);
        initResult = w.send(os::kWmInitDialog);
        return w;
    }
    static os::fake::FakeItem& box(os::fake::FakeWindow& page, int component) {
        return page.item(kFirstComponentBox + component);
    }
    // A click on an automatic check box: the box changes, then the page hears of it.
    static void click(os::fake::FakeWindow& page, int component) {
        // The state is flipped, not set, so a second click on the same component undoes the first.
        os::fake::FakeItem& b = box(page, component);
        b.checkState = b.checkState == os::kBstChecked ? os::kBstUnchecked : os::kBstChecked;
        page.command(kFirstComponentBox + component, os::kBnClicked);
    }

    // Answer to the latest initialisation message, overwritten by the next open(). Zero tells the
    // system that the procedure has set the focus itself, nonzero asks for the default focus.
    std::intptr_t initResult = 0;
};

TEST_F(PagesTest, CustomizeOpensWithTheChoiceTheTotalAndTheWarning) {
    State().selected[kLibraryModulesComponent] = 0;
    State().selected[kSkinsComponent] = 0;
    os::fake::FakeWindow& page = open("Customize", CustomizePageProc);
    EXPECT_EQ(initResult, 0);  // the page set the focus itself
    EXPECT_EQ(page.focusedItem, kPageNext);
    EXPECT_EQ(page.title, "Velmora 2.21 Install");
    for (int k = 0; k < kOptionalComponentCount; ++k)
        EXPECT_EQ(box(page, k).checkState,
                  k == kLibraryModulesComponent || k == kSkinsComponent ? 0u : 1u)
            << k;
    // The 19 clusters are 19 * 32768 = 622592 bytes, which is 608 K. The two unchecked components
    // would have added 3 and 6 clusters.
    EXPECT_EQ(page.item(kCustomizeTotalText).text, "Total 608 K");  // 1+2+4+5 clusters + 7
    EXPECT_TRUE(page.item(kPageNext).enabled);
    EXPECT_TRUE(box(page, kPipeDriverComponent).enabled);
    EXPECT_EQ(page.item(kCustomizeWarningText).text,
              "WARNING! If you are installing over the previous installation and have modified "
              "the Standard modules, the modifications may be overwritten if they bear the same "
              "filenames. The Library modules are overwritten only in Kestrin section. The "
              "Examples directory is also overwritten.");
}

TEST_F(PagesTest, WithoutThePipeDriverItsBoxIsDisabledAndUnchecked) {
    // Both values are set before the page opens: pipeAllowed decides whether the box is enabled,
    // the selection whether it is checked.
    State().pipeAllowed = 0;
    State().selected[kPipeDriverComponent] = 0;  // cleared by the rights check with it
    os::fake::FakeWindow& page = open("Customize", CustomizePageProc);
    EXPECT_FALSE(box(page, kPipeDriverComponent).enabled);
    EXPECT_EQ(box(page, kPipeDriverComponent).checkState, os::kBstUnchecked);
    EXPECT_TRUE(box(page, kProgramComponent).enabled);
    // Next stores the boxes into State(), so a disabled box has to read as unchecked for the
    // selection to stay 0.
    page.command(kPageNext);
    EXPECT_EQ(State().selected[kPipeDriverComponent], 0);
}

TEST_F(PagesTest, UncheckingEverythingDisablesNextAndEnterStays) {
    os::fake::FakeWindow& page = open("Customize", CustomizePageProc);
    // The fixture selects everything, so one click per box unchecks all of them.
    for (int k = 0; k < kOptionalComponentCount; ++k)
        click(page, k);
    EXPECT_EQ(page.item(kCustomizeTotalText).text, "Total 0 K");
    EXPECT_FALSE(page.item(kPageNext).enabled);
    // The total falls to zero although the always-installed component is still selected: its 7
    // clusters count only together with an optional one.
    EXPECT_EQ(State().selectedDiskBytes, 0);
    // The disabled button does not stop the command itself, so the page has to refuse it. It
    // reports the command as handled and stays open.
    EXPECT_EQ(page.command(kPageNext), 1);  // Enter reaches the page as command 1
    EXPECT_FALSE(page.ended);
    // Any box brings the always-installed files back into the total.
    click(page, kExamplesComponent);
    EXPECT_TRUE(page.item(kPageNext).enabled);
    EXPECT_EQ(page.item(kCustomizeTotalText).text, "Total 384 K");  // (5 + 7) clusters
    EXPECT_EQ(State().selected[kExamplesComponent], 1);
    EXPECT_EQ(State().selected[kAlwaysInstalledComponent], 1);  // never touched here
    page.command(kPageNext);
    EXPECT_EQ(page.endCode, kPageNext);
}

TEST_F(PagesTest, OnlyClicksOfTheBoxesCount) {
    os::fake::FakeWindow& page = open("Customize", CustomizePageProc);
    // The box is changed behind the page's back, so a page that took the next notification for a
    // click would store 0 and be caught.
    box(page, kSkinsComponent).checkState = os::kBstUnchecked;
    EXPECT_EQ(page.command(kFirstComponentBox + kSkinsComponent, 5), 0);  // BN_DOUBLECLICKED
    EXPECT_EQ(State().selected[kSkinsComponent], 1);
    EXPECT_EQ(page.command(106), 0);  // no such box
}

TEST_F(PagesTest, NextAndBackStoreTheBoxesAsShown) {
    for (int code : {kPageNext, kPageBack}) {
        // The previous pass stored zeros in the shared state, so the selection is filled again
        // before the next page opens.
        for (int k = 0; k < kComponentCount; ++k)
            State().selected[k] = 1;
        os::fake::FakeWindow& page = open("Customize", CustomizePageProc);
        // Boxes changed without the page hearing of it are stored all the same.
        box(page, kProgramComponent).checkState = os::kBstUnchecked;
        box(page, kSkinsComponent).checkState = os::kBstUnchecked;
        EXPECT_EQ(page.command(code), 1);
        EXPECT_EQ(page.endCode, code);
        EXPECT_EQ(State().selected[kProgramComponent], 0) << code;
        EXPECT_EQ(State().selected[kSkinsComponent], 0) << code;
        // A box nobody touched keeps its 1, which shows that the boxes are read one by one and not
        // simply cleared.
        EXPECT_EQ(State().selected[kExamplesComponent], 1) << code;
    }
}

TEST_F(PagesTest, LeavingCustomizeAsksFirst) {
    os::fake::FakeWindow& page = open("Customize", CustomizePageProc);
    fake.windows.answers = {os::kIdNo};
    EXPECT_EQ(page.command(kPageLeave), 1);
    EXPECT_FALSE(page.ended);
    // Comparing the whole list also proves that the question was asked exactly once.
    EXPECT_EQ(fake.windows.messageTexts(), std::vector<std::string>{kLeaveQuestion});
    // A static control's colour message is answered with the brush to paint its background, here
    // the system's button face.
    EXPECT_EQ(page.send(os::kWmCtlColorStatic, 0xDC),
              fake.windows.systemColourBrush(os::kColorBtnFace));
}

TEST_F(PagesTest, AboutToInstallListsTheChoiceAndTheFolder) {
    State().selected[kPipeDriverComponent] = 0;
    State().selected[kSkinsComponent] = 0;
    os::fake::FakeWindow& page = open("AboutToInstall", AboutToInstallPageProc);
    EXPECT_EQ(initResult, 0);
    EXPECT_EQ(page.focusedItem, kPageNext);
    EXPECT_EQ(page.title, "Velmora 2.21 Install");
    // In component order: entries 3 and 5 are the pipe driver and the skins deselected above.
    const char* expected[] = {"Install",       "Install", "Install",
                              "Don't install", "Install", "Don't install"};
    for (int k = 0; k < kOptionalComponentCount; ++k)
        EXPECT_EQ(page.item(kFirstComponentBox + k).text, expected[k]) << k;
    EXPECT_EQ(page.item(kInstallToText).text, "Install to: C:\\Program Files\\Velmora");
}

TEST_F(PagesTest, AboutToInstallShowsAFolderOfFullLength) {
    // With the terminator this makes 260 characters, the classic Windows path limit.
    std::string folder = "C:\\" + std::string(256, 'v');  // 259 characters
    std::strcpy(State().targetFolder, folder.c_str());
    os::fake::FakeWindow& page = open("AboutToInstall", AboutToInstallPageProc);
    // The prefix adds 12 characters, so the page has to compose 12 + 259 = 271 characters plus a
    // terminator without cutting the folder.
    EXPECT_EQ(page.item(kInstallToText).text, "Install to: " + folder);
}

// The folder's line is fitted into its control, as the control's font draws it.
TEST_F(PagesTest, AboutToInstallFitsTheFolderIntoItsLine) {
    const std::string fitted = "Install to: C:\\...\\Velmora";
    // The window is made by hand because open() would send the initialisation message before the
    // control's width could be set.
    os::fake::FakeWindow& page = fake.windows.makeWindow("AboutToInstall", AboutToInstallPageProc);
    // The control is exactly as wide as the shortened text, so the full path does not fit while a
    // text that just fills the line must still be accepted.
    page.item(kInstallToText).clientWidth =
        fake.windows.itemTextWidth(page.handle(), kInstallToText, fitted.c_str(), fitted.size());
    page.send(os::kWmInitDialog);
    EXPECT_EQ(page.item(kInstallToText).text, fitted);
}

TEST_F(PagesTest, AboutToInstallButtonsAreTheCommonOnes) {
    // Each pass opens a new page, since the command ends the one it is sent to.
    for (int code : {kPageNext, kPageBack}) {
        os::fake::FakeWindow& page = open("AboutToInstall", AboutToInstallPageProc);
        EXPECT_EQ(page.command(code), 1);
        EXPECT_EQ(page.endCode, code);
    }
    os::fake::FakeWindow& page = open("AboutToInstall", AboutToInstallPageProc);
    fake.windows.answers = {os::kIdYes};
    page.command(kPageLeave);
    EXPECT_EQ(page.endCode, kPageLeave);
    // One question in the list means that Next and Back above asked none.
    EXPECT_EQ(fake.windows.messageTexts(), std::vector<std::string>{kLeaveQuestion});
}

TEST_F(PagesTest, TheInstallingDialogStartsItsBarAtZeroOfAHundred) {
    // Left over as if from an earlier cancel; opening the dialog must clear it, or the new
    // installation would count as cancelled from the start.
    State().cancelRequested = 1;
    fake.windows.metrics[os::kSmCxScreen] = 1024;
    os::fake::FakeWindow& dialog = open("Installing", InstallingProc);
    dialog.rect = {0, 0, 300, 100};
    EXPECT_EQ(initResult, 1);
    EXPECT_EQ(dialog.item(kProgressBar).progressPosition, 0);
    // A single update shows that the bar was placed once, with no intermediate positions.
    EXPECT_EQ(dialog.item(kProgressBar).progressUpdates, 1);
    EXPECT_EQ(dialog.item(kProgressBar).progressLowest, 0);
    EXPECT_EQ(dialog.item(kProgressBar).progressHighest, 100);
    EXPECT_EQ(State().cancelRequested, 0);
    EXPECT_EQ(dialog.title, "Velmora 2.21 Install");
    EXPECT_EQ(dialog.positionFlags, os::kSwpNoActivate);
}

TEST_F(PagesTest, CancellingTheInstallationAsksAndKeepsTheDialog) {
    os::fake::FakeWindow& dialog = open("Installing", InstallingProc);
    // Consumed in order: the first cancel is declined, the second confirmed.
    fake.windows.answers = {os::kIdNo, os::kIdYes};
    EXPECT_EQ(dialog.command(kPageLeave), 1);
    EXPECT_EQ(State().cancelRequested, 0);
    EXPECT_EQ(dialog.command(kPageLeave), 1);
    // Confirming just raises the flag. The dialog stays open, so ending it is left to the code
    // that runs the installation.
    EXPECT_EQ(State().cancelRequested, 1);
    EXPECT_FALSE(dialog.ended);
    // Must hold before boxes[0] is read, hence an assertion that stops the test.
    ASSERT_EQ(fake.windows.boxes.size(), 2u);
    EXPECT_EQ(fake.windows.boxes[0].text,
              "The Velmora setup is not complete.\n"
              "Are you sure you want to cancel the setup process?");
    EXPECT_EQ(fake.windows.boxes[0].owner, dialog.handle());
    EXPECT_EQ(fake.windows.boxes[0].flags, os::kMbYesNo);
    EXPECT_EQ(fake.windows.boxes[0].title, "Velmora 2.21 Install");
}

TEST_F(PagesTest, TheInstallingDialogIgnoresOtherCommandsAndPaintsOnTheButtonFace) {
    os::fake::FakeWindow& dialog = open("Installing", InstallingProc);
    // Zero means not handled: Next and Back have no meaning here and must not end the dialog.
    EXPECT_EQ(dialog.command(kPageNext), 0);
    EXPECT_EQ(dialog.command(kPageBack), 0);
    EXPECT_FALSE(dialog.ended);
    EXPECT_EQ(dialog.send(os::kWmCtlColorDlg, 0xDC),
              fake.windows.systemColourBrush(os::kColorBtnFace));
    // Edit controls are not among the coloured ones, so the message is left to the default
    // handling.
    EXPECT_EQ(dialog.send(os::kWmCtlColorEdit, 0xDC), 0);
    EXPECT_TRUE(fake.windows.boxes.empty());
}

}  // namespace
}  // namespace vl::testing
