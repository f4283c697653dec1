// The AboutToInstall page: what will be installed, and where.
#pragma once

#include <cstdint>

#include "platform/windows.h"
#include "resources/dialog_controls.h"

namespace vl {

std::intptr_t AboutToInstallPageProc(os::WindowHandle window, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace vl
