// The Win32 owners give their handle or reference back without touching the thread's last
// error: the caller may still report the error of the call before.
#include <windows.h>

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include "platform/win32/win32_com_ref.h"
#include "platform/win32/win32_owned_handle.h"

namespace vl {
namespace {

TEST(Win32OwnersTest, ClosingKeepsTheLastError) {
    os::OwnedHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    const HANDLE held = event.get();
    SetLastError(ERROR_DISK_FULL);
    event.close();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_FALSE(event);
    EXPECT_EQ(WaitForSingleObject(held, 0), WAIT_FAILED);  // the handle is gone

    os::ComRef<IMalloc> allocator;
    ASSERT_EQ(SHGetMalloc(allocator.receive()), S_OK);
    SetLastError(ERROR_HANDLE_EOF);
    allocator.reset();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HANDLE_EOF));
}

}  // namespace
}  // namespace vl
