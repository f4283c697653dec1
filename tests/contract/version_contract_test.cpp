/*
 * Checks that IsWindowsNT, the test environment and the platform id of a version query name the
 * same Windows family.
 */
#include "contract/contract_test.h"
#include "runtime/windows_version.h"

namespace vl::testing {
namespace {

using VersionContract = ContractTest;

TEST_F(VersionContract, FamilyIsTheOneThePlatformReports) {
    EXPECT_EQ(IsWindowsNT(), env_->isNtFamily());
    os::VersionInfo version;
    ASSERT_TRUE(os::machine().queryVersion(version));
    if (env_->isNtFamily()) {
        EXPECT_EQ(version.platformId, os::kPlatformWin32Nt);
    } else {
        EXPECT_EQ(version.platformId, os::kPlatformWin32Windows);
        // Windows 95, 98 and Me all report major version 4.
        EXPECT_EQ(version.major, 4u);
    }
}

}  // namespace
}  // namespace vl::testing
