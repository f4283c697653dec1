// The program's entry: the real platform, the facts the rest of the setup reads, the command
// line, the lock that keeps a second setup or uninstaller away, then either the unattended
// installation (no window at all) or the background window behind everything, the setup
// itself, and the restart at the very end.
#include <windows.h>

#include "dialogs/run_lock.h"
#include "platform/win32/win32_platform.h"
#include "ui/background_window.h"
#include "ui/setup_command_line.h"
#include "ui/setup_sequence.h"
#include "ui/unattended_setup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
    vl::os::Install(vl::os::Win32Services());
    vl::RecordProgramFacts(instance);
    vl::SetupArguments arguments;
    const int refused = vl::TakeCommandLine(arguments);
    if (refused != vl::kRunTheSetup) return refused;
    // Started without arguments, the setup ends as it always has.
    if (!vl::TakeTheRunLock(arguments)) return arguments.any ? vl::kExitAnotherRun : 0;
    if (arguments.unattended) return vl::RunUnattendedSetup(arguments);

    vl::CreateBackgroundWindow();
    int code = vl::RunSetupUnderCom(arguments);
    // Whatever the setup left open (the splash after a corrupt setup file) goes with its owner.
    vl::DestroyBackgroundWindow();
    code = vl::RestartWhenPending(code);
    return arguments.any ? code : 0;
}
