// The background window's Win32 side, for the program and its tests.
#pragma once

#include <windows.h>

namespace vl {

LRESULT CALLBACK BackgroundWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Draws the whole picture into the context, sized by the window's client rectangle.
void PaintBackground(HWND window, HDC dc);

// A polyline drawn point by point: the first point after StartPolyline only moves the current
// position, every later one draws a line to it (without its end pixel, as the platform draws).
void StartPolyline();
void PolylineTo(HDC dc, int x, int y);

}  // namespace vl
