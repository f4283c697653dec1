// The entry of "_vlunins.exe": installs the real platform and runs the uninstaller, or the
// finisher when its arguments say so. The uninstaller first refuses, changing nothing, a /LOG=
// under /S that would destroy what it names (its own uninstall information among them) and a
// start beside another setup or uninstaller; the finisher only waits for the uninstaller that
// started it, which holds the lock until it ends.
#include <windows.h>

#include "catalogue/setup_state.h"
#include "dialogs/run_lock.h"
#include "platform/win32/win32_platform.h"
#include "uninstall/self_removal.h"
#include "uninstall/uninstall_result.h"
#include "uninstall/uninstall_run.h"
#include "uninstall/uninstaller_switches.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR commandLine, int /*show*/) {
    vl::os::Install(vl::os::Win32Services());
    vl::SetupState& state = vl::State();
    state.instance = instance;
    state.uiThreadId = GetCurrentThreadId();
    vl::PrepareUninstallerState();
    vl::os::windows().initCommonControls();  // the progress bar's window class
    const char* arguments = commandLine != nullptr ? commandLine : "";
    vl::FinishRequest request;
    if (!vl::ParseFinishRequest(arguments, request)) {
        vl::UnattendedSwitches switches;
        vl::ReadUninstallerSwitches(arguments, switches);
        const int refused = vl::AdmitTheRun(switches, vl::kUninstallBadCommandLine);
        if (refused != vl::kRunAdmitted) return refused;
    }
    return vl::UninstallerMain(arguments);
}
