// The seam's constants that the system headers spell as casts, so that only a running program can
// compare them (the others are held to the headers at compile time).
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/types.h"

namespace {

namespace os = vl::os;

TEST(PlatformConstants, RegistryRootsAreTheSystemsKeys) {
    EXPECT_EQ(reinterpret_cast<HKEY>(os::kHkeyCurrentUser), HKEY_CURRENT_USER);
    EXPECT_EQ(reinterpret_cast<HKEY>(os::kHkeyLocalMachine), HKEY_LOCAL_MACHINE);
}

TEST(PlatformConstants, InvalidFileHandleIsTheSystemsOwn) {
    EXPECT_EQ(os::kInvalidFileHandle, INVALID_HANDLE_VALUE);
}

}  // namespace
