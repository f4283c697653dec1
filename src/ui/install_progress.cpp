#include "ui/install_progress.h"

#include <cstdint>

#include "catalogue/setup_state.h"
#include "platform/platform.h"
#include "resources/dialog_controls.h"
#include "runtime/mul_div.h"

namespace vl {
namespace {

#ifdef VL_TEST_MS_PER_PERCENT
// Only in a copy of the setup built for the end-to-end tests, never in the shipped one: each
// percentage of the bar is held this long, so that a test can cancel in the middle of an
// installation that would otherwise be over before its keys arrive. The queue is drained
// meanwhile as during the decode, so the dialog answers as it would.
void HoldThePercentage() {
    os::Clock& clock = os::clock();
    const std::uint32_t start = clock.tickCount();
    while (!State().cancelRequested && clock.tickCount() - start < VL_TEST_MS_PER_PERCENT) {
        clock.sleep(DrainPacer::kIntervalMs);
        PumpInstallingMessages();
    }
}
#endif

// The percentage of bytes written, as MulDiv(bytes, 100, total) gives it, without its 64-bit
// division at every call (which the decoder makes for half of all symbols): the range of byte
// counts that share the last percentage is kept, and a count inside it has that percentage.
int PercentWritten(PercentRange& r, int bytes, int total) {
    if (total == r.total && bytes >= r.from && bytes < r.to) return r.percent;
    const int percent = MulDiv(bytes, 100, total);
    r = {total, percent, 1, 0};  // empty unless the percentage is one MulDiv can give again
    if (bytes >= 0 && percent >= 0) {
        // The percentage p covers the counts b with p <= (100 b + total / 2) / total < p + 1:
        // from the least b with 100 b >= p total - total / 2 (0 for p = 0) to that of p + 1.
        const std::int64_t half = total / 2;
        const auto least = [&](std::int64_t p) {
            const std::int64_t b = p == 0 ? 0 : (p * total - half + 99) / 100;
            return static_cast<int>(b < INT32_MAX ? b : INT32_MAX);
        };
        r.from = least(percent);
        r.to = least(percent + 1);
    }
    return percent;
}

}  // namespace

int InstallProgress(double /*fraction*/) {
    SetupState& s = State();
    const int percent =
        s.selectedContentBytes <= 0
            ? 100
            : PercentWritten(s.percentRange, s.progressBytes, s.selectedContentBytes);
    const bool moved = percent != s.lastPercent;
    if (moved) {
        s.lastPercent = percent;
        if (s.progressDialog != nullptr) {
            os::windows().setProgressPosition(s.progressDialog, kProgressBar, percent);
#ifdef VL_TEST_MS_PER_PERCENT
            HoldThePercentage();
#endif
        }
    }
    // A moved bar is drained at once, so that it is painted while the decode goes on.
    const std::uint32_t now = os::clock().tickCount();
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
