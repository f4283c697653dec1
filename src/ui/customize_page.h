// The Customize page: a check box per optional component, the total size of the choice, and
// "&Next >" only while something is chosen.
#pragma once

#include <cstdint>

#include "platform/windows.h"
#include "resources/dialog_controls.h"

namespace vl {

std::intptr_t CustomizePageProc(os::WindowHandle window, std::uint32_t message,
                                std::uintptr_t wParam, std::intptr_t lParam);

// Shows "Total %d K" for the current choice and enables "&Next >" exactly when at least one
// optional component is chosen.
void RefreshCustomizeTotals(os::WindowHandle page);

}  // namespace vl
