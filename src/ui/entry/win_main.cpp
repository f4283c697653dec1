// The program's entry: the real platform, the facts the rest of the setup reads, the background
// window behind everything, the setup itself, and the restart at the very end.
#include <windows.h>

#include "platform/win32/win32_platform.h"
#include "ui/background_window.h"
#include "ui/setup_sequence.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
    vl::os::Install(vl::os::Win32Services());
    vl::RecordProgramFacts(instance);
    vl::CreateBackgroundWindow();
    vl::RunSetupUnderCom();
    // Whatever the setup left open (the splash after a corrupt setup file) goes with its owner.
    vl::DestroyBackgroundWindow();
    vl::RestartWhenPending();
    return 0;
}
