#include "ui/install_progress.h"

#include "platform/platform.h"
#include "runtime/mul_div.h"
#include "runtime/setup_state.h"

namespace vl {
namespace {

constexpr int kProgressBar = 102;

#ifdef VL_TEST_MS_PER_PERCENT
// Only in a copy of the setup built for the end-to-end tests, never in the shipped one: each
// percentage of the bar is held this long, so that a test can cancel in the middle of an
// installation that would otherwise be over before its keys arrive. The queue is drained
// meanwhile as during the decode, so the dialog answers as it would.
void HoldThePercentage() {
    os::Process& process = os::process();
    const std::uint32_t start = process.tickCount();
    while (!State().cancelRequested && process.tickCount() - start < VL_TEST_MS_PER_PERCENT) {
        process.sleep(DrainPacer::kIntervalMs);
        PumpInstallingMessages();
    }
}
#endif

}  // namespace

int InstallProgress(double /*fraction*/) {
    SetupState& s = State();
    const int percent =
        s.selectedContentBytes <= 0 ? 100 : MulDiv(s.progressBytes, 100, s.selectedContentBytes);
    const bool moved = percent != s.lastPercent;
    if (moved) {
        s.lastPercent = percent;
        if (s.progressDialog != nullptr) {
            os::windows().sendItemMessage(s.progressDialog, kProgressBar, os::kPbmSetPos,
                                          static_cast<std::uintptr_t>(percent), 0);
#ifdef VL_TEST_MS_PER_PERCENT
            HoldThePercentage();
#endif
        }
    }
    // A moved bar is drained at once, so that it is painted while the decode goes on.
    const std::uint32_t now = os::process().tickCount();
    if (moved || s.progressDrain.due(now)) {
        s.progressDrain.drained(now);
        PumpInstallingMessages();
    }
    return s.writeFailed || s.cancelRequested ? 0 : 1;
}

void PumpInstallingMessages() {
    // Once a cancel is confirmed the rest of the queue is left for the next page's loop.
    while (!State().cancelRequested && os::windows().pumpOneMessage(State().progressDialog)) {
    }
}

}  // namespace vl
