#include "uninstall/uninstall_progress.h"

#include <cstdio>

#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "dialogs/path_text.h"
#include "dialogs/reporter.h"
#include "platform/platform.h"
#include "runtime/mul_div.h"
#include "runtime/paths.h"
#include "uninstall/uninstall_templates.h"

namespace vl {

std::intptr_t UninstallingProc(os::WindowHandle dialog, std::uint32_t message,
                               std::uintptr_t wParam, std::intptr_t /*lParam*/) {
    os::Windows& windows = os::windows();
    std::intptr_t brush = 0;
    switch (message) {
        case os::kWmInitDialog:
            windows.setProgressRange(dialog, kRemovalProgressBar, 0, 100);
            windows.setProgressPosition(dialog, kRemovalProgressBar, 0);
            windows.setWindowText(dialog, State().caption);
            CentreOnScreen(dialog);
            return 1;
        case os::kWmCommand:
            return CommandId(wParam) == kPageLeave ? 1 : 0;  // Escape does not stop the removal
        default:
            return HandleButtonFaceColour(message, wParam, brush) ? brush : 0;
    }
}

// At least one step, because advance() divides by steps_.
UninstallProgress::UninstallProgress(int steps) : steps_(steps > 0 ? steps : 1) {
    os::Windows& windows = os::windows();
    dialog_ = TheReporter().openProgress(kUninstallingTemplate, nullptr, UninstallingProc);
    if (dialog_ == nullptr) return;
    State().progressDialog = dialog_;
    windows.showWindow(dialog_, os::kSwShow);
    while (windows.pumpOneMessage(dialog_)) {
    }
}

UninstallProgress::~UninstallProgress() {
    if (dialog_ == nullptr) return;
    os::windows().destroyWindow(dialog_);
    State().progressDialog = nullptr;
}

void UninstallProgress::advance(const char* item) {
    if (done_ < steps_) ++done_;
    char step[kPathBufferSize + 16];
    std::snprintf(step, sizeof step, "Removing %s", item);
    ReportStep(step);
    if (dialog_ == nullptr) return;
    os::Windows& windows = os::windows();
    SetPathItemText(dialog_, kRemovingItemText, item);
    const int percent = MulDiv(done_, 100, steps_);
    const bool moved = percent != percent_;
    if (moved) {
        percent_ = percent;
        windows.setProgressPosition(dialog_, kRemovalProgressBar, percent);
    }
    const std::uint32_t now = os::clock().tickCount();
    if (!moved && !drain_.due(now)) return;
    drain_.drained(now);
    while (windows.pumpOneMessage(dialog_)) {
    }
}

}  // namespace vl
