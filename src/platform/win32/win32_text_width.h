// The widths that fit a text into a control, measured as the control draws it.
#pragma once

#include <windows.h>

#include <cstddef>

namespace vl::os {

// The width of the first length bytes of text in the control's font (WM_GETFONT), on the
// control's own context; -1 when the control has no context to measure on.
int ControlTextWidth(HWND control, const char* text, std::size_t length);

// The width of the control's client area; -1 without a control.
int ControlClientWidth(HWND control);

}  // namespace vl::os
