// The processor, system-drive and rights checks before the licence.
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/common_dialog.h"
#include "support/expected_keys.h"
#include "support/fake_test.h"
#include "system/preinstall_checks.h"

namespace vl::testing {
namespace {

// The checks remember that they have run, and that memory is not part of the fake platform. The
// fixture therefore resets it before and after each test, and a test that loops over cases has to
// reset it again for each of them.
class CheckTest : public FakeTest {
  protected:
    CheckTest() {
        ResetPreInstallChecksForTesting();
        std::strcpy(State().caption, "Velmora 2.21 Install");
        State().backgroundWindow = fake.windows.makeWindow("Title").handle();
        // Everything starts selected, so a test can tell that the pipe driver alone was taken out.
        for (int k = 0; k < kComponentCount; ++k)
            State().selected[k] = 1;
    }
    ~CheckTest() override { ResetPreInstallChecksForTesting(); }

    // Records the procedure and owner of each modal dialog and ends it with the command.
    void endDialogsWith(int command) {
        // The handler runs inside the modal call, so the dialog is already ended when that call
        // returns to the check. It holds this fixture's address and appends to its two lists.
        fake.windows.onShowDialog = [this, command](os::fake::FakeWindow& w) {
            procs.push_back(w.proc);
            owners.push_back(w.owner);
            w.command(command);
        };
    }
    void makeKey(os::RegKey root, const char* path) {
        os::RegKey key = 0;
        ASSERT_EQ(os::registry().createKey(root, path, key), 0);
        // The handle is closed at once, so that a later count of open keys concerns only what the
        // check itself opened.
        os::registry().closeKey(key);
    }

