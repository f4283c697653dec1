// The Uninstalling dialog: a modeless window with the item being removed and a progress bar. It
// has no Cancel: a removal stopped half-way would leave an installation that neither works nor
// can be removed again, since the log goes with it.
#pragma once

#include <cstdint>

#include "platform/windows.h"
#include "runtime/drain_pacer.h"

namespace vl {

std::intptr_t UninstallingProc(os::WindowHandle window, std::uint32_t message,
                               std::uintptr_t wParam, std::intptr_t lParam);

// Owns the dialog while it is up (it is State().progressDialog meanwhile). Without a dialog,
// which the system may refuse, the removal goes on unseen.
class UninstallProgress {
  public:
    explicit UninstallProgress(int steps);
    ~UninstallProgress();
    UninstallProgress(const UninstallProgress&) = delete;
    UninstallProgress& operator=(const UninstallProgress&) = delete;

    // One more step begins: shows the item, moves the bar when its percentage changes, and lets
    // the dialog repaint then, or when DrainPacer says a drain is due.
    void advance(const char* item);

  private:
    os::WindowHandle dialog_ = nullptr;
    int steps_;
    int done_ = 0;
    int percent_ = 0;  // the bar's position: the dialog starts it at 0
    DrainPacer drain_;
};

}  // namespace vl
