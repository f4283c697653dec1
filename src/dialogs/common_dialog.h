// The behaviour every page and dialog of the setup shares: the setup caption as title, centred
// on the screen, three end codes, the leave confirmation, and the button-face colour.
#pragma once

#include <cstdint>

#include "platform/windows.h"

namespace vl {

// End codes of a page.
constexpr int kPageNext = 1;
constexpr int kPageLeave = 2;
constexpr int kPageBack = 1000;
// No page was shown, so the user gave no answer: the dialog call failed (-1), or had no owner
// to show the page over (0; no page ends with 0).
constexpr int kPageNotShown = -1;

// Shows the template as a modal dialog owned by the background window; the end code, or
// kPageNotShown.
int ShowPage(const char* templateName, os::DialogProc proc);

// A message with the setup caption and OK over the owner (null: over no window), for what the
// user only needs to read; through the reporter in use, as the two below.
void Tell(os::WindowHandle owner, const char* text);
// The same, for a message that must not be lost with its owner: when the owner is gone, it
// shows over no window, modal to the whole program, so that the user still reads it.
void TellEvenWithoutOwner(os::WindowHandle owner, const char* text);
// A question with Yes and No over the owner; true for Yes only (unattended: No).
bool Confirm(os::WindowHandle owner, const char* text);

std::intptr_t CommonPageProc(os::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam);
// The common behaviour, except that command 2 ends the dialog with 2 at once.
std::intptr_t ConfirmFreePageProc(os::WindowHandle window, std::uint32_t message,
                                  std::uintptr_t wParam, std::intptr_t lParam);

// Moves the window, keeping its size, to the middle of the screen without activating it.
void CentreOnScreen(os::WindowHandle window);
void EndPage(os::WindowHandle window, int code);
// Asks "The Velmora setup is not complete.\nAre you sure you want to leave?"; true on Yes.
bool ConfirmLeave(os::WindowHandle window);

// Answers WM_CTLCOLORBTN, WM_CTLCOLORDLG and WM_CTLCOLORSTATIC with the button-face colour;
// true when the message was one of them (the brush is then in result).
bool HandleButtonFaceColour(std::uint32_t message, std::uintptr_t wParam, std::intptr_t& result);

// The control identifier of a WM_COMMAND (its low 16 bits) and its notification (high 16 bits).
inline int CommandId(std::uintptr_t wParam) {
    return static_cast<int>(wParam & 0xFFFF);
}
inline std::uint32_t CommandNotification(std::uintptr_t wParam) {
    return static_cast<std::uint32_t>((wParam >> 16) & 0xFFFF);
}

}  // namespace vl
