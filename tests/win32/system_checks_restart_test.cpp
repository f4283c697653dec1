// The checks before installing and the restart, against the real platform. The restart itself
// is never requested: the process seam counts it instead.
#include "catalogue/component_catalogue.h"
#include "system/preinstall_checks.h"
#include "system/restart.h"
#include "win32/system_test_support.h"

namespace vl::testing {
namespace {

class ChecksWin32Test : public SystemWin32Test {
  protected:
    ChecksWin32Test() { ResetPreInstallChecksForTesting(); }
    ~ChecksWin32Test() override { ResetPreInstallChecksForTesting(); }
};

TEST_F(ChecksWin32Test, ThisMachinePassesEveryCheckSilently) {
    SizesOf(kPipeDriverComponent).clusterBytes = 65536;
    EXPECT_EQ(CheckProcessor(), 1);
    EXPECT_EQ(CheckSystemDriveSpace(), 1);
    // Wine gives full access to both keys; on the 95/98/Me family they are not even opened.
    EXPECT_EQ(CheckAdminRights(), 1);
    EXPECT_EQ(State().pipeAllowed, 1);
    EXPECT_EQ(State().selected[kPipeDriverComponent], 1);
    EXPECT_TRUE(windows.boxes.empty());
    EXPECT_TRUE(windows.dialogs.empty());
    SizesOf(kPipeDriverComponent).clusterBytes = 0;
}

TEST_F(ChecksWin32Test, MoreThanTheDriveHoldsIsRefusedWithTheDriveRoot) {
    // About 2 GB: more than Wine lets the 95/98/Me family see on any drive.
    SizesOf(kPipeDriverComponent).clusterBytes = 0x7FFF0000;
    const bool fits = [] {
        DWORD spc, bps, free, total;
        GetDiskFreeSpaceA("C:\\", &spc, &bps, &free, &total);
        return double(spc) * bps * free >= double(0x7FFF0000) + 51200;
    }();
    if (!ExpectNtFamily) {
        EXPECT_FALSE(fits);
    }
    EXPECT_EQ(CheckSystemDriveSpace(), fits ? 1 : 0);
    if (!fits) {
        ASSERT_EQ(windows.boxes.size(), 1u);
        // (0x7FFF0000 + 51200 + 1023) / 1024
        EXPECT_EQ(windows.boxes[0].text,
                  "You don't have enough free space on your Windows (C:\\) drive.\n"
                  "At least 2097138 K is required.");
    }
    SizesOf(kPipeDriverComponent).clusterBytes = 0;
}

TEST_F(ChecksWin32Test, TheRestartEnablesThePrivilegeOnTheNtFamilyOnly) {
    RestartSystem();
    EXPECT_EQ(machine.restartRequests, 1);
    EXPECT_EQ(machine.privilegeRequests, ExpectNtFamily ? 1 : 0);
    EXPECT_TRUE(windows.boxes.empty());
    if (!ExpectNtFamily) return;

    // The real chain did enable it for this process.
    HANDLE token;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    LUID shutdown;
    ASSERT_TRUE(LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &shutdown));
    char buffer[4096];
    DWORD size = 0;
    ASSERT_TRUE(GetTokenInformation(token, TokenPrivileges, buffer, sizeof buffer, &size));
    CloseHandle(token);
    const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer);
    bool enabled = false;
    for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
        const LUID_AND_ATTRIBUTES& p = privileges->Privileges[i];
        if (p.Luid.LowPart == shutdown.LowPart && p.Luid.HighPart == shutdown.HighPart)
            enabled = (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    EXPECT_TRUE(enabled);
}

TEST_F(ChecksWin32Test, ARefusedRestartIsToldWithoutAnOwner) {
    machine.restartSucceeds = false;
    RestartSystem();
    ASSERT_EQ(windows.boxes.size(), 1u);
    EXPECT_EQ(windows.boxes[0].owner, nullptr);
    EXPECT_EQ(windows.boxes[0].title, "Velmora 2.21 Install");
}

}  // namespace
}  // namespace vl::testing
