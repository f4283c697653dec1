// The program's entry: installs the real platform and runs the setup.
#include <windows.h>

#include "platform/win32/win32_platform.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
    vl::os::Install(vl::os::Win32Services());
    return 0;
}
