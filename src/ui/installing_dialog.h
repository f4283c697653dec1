// The Installing dialog: a modeless dialog with a progress bar and Cancel over the background
// window while the installation runs.
#pragma once

#include <cstdint>

#include "platform/windows.h"

namespace vl {

// Controls of the INSTALLING template.
constexpr int kCopyingText = 100;  // "Copying %s"
constexpr int kTargetText = 101;   // "to %s"
constexpr int kProgressBar = 102;  // 0 to 100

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
