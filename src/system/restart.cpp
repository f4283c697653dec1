#include "system/restart.h"

#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "dialogs/reporter.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/windows_version.h"

namespace vl {

int OfferRestart() {
    // Unattended, nobody is there to save their work first: the restart is only reported.
    const int code = TheReporter().ask({"AskRestart", ConfirmFreePageProc,
                                        "The computer needs to restart in order to complete the "
                                        "changes to " VL_PRODUCT_NAME ".",
                                        kPageLeave, "Don't Restart"});
    if (code != kPageNotShown) return code == kPageNext ? 1 : 0;
    // A restart that is needed is always offered: when the dialog cannot be shown (its owner is
    // gone), a question without an owner asks instead. The words fit the setup and the
    // uninstaller alike, which share this offer. Only the user's Yes restarts: a question that
    // cannot be shown at all is no consent.
    return Confirm(nullptr,
                   "The computer needs to restart in order to complete the changes "
                   "to " VL_PRODUCT_NAME ".\n\nRestart now?")
               ? 1
               : 0;
}

bool RestartSystem() {
    os::Machine& machine = os::machine();
    // The 95/98/Me family has no privileges; any process may restart it.
    if (IsWindowsNT()) machine.enableShutdownPrivilege();
    if (machine.restartSystem()) return true;
    // By now the background window is gone, so the message has no owner.
    Tell(nullptr,
         "Failed to automatically reboot the system.\n"
         "Please use Start->ShutDown to reboot manually");
    return false;
}

}  // namespace vl
