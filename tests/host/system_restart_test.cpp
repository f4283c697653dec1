// The restart offer and the restart itself (always the fake's: no test restarts anything).
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/common_dialog.h"
#include "support/fake_test.h"
#include "system/restart.h"

namespace vl::testing {
namespace {

// Gives the tests the state that both functions read: a caption that must come back as the title
// of the message boxes, and a live background window that must own the restart dialog.
class RestartTest : public FakeTest {
  protected:
    RestartTest() {
        std::strcpy(State().caption, "Velmora 2.21 Install");
        // The window stays in the fake, so a test can look it up by this handle later and mark it
        // destroyed.
        State().backgroundWindow = fake.windows.makeWindow("Title").handle();
        State().rebootNeeded = 1;
    }
};

TEST_F(RestartTest, OnlyRestartNowAcceptsTheOffer) {
    // One end code is used up per dialog, in order: kPageNext must turn into 1 and kPageLeave into
    // 0.
    fake.windows.endCodes = {kPageNext, kPageLeave};
    EXPECT_EQ(OfferRestart(), 1);
    EXPECT_EQ(OfferRestart(), 0);
    EXPECT_EQ(fake.windows.dialogsShown, (std::vector<std::string>{"AskRestart", "AskRestart"}));
    EXPECT_TRUE(fake.windows.boxes.empty());
    EXPECT_EQ(State().rebootNeeded, 1);  // clearing it is the caller's part
    EXPECT_EQ(fake.process.restartRequests, 0);
}

// A needed restart is always offered: when ASKRESTART cannot be shown (the call fails, or its
// owner is gone), an ownerless Yes/No question asks, and only its Yes accepts. When nothing at
// all can be shown, there is no consent.
TEST_F(RestartTest, AnOfferThatCannotBeShownAsksWithoutAnOwner) {
    const std::string question =
        "The computer needs to restart in order to complete the changes to Velmora.\n\n"
        "Restart now?";
    struct Case {
        const char* what;
        bool ownerGone;
        int answer;  // 0: the question cannot be shown either
        int accepted;
    } cases[] = {
        {"the call fails, Yes", false, os::kIdYes, 1},
        {"the call fails, No", false, os::kIdNo, 0},
        {"the owner is gone, Yes", true, os::kIdYes, 1},
        {"the owner is gone, No", true, os::kIdNo, 0},
        {"nothing can be shown", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Faults and records pile up across rounds, so they are emptied here; otherwise the count
        // of one box below would hold for the first case alone.
        fake.faults.clear();
        fake.windows.boxes.clear();
        fake.windows.unshownBoxes.clear();
        fake.windows.dialogsShown.clear();
        os::fake::FakeWindow& background = fake.windows.window(State().backgroundWindow);
        // Written in both directions, so a case with a living owner does not inherit a destroyed
        // one.
        background.destroyed = c.ownerGone;
        // With the owner gone no fault is planted, because the dead owner alone must lead to the
        // question. The attempt still counts as one AskRestart.
        if (!c.ownerGone) fake.faults.failNth("showDialog", 1, 0);
        if (c.answer == 0)
            fake.faults.failNth("messageBox", 1, 0);
        else
            fake.windows.answers = {c.answer};
        EXPECT_EQ(OfferRestart(), c.accepted);
        EXPECT_EQ(fake.windows.dialogsShown, std::vector<std::string>{"AskRestart"});
        // The fake files a box that failed to appear in a separate list, so the last case can
        // still check what was asked.
        const std::vector<os::fake::MessageBoxRecord>& asked =
            c.answer == 0 ? fake.windows.unshownBoxes : fake.windows.boxes;
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, question);
        EXPECT_EQ(asked[0].owner, nullptr);
        EXPECT_EQ(asked[0].title, "Velmora 2.21 Install");
        // Without an owner no window would be disabled by the box; the task-modal flag makes it
        // block the thread's other top-level windows.
        EXPECT_EQ(asked[0].flags, os::kMbYesNo | os::kMbTaskModal);
        EXPECT_EQ(fake.process.restartRequests, 0);  // the offer only asks
    }
}

TEST_F(RestartTest, DontRestartAndEscapeDeclineWithoutAQuestion) {
    std::vector<os::WindowHandle> owners;
    for (int command : {kPageNext, kPageLeave}) {
        // The hook runs while the dialog is up and sends the command through the real dialog
        // procedure, where the first test supplies ready-made end codes.
        fake.windows.onShowDialog = [&](os::fake::FakeWindow& w) {
            EXPECT_EQ(w.proc, &ConfirmFreePageProc);
            owners.push_back(w.owner);
            w.command(command);
        };
        EXPECT_EQ(OfferRestart(), command == kPageNext ? 1 : 0);
    }
    EXPECT_TRUE(fake.windows.boxes.empty());
    // Two copies of the background handle: both dialogs had it as owner.
    EXPECT_EQ(owners, (std::vector<os::WindowHandle>(2, State().backgroundWindow)));
}

TEST_F(RestartTest, TheNtFamilyEnablesThePrivilegeFirst) {
    int privilegesAtRestart = -1;
    fake.process.restartSucceeds = true;
    fake.windows.onMessageBox = [](const os::fake::MessageBoxRecord&) { return 0; };
    for (bool nt : {true, false}) {
        SCOPED_TRACE(nt);
        // Zeroed in each round, so the expected 1 and 0 belong to one call of RestartSystem() and
        // not to a running total.
        fake.process.privilegeRequests = 0;
        fake.process.restartRequests = 0;
        if (nt)
            fake.process.setNtFamily();
        else
            fake.process.set9xFamily();
        EXPECT_TRUE(RestartSystem());
        privilegesAtRestart = fake.process.privilegeRequests;
        // The NT family asks for the privilege once; the 9x family, which has no such privileges,
        // does not ask.
        EXPECT_EQ(privilegesAtRestart, nt ? 1 : 0);
        EXPECT_EQ(fake.process.restartRequests, 1);
        EXPECT_TRUE(fake.windows.boxes.empty());
    }
}

TEST_F(RestartTest, ARefusedRestartTellsTheUserWithoutAnOwner) {
    fake.process.restartSucceeds = false;
    EXPECT_FALSE(RestartSystem());
    // An ASSERT, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(fake.windows.boxes.size(), 1u);
    const os::fake::MessageBoxRecord& box = fake.windows.boxes[0];
    EXPECT_EQ(box.text,
              "Failed to automatically reboot the system.\n"
              "Please use Start->ShutDown to reboot manually");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.title, "Velmora 2.21 Install");
    EXPECT_EQ(box.flags, os::kMbOk);
}

}  // namespace
}  // namespace vl::testing
