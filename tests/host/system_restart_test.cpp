// The restart offer and the restart itself (always the fake's: no test restarts anything).
#include <cstring>
#include <string>
#include <vector>

#include "support/fake_test.h"
#include "system/restart.h"
#include "ui/common_dialog.h"

namespace vl::testing {
namespace {

class RestartTest : public FakeTest {
  protected:
    RestartTest() {
        std::strcpy(State().caption, "Velmora 2.21 Install");
        State().backgroundWindow = fake.windows.makeWindow("Title").handle();
        State().rebootNeeded = 1;
    }
};

TEST_F(RestartTest, OnlyRestartNowAcceptsTheOffer) {
    fake.windows.endCodes = {kPageNext, kPageLeave};
    EXPECT_EQ(OfferRestart(), 1);
    EXPECT_EQ(OfferRestart(), 0);
    EXPECT_EQ(fake.windows.dialogsShown, (std::vector<std::string>{"AskRestart", "AskRestart"}));
    fake.faults.failNth("showDialog", 1, 0);  // the dialog cannot be created
    EXPECT_EQ(OfferRestart(), 0);
    EXPECT_EQ(State().rebootNeeded, 1);  // clearing it is the caller's part
    EXPECT_EQ(fake.process.restartRequests, 0);
}

TEST_F(RestartTest, DontRestartAndEscapeDeclineWithoutAQuestion) {
    std::vector<os::WindowHandle> owners;
    for (int command : {kPageNext, kPageLeave}) {
        fake.windows.onShowDialog = [&](os::fake::FakeWindow& w) {
            EXPECT_EQ(w.proc, &ConfirmFreePageProc);
            owners.push_back(w.owner);
            w.command(command);
        };
        EXPECT_EQ(OfferRestart(), command == kPageNext ? 1 : 0);
    }
    EXPECT_TRUE(fake.windows.boxes.empty());
    EXPECT_EQ(owners, (std::vector<os::WindowHandle>(2, State().backgroundWindow)));
}

TEST_F(RestartTest, TheNtFamilyEnablesThePrivilegeFirst) {
    int privilegesAtRestart = -1;
    fake.process.restartSucceeds = true;
    fake.windows.onMessageBox = [](const os::fake::MessageBoxRecord&) { return 0; };
    for (bool nt : {true, false}) {
        SCOPED_TRACE(nt);
        fake.process.privilegeRequests = 0;
        fake.process.restartRequests = 0;
        if (nt)
            fake.process.setNtFamily();
        else
            fake.process.set9xFamily();
        RestartSystem();
        privilegesAtRestart = fake.process.privilegeRequests;
        EXPECT_EQ(privilegesAtRestart, nt ? 1 : 0);
        EXPECT_EQ(fake.process.restartRequests, 1);
        EXPECT_TRUE(fake.windows.boxes.empty());
    }
}

TEST_F(RestartTest, ARefusedRestartTellsTheUserWithoutAnOwner) {
    fake.process.restartSucceeds = false;
    RestartSystem();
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
