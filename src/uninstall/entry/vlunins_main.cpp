// The entry of "_vlunins.exe": installs the real platform and runs the uninstaller, or the
// finisher when its arguments say so.
#include <windows.h>

#include "catalogue/setup_state.h"
#include "platform/win32/win32_platform.h"
#include "uninstall/uninstall_run.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR commandLine, int /*show*/) {
    vl::os::Install(vl::os::Win32Services());
    vl::SetupState& state = vl::State();
    state.instance = instance;
    state.uiThreadId = GetCurrentThreadId();
    vl::PrepareUninstallerState();
    vl::os::windows().initCommonControls();  // the progress bar's window class
    return vl::UninstallerMain(commandLine != nullptr ? commandLine : "");
}
