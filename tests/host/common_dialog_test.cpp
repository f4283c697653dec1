/*
 * Sends messages to setup pages made by the fake window system and checks what the shared dialog
 * procedures do with them. A page is created with a procedure, given a message or command, and
 * then inspected for its return value, position, end code and message boxes. A return of 1 means
 * the procedure has dealt with the message, while 0 leaves it to the page. Answers to questions
 * and results of modal dialogs are queued in the fake before the action that consumes them.
 */
#include <cstring>

#include "dialogs/common_dialog.h"
#include "support/fake_test.h"

namespace vl::testing {
namespace {

class CommonDialogTest : public FakeTest {
  protected:
    // The caption has to be in the shared state before a page is initialised, because both the
    // window title and the title of the leave question are taken from it.
    CommonDialogTest() { std::strcpy(State().caption, "Velmora 2.21 Install"); }
    os::fake::FakeWindow& page(os::DialogProc proc = CommonPageProc) {
        return fake.windows.makeWindow("Welcome", proc);
    }
};

TEST_F(CommonDialogTest, InitialisationSetsTheCaptionAndCentresWithoutActivating) {
    fake.windows.metrics[os::kSmCxScreen] = 1024;
    fake.windows.metrics[os::kSmCyScreen] = 768;
    os::fake::FakeWindow& w = page();
    w.rect = {5, 5, 305, 105};  // 300 by 100
    EXPECT_EQ(w.send(os::kWmInitDialog), 1);
    EXPECT_EQ(w.title, "Velmora 2.21 Install");
    // Centred on the 1024 by 768 screen: (1024 - 300) / 2 = 362 and (768 - 100) / 2 = 334.
    EXPECT_EQ(w.rect.left, 362);
    EXPECT_EQ(w.rect.top, 334);
    EXPECT_EQ(w.rect.right - w.rect.left, 300);
    EXPECT_EQ(w.insertAfter, 0);
    EXPECT_EQ(w.positionFlags, os::kSwpNoActivate);
}

TEST_F(CommonDialogTest, AWindowLargerThanTheScreenGetsANegativePosition) {
    os::fake::FakeWindow& w = page();
    w.rect = {0, 0, 700, 100};
    w.send(os::kWmInitDialog);
    // The position is not clamped to zero. The test leaves the fake's starting metrics alone, and
    // a screen 640 wide gives (640 - 700) / 2 = -30.
    EXPECT_EQ(w.rect.left, -30);
}

TEST_F(CommonDialogTest, NextAndBackEndThePage) {
    for (int id : {kPageNext, kPageBack}) {
        os::fake::FakeWindow& w = page();
        EXPECT_EQ(w.command(id, 0x1234), 1);  // the notification is not examined
        EXPECT_TRUE(w.ended);
        EXPECT_EQ(w.endCode, id);
    }
    EXPECT_TRUE(fake.windows.boxes.empty());
}

TEST_F(CommonDialogTest, LeavingAsksFirstAndNoKeepsThePage) {
    os::fake::FakeWindow& w = page();
    fake.windows.answers = {os::kIdNo, os::kIdYes};
    // The command counts as handled even when the answer is No; only the page staying open tells
    // the two answers apart.
    EXPECT_EQ(w.command(kPageLeave), 1);
    EXPECT_FALSE(w.ended);
    EXPECT_EQ(w.command(kPageLeave), 1);
    EXPECT_TRUE(w.ended);
    EXPECT_EQ(w.endCode, kPageLeave);
    ASSERT_EQ(fake.windows.boxes.size(), 2u);
    const os::fake::MessageBoxRecord& box = fake.windows.boxes[0];
    EXPECT_EQ(box.text, "The Velmora setup is not complete.\nAre you sure you want to leave?");
    EXPECT_EQ(box.title, "Velmora 2.21 Install");
    EXPECT_EQ(box.owner, w.handle());
    EXPECT_EQ(box.flags, os::kMbYesNo);
}

TEST_F(CommonDialogTest, ConfirmFreeDialogsLeaveAtOnce) {
    os::fake::FakeWindow& w = page(ConfirmFreePageProc);
    EXPECT_EQ(w.command(kPageLeave), 1);
    EXPECT_EQ(w.endCode, kPageLeave);
    EXPECT_TRUE(fake.windows.boxes.empty());
}

TEST_F(CommonDialogTest, OtherCommandsAreLeftToThePage) {
    os::fake::FakeWindow& w = page();
    EXPECT_EQ(w.command(100), 0);
    EXPECT_EQ(w.send(0x0200), 0);
    EXPECT_FALSE(w.ended);
}

TEST_F(CommonDialogTest, StaticsButtonsAndTheDialogGetTheButtonFace) {
    os::fake::FakeWindow& w = page();
    for (std::uint32_t m : {os::kWmCtlColorBtn, os::kWmCtlColorDlg, os::kWmCtlColorStatic}) {
        // Cleared before each message, so that a colour set for the previous one cannot pass for
        // this one's.
        fake.windows.lastTextBackground = 0;
        EXPECT_EQ(w.send(m, 0xDC), fake.windows.systemColourBrush(os::kColorBtnFace));
        EXPECT_EQ(fake.windows.lastTextBackground, fake.windows.systemColour(os::kColorBtnFace));
    }
    for (std::uint32_t m : {os::kWmCtlColorEdit, os::kWmCtlColorListBox, os::kWmCtlColorScrollBar,
                            os::kWmCtlColorMsgBox})
        EXPECT_EQ(w.send(m, 0xDC), 0);
}

TEST_F(CommonDialogTest, ShowPageUsesTheBackgroundWindowAndANegativeEndIsAnError) {
    fake.windows.endCodes = {kPageBack};
    EXPECT_EQ(ShowPage("Welcome", CommonPageProc), kPageBack);
    EXPECT_EQ(fake.windows.dialogsShown.back(), "Welcome");
    os::fake::FakeWindow& w = page();
    // The Windows dialog functions report their own failure as -1, so a page that ended with a
    // negative code could not be told from one that was never shown.
    expectInternalError(44, [&] { EndPage(w.handle(), -1); });
}

}  // namespace
}  // namespace vl::testing
