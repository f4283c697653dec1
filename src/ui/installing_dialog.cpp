#include "ui/installing_dialog.h"

#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/internal_error.h"
#include "system/installation_run.h"
#include "ui/install_progress.h"
#include "ui/installing_observer.h"
#include "ui/page_templates.h"

namespace vl {

int RunInstallingPhase() {
    SetupState& state = State();
    os::Windows& windows = os::windows();
    state.cancelRequested = 0;
    // Matches the position InstallingProc gives the bar, so a progress call at 0 percent sends no
    // update.
    state.lastPercent = 0;
    state.progressDialog = windows.createDialog(state.instance, kInstallingTemplate,
                                                state.backgroundWindow, InstallingProc);
    if (state.progressDialog == nullptr) InternalError(kSourceFile, 1044);
    windows.showWindow(state.progressDialog, os::kSwShow);
    // Lets the dialog paint before the run starts; otherwise it would wait for the first progress
    // call.
    PumpInstallingMessages();

    ShowExtractionsInInstallingDialog();
    const int run = RunInstallation();

    windows.showWindow(state.progressDialog, os::kSwHide);
    windows.destroyWindow(state.progressDialog);
    // The extraction observer tests this handle before it sets texts, so it must not keep naming a
    // destroyed window.
    state.progressDialog = nullptr;
    // A Cancel wins over whatever the stopped run reported.
    int code = kPhaseCompleted;
    if (state.cancelRequested)
        code = kPhaseCancelled;
    else if (run == kRunCorrupt)
        code = kPhaseCorrupt;
    else if (run != kRunDone)
        code = kPhaseFailed;
    // The request belongs to this run alone: a later licence extraction must not stop.
    state.cancelRequested = 0;
    return code;
}

std::intptr_t InstallingProc(os::WindowHandle dialog, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t /*lParam*/) {
    os::Windows& windows = os::windows();
    SetupState& state = State();
    std::intptr_t brush = 0;
    switch (message) {
        case os::kWmInitDialog:
            if (windows.item(dialog, kProgressBar) != nullptr) {
                windows.setProgressPosition(dialog, kProgressBar, 0);
                windows.setProgressRange(dialog, kProgressBar, 0, 100);
            }
            state.cancelRequested = 0;
            windows.setWindowText(dialog, state.caption);
            CentreOnScreen(dialog);
            return 1;
        case os::kWmCommand:
            if (CommandId(wParam) != kPageLeave) return 0;
            // The run notices the request at its next progress call; the dialog stays up.
            if (Confirm(dialog, "The " VL_PRODUCT_NAME " setup is not complete.\n"
                                "Are you sure you want to cancel the setup process?"))
                state.cancelRequested = 1;
            return 1;
        default:
            return HandleButtonFaceColour(message, wParam, brush) ? brush : 0;
    }
}

}  // namespace vl
