// The Win32 test runner. --family=9x tells the tests that the prefix reports the 95/98/Me family
// for this program.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/win32_platform.h"
#include "win32/test_options.h"

namespace vl::testing {
bool ExpectNtFamily = true;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--family=9x") == 0) vl::testing::ExpectNtFamily = false;
    vl::os::Install(vl::os::Win32Services());
    return RUN_ALL_TESTS();
}
