// The License page: the licence text, taken from its package each time the page opens.
#pragma once

#include <cstdint>

#include "platform/windows.h"
#include "resources/dialog_controls.h"

namespace vl {

std::intptr_t LicensePageProc(os::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam);

}  // namespace vl
