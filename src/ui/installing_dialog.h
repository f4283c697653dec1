// The Installing dialog: a modeless dialog with a progress bar and Cancel over the background
// window while the installation runs.
#pragma once

#include <cstdint>

#include "platform/windows.h"
#include "resources/dialog_controls.h"

namespace vl {

// Results of the Installing phase.
constexpr int kPhaseCompleted = 0;
constexpr int kPhaseCancelled = 1;  // whatever else the run met
constexpr int kPhaseCorrupt = 2;    // a package proved corrupt
constexpr int kPhaseFailed = 3;

// Shows the Installing dialog over the background window, runs the installation behind it and
// reduces the run's result to one of the codes above.
int RunInstallingPhase();

std::intptr_t InstallingProc(os::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam);

}  // namespace vl