    std::vector<os::DialogProc> procs;
    std::vector<os::WindowHandle> owners;
};

// ---- CheckProcessor

TEST_F(CheckTest, ProcessorFeaturesDecideBetweenGoingOnAdviceAndNoFpu) {
    // The text is compared as a whole, line break included.
    const std::string advice =
        "The Velmora is optimized to run on Pentium II, Celeron\n"
        "or compatible. The program's performance will be degraded.";
    // Bit 0 of the feature word is the FPU and bit 15, 0x8000, is CMOV. The missing FPU decides
    // first: 0x00008000 has CMOV but still ends with 0, and 0x00000000 shows the dialog without
    // the advice.
    struct Case {
        std::uint32_t features;
        int result;
        bool noFpuDialog;
        bool advice;
    } cases[] = {
        {0x0383FBFF, 1, false, false},  // a Pentium III: FPU and CMOV among many others
        {0x00000001, 1, false, true},   // FPU without CMOV: informed, then on
        {0x00008000, 0, true, false},   // no FPU: the advice is never reached
        {0x00000000, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.features);
        // The cases share one fake platform, so the records of the previous case must go before
        // the counts below mean anything.
        fake.windows.boxes.clear();
        fake.windows.dialogsShown.clear();
        procs.clear();
        endDialogsWith(kPageLeave);
        fake.process.features = c.features;
        EXPECT_EQ(CheckProcessor(), c.result);
        EXPECT_EQ(fake.windows.dialogsShown,
                  c.noFpuDialog ? std::vector<std::string>{"NoFPU"} : std::vector<std::string>{});
        if (c.noFpuDialog) {
            // Exit ends NOFPU at once: no leave confirmation.
            EXPECT_EQ(procs.back(), &ConfirmFreePageProc);
            EXPECT_EQ(owners.back(), State().backgroundWindow);
        }
        // This has to stop the test on a mismatch, because the code below reads the first box.
        ASSERT_EQ(fake.windows.boxes.size(), c.advice ? 1u : 0u);
        if (c.advice) {
            const os::fake::MessageBoxRecord& box = fake.windows.boxes[0];
            EXPECT_EQ(box.text, advice);
            EXPECT_EQ(box.title, "Velmora 2.21 Install");
            EXPECT_EQ(box.owner, State().backgroundWindow);
            EXPECT_EQ(box.flags, os::kMbOk);
        }
    }
}

// ---- CheckSystemDriveSpace

TEST_F(CheckTest, SpaceEqualToTheRequirementPassesAndOneByteLessFails) {
    // The requirement is this cluster size plus a fixed 51200 bytes: 65536 + 51200 = 116736.
    SizesOf(kPipeDriverComponent).clusterBytes = 65536;  // the NT driver: 116736 bytes required
    struct Case {
        std::uint32_t freeBytes;
        int result;
    } cases[] = {{116736, 1}, {116735, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeBytes);
        // Without the reset only the first case would be checked; later calls return 1 without
        // looking at the drive.
        ResetPreInstallChecksForTesting();
        fake.windows.boxes.clear();
        // The three numbers are sectors per cluster, bytes per sector and free clusters; with 1
        // and 1 the last one is the free space in bytes.
        fake.files.setFreeSpace('C', {1, 1, c.freeBytes});
        EXPECT_EQ(CheckSystemDriveSpace(), c.result);
        EXPECT_EQ(fake.windows.boxes.size(), c.result == 1 ? 0u : 1u);
    }
}

TEST_F(CheckTest, FreeSpaceIsComputedWithoutThirtyTwoBitOverflow) {
    SizesOf(kPipeDriverComponent).clusterBytes = 65536;
    // 4096-byte clusters, 2^20 of them: exactly 4 GB, which a 32-bit product would make 0.
    fake.files.setFreeSpace('C', {8, 512, 0x100000});
    EXPECT_EQ(CheckSystemDriveSpace(), 1);
    EXPECT_TRUE(fake.windows.boxes.empty());
}

TEST_F(CheckTest, MessageNamesTheDriveRootAndTheRequirementInWholeKilobytes) {
    // The requirement is 51200 bytes plus clusterBytes, shown in K: 116736 / 1024 = 114 and 83968
    // / 1024 = 82. The root is cut from the system folder with the separator it was written with,
    // so "C:/" stays "C:/" both in the query and in the message.
    struct Case {
        const char* systemFolder;
        std::int32_t clusterBytes;
        const char* root;
        const char* text;
    } cases[] = {
        {"C:\\WINNT\\system32", 65536, "C:\\",
         "You don't have enough free space on your Windows (C:\\) drive.\n"
         "At least 114 K is required."},
        {"D:\\WINDOWS\\SYSTEM", 32768, "D:\\",
         "You don't have enough free space on your Windows (D:\\) drive.\n"
         "At least 82 K is required."},
        // 51201 bytes round up to 51 K, not down to 50.
        {"C:/WINDOWS/SYSTEM", 1, "C:/",
         "You don't have enough free space on your Windows (C:/) drive.\n"
         "At least 51 K is required."},
    };
    // Both drives have a single free cluster of 512 bytes, less than any of the requirements, so
    // every case reaches the message.
    fake.files.addDrive('D', {1, 512, 1});
    fake.files.setFreeSpace('C', {1, 512, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.systemFolder);
        ResetPreInstallChecksForTesting();
        // This drops the recorded queries too, so the list below holds the root of this case
        // alone.
        fake.faults.clear();
        fake.windows.boxes.clear();
        fake.files.systemFolder = c.systemFolder;
        SizesOf(kPipeDriverComponent).clusterBytes = c.clusterBytes;
        EXPECT_EQ(CheckSystemDriveSpace(), 0);
        EXPECT_EQ(fake.faults.arguments("diskFreeSpace"), std::vector<std::string>{c.root});
        ASSERT_EQ(fake.windows.boxes.size(), 1u);
        EXPECT_EQ(fake.windows.boxes[0].text, c.text);
        EXPECT_EQ(fake.windows.boxes[0].title, "Velmora 2.21 Install");
        EXPECT_EQ(fake.windows.boxes[0].owner, State().backgroundWindow);
        EXPECT_EQ(fake.windows.boxes[0].flags, os::kMbOk);
    }
}

TEST_F(CheckTest, AFailingFreeSpaceQueryCountsAsNoSpace) {
    fake.faults.failNth("diskFreeSpace", 1, os::kErrorPathNotFound);
    // A query that fails gives the user the same message and result as a full drive, not an
    // internal error.
    EXPECT_EQ(CheckSystemDriveSpace(), 0);
    EXPECT_EQ(fake.windows.messageTexts().size(), 1u);
}

TEST_F(CheckTest, AnUnusableSystemDirectorySkipsTheSpaceCheck) {
    // With no free space at all, a result of 1 can only come from the check being skipped.
    fake.files.setFreeSpace('C', {1, 1, 0});
    const std::string tooLong = "C:\\" + std::string(257, 'w');  // 260 characters
    // A share has no drive root to ask about, and 260 characters are too many for a path. Neither
    // is treated as a reason to stop the setup.
    for (const std::string& folder : {std::string("\\\\server\\share\\system32"), tooLong}) {
        ResetPreInstallChecksForTesting();
        fake.files.systemFolder = folder;
        EXPECT_EQ(CheckSystemDriveSpace(), 1);
    }
    ResetPreInstallChecksForTesting();
    fake.faults.failNth("systemDirectory", 1, os::kErrorAccessDenied);
    EXPECT_EQ(CheckSystemDriveSpace(), 1);
    // The count spans all three ways of lacking a usable folder: none of them got as far as the
    // query.
    EXPECT_EQ(fake.faults.callCount("diskFreeSpace"), 0);
    EXPECT_TRUE(fake.windows.boxes.empty());
}

TEST_F(CheckTest, TheSpaceIsCheckedOnlyOnTheFirstCall) {
    fake.files.setFreeSpace('C', {1, 1, 0});
    EXPECT_EQ(CheckSystemDriveSpace(), 0);
    // The second call returns 1 although the drive is still full, so the caller has to act on the
    // first 0; asking again does not repeat the refusal.
    EXPECT_EQ(CheckSystemDriveSpace(), 1);
    EXPECT_EQ(fake.faults.callCount("diskFreeSpace"), 1);
    EXPECT_EQ(fake.windows.boxes.size(), 1u);
}

// ---- CheckAdminRights

TEST_F(CheckTest, RightsToBothKeysLetTheWizardGoOnUntouched) {
    makeKey(os::kHkeyLocalMachine, kSessionManager);
    makeKey(os::kHkeyLocalMachine, kDrivers32);
    EXPECT_EQ(CheckAdminRights(), 1);
    // The order is fixed: the session manager key is opened first, then the Drivers32 key.
    EXPECT_EQ(fake.faults.arguments("openKey"),
              (std::vector<std::string>{kSessionManager, kDrivers32}));
    EXPECT_EQ(State().pipeAllowed, 1);
    EXPECT_EQ(State().selected[kPipeDriverComponent], 1);
    EXPECT_TRUE(fake.windows.dialogsShown.empty());
    EXPECT_EQ(fake.registry.openKeyCount(), 0);
}

TEST_F(CheckTest, AKeyWithoutFullAccessTakesThePipeDriverOutAndAsks) {
    struct Case {
        const char* refused;  // protected; nullptr: the Drivers32 key is missing altogether
        int endCode;
        int result;
    } cases[] = {
        {kSessionManager, kPageNext, 1},
        {kDrivers32, kPageNext, 1},
        {nullptr, kPageNext, 1},
        {kDrivers32, kPageLeave, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused == nullptr ? "missing" : c.refused);
        // The new platform takes over the os calls while it lives, so makeKey fills its registry
        // and not the fixture's. The setup state does not belong to the platform, which is why the
        // two fields below are set again by hand.
        os::fake::FakePlatform platform;  // a fresh registry for each case
        ResetPreInstallChecksForTesting();
        State().pipeAllowed = 1;
        State().selected[kPipeDriverComponent] = 1;
        makeKey(os::kHkeyLocalMachine, kSessionManager);
        if (c.refused != nullptr) {
            makeKey(os::kHkeyLocalMachine, kDrivers32);
            platform.registry.protect(os::kHkeyLocalMachine, c.refused);
        }
        // makeKey has created keys already, so the check is measured against this number and not
        // against zero.
        const int keysCreatedBefore = platform.faults.callCount("createKey");
        platform.windows.onShowDialog = [&](os::fake::FakeWindow& w) {
            EXPECT_EQ(w.proc, &CommonPageProc);
            EXPECT_EQ(w.owner, State().backgroundWindow);
            w.command(c.endCode);  // "E&xit Setup" asks first; the fake answers Yes
        };
        // The driver is taken out whichever way the dialog ends; the end code only decides whether
        // the setup goes on.
        EXPECT_EQ(CheckAdminRights(), c.result);
        EXPECT_EQ(platform.windows.dialogsShown, std::vector<std::string>{"NeedAdmin"});
        EXPECT_EQ(State().pipeAllowed, 0);
        EXPECT_EQ(State().selected[kPipeDriverComponent], 0);
        EXPECT_EQ(State().selected[kProgramComponent], 1);
        // Only opened: a missing key is not created, and nothing is left open.
        EXPECT_EQ(platform.registry.keyExists(os::kHkeyLocalMachine, kDrivers32),
                  c.refused != nullptr);
        EXPECT_EQ(platform.registry.openKeyCount(), 0);
        EXPECT_EQ(platform.faults.callCount("createKey"), keysCreatedBefore);
    }
}

TEST_F(CheckTest, ANeedAdminThatCannotBeShownEndsTheSetup) {
    // There are two ways for the dialog not to appear: the call itself fails, or the window that
    // should own it no longer exists. Both count as leaving, and the driver has been deselected by
    // then.
    for (bool ownerGone : {false, true}) {
        SCOPED_TRACE(ownerGone ? "its owner is gone" : "the call fails");
        ResetPreInstallChecksForTesting();
        fake.faults.clear();
        fake.registry.protect(os::kHkeyLocalMachine, kSessionManager);
        os::fake::FakeWindow& background = fake.windows.window(State().backgroundWindow);
        background.destroyed = ownerGone;
        if (!ownerGone) fake.faults.failNth("showDialog", 1, 0);
        EXPECT_EQ(CheckAdminRights(), 0);
        EXPECT_EQ(State().selected[kPipeDriverComponent], 0);
        // The window is brought back, since the fixture's state still refers to it.
        background.destroyed = false;
    }
}

TEST_F(CheckTest, LeavingNeedAdminNeedsAYes) {
    fake.registry.protect(os::kHkeyLocalMachine, kSessionManager);
    // The answers are used in order, one for each confirmation: the first press of the button
    // meets No, the second meets Yes.
    fake.windows.answers = {os::kIdNo, os::kIdYes};
    fake.windows.onShowDialog = [](os::fake::FakeWindow& w) {
        w.command(kPageLeave);  // No: the dialog stays
        // The No has to leave the dialog open, or the second command would have no dialog to go
        // to.
        EXPECT_FALSE(w.ended);
        w.command(kPageLeave);
    };
    EXPECT_EQ(CheckAdminRights(), 0);
    EXPECT_EQ(fake.windows.boxes.size(), 2u);
}

TEST_F(CheckTest, RightsAreProbedOnceAndTheDriverStaysOut) {
    fake.registry.protect(os::kHkeyLocalMachine, kSessionManager);
    fake.windows.endCodes = {kPageNext};
    EXPECT_EQ(CheckAdminRights(), 1);
    State().selected[kPipeDriverComponent] = 0;  // what the Customize page then shows
    // The second call goes by what the first one found: no key is opened and no dialog appears,
    // and the driver is still not allowed.
    EXPECT_EQ(CheckAdminRights(), 1);
    EXPECT_EQ(fake.windows.dialogsShown.size(), 1u);
    // One opening in all also shows that the first refused key is enough; the Drivers32 key is not
    // tried after it.
    EXPECT_EQ(fake.faults.callCount("openKey"), 1);
    EXPECT_EQ(State().pipeAllowed, 0);
}

TEST_F(CheckTest, The9xFamilyIsNeverProbed) {
    fake.process.set9xFamily();
    // The key is protected, so a probe would be refused and would take the driver out; the
    // untouched selection shows that none took place.
    fake.registry.protect(os::kHkeyLocalMachine, kSessionManager);
    EXPECT_EQ(CheckAdminRights(), 1);
    EXPECT_EQ(fake.faults.callCount("openKey"), 0);
    EXPECT_EQ(State().pipeAllowed, 1);
    EXPECT_EQ(State().selected[kPipeDriverComponent], 1);
    EXPECT_TRUE(fake.windows.dialogsShown.empty());
}

}  // namespace
}  // namespace vl::testing
