#include "ui/install_progress.h"

#include "platform/platform.h"
#include "runtime/mul_div.h"
#include "runtime/setup_state.h"

namespace vl {
namespace {

constexpr int kProgressBar = 102;

}  // namespace

int InstallProgress(double /*fraction*/) {
    SetupState& s = State();
    const int percent =
        s.selectedContentBytes <= 0 ? 100 : MulDiv(s.progressBytes, 100, s.selectedContentBytes);
    if (percent != s.lastPercent) {
        s.lastPercent = percent;
        if (s.progressDialog != nullptr)
            os::windows().sendItemMessage(s.progressDialog, kProgressBar, os::kPbmSetPos,
                                          static_cast<std::uintptr_t>(percent), 0);
    }
    PumpInstallingMessages();
    return s.writeFailed || s.cancelRequested ? 0 : 1;
}

void PumpInstallingMessages() {
    // Once a cancel is confirmed the rest of the queue is left for the next page's loop.
    while (!State().cancelRequested && os::windows().pumpOneMessage(State().progressDialog)) {
    }
}

}  // namespace vl
