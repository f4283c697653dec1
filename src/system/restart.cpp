#include "system/restart.h"

#include "platform/platform.h"
#include "runtime/setup_state.h"
#include "runtime/windows_version.h"
#include "ui/common_dialog.h"

namespace vl {

int OfferRestart() {
    // Only the user's "&Restart Now" restarts: a dialog that could not even be shown (-1) is no
    // consent.
    return ShowPage("AskRestart", ConfirmFreePageProc) == kPageNext ? 1 : 0;
}

void RestartSystem() {
    os::Process& process = os::process();
    // The 95/98/Me family has no privileges; any process may restart it.
    if (IsWindowsNT()) process.enableShutdownPrivilege();
    if (process.restartSystem()) return;
    // By now the background window is gone, so the message has no owner.
    os::windows().messageBox(nullptr,
                             "Failed to automatically reboot the system.\n"
                             "Please use Start->ShutDown to reboot manually",
                             State().caption, os::kMbOk);
}

}  // namespace vl
