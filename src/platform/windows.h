// Windows, dialogs, message boxes and the message queue.
//
// Dialog procedures are written against this interface with the platform's own messages and
// return values, so that they run unchanged on Win32 and against the fake.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace vl::os {

using DialogProc = std::intptr_t (*)(WindowHandle window, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam);
using DeviceContext = void*;

// Messages and notifications the dialog procedures handle.
constexpr std::uint32_t kWmClose = 0x0010;
constexpr std::uint32_t kWmInitDialog = 0x0110;
constexpr std::uint32_t kWmCommand = 0x0111;
constexpr std::uint32_t kWmCtlColorMsgBox = 0x0132;
constexpr std::uint32_t kWmCtlColorEdit = 0x0133;
constexpr std::uint32_t kWmCtlColorListBox = 0x0134;
constexpr std::uint32_t kWmCtlColorBtn = 0x0135;
constexpr std::uint32_t kWmCtlColorDlg = 0x0136;
constexpr std::uint32_t kWmCtlColorScrollBar = 0x0137;
constexpr std::uint32_t kWmCtlColorStatic = 0x0138;
constexpr std::uint32_t kBnClicked = 0x0000;
constexpr std::uint32_t kEnChange = 0x0300;

constexpr int kSwHide = 0;
constexpr int kSwShow = 5;
constexpr int kSmCxScreen = 0;
constexpr int kSmCyScreen = 1;
constexpr int kColorBtnFace = 15;
constexpr std::uint32_t kSwpNoSize = 0x0001;
constexpr std::uint32_t kSwpNoMove = 0x0002;
constexpr std::uint32_t kSwpNoActivate = 0x0010;
constexpr unsigned kBstUnchecked = 0;
constexpr unsigned kBstChecked = 1;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Windows {
  public:
    virtual ~Windows() = default;

    virtual int messageBox(WindowHandle owner, const char* text, const char* title,
                           std::uint32_t flags) = 0;

    // DialogBoxParamA: a modal dialog from a named template; the end code, or -1 when the
    // dialog could not be created.
    virtual std::intptr_t showDialog(ModuleHandle instance, const char* templateName,
                                     WindowHandle owner, DialogProc proc) = 0;
    // CreateDialogParamA: a modeless dialog; null when it could not be created.
    virtual WindowHandle createDialog(ModuleHandle instance, const char* templateName,
                                      WindowHandle owner, DialogProc proc) = 0;
    virtual void endDialog(WindowHandle dialog, std::intptr_t code) = 0;

    virtual void showWindow(WindowHandle window, int command) = 0;
    virtual void destroyWindow(WindowHandle window) = 0;
    virtual void setWindowText(WindowHandle window, const char* text) = 0;
    virtual bool windowRect(WindowHandle window, Rect& out) = 0;
    virtual void setWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y,
                              int width, int height, std::uint32_t flags) = 0;
    virtual void enableWindow(WindowHandle window, bool enable) = 0;
    virtual void setFocus(WindowHandle window) = 0;

    virtual WindowHandle item(WindowHandle dialog, int id) = 0;                   // GetDlgItem
    virtual void setItemText(WindowHandle dialog, int id, const char* text) = 0;  // SetDlgItemTextA
    // The width in pixels of the first length bytes of text as the control draws them in its
    // font (WM_GETFONT; GetTextExtentPoint32A); -1 when the control cannot be measured.
    virtual int itemTextWidth(WindowHandle dialog, int id, const char* text,
                              std::size_t length) = 0;
    // The width in pixels of the control's client area (GetClientRect); -1 without one.
    virtual int itemClientWidth(WindowHandle dialog, int id) = 0;
    // GetDlgItemTextA: copies at most capacity - 1 characters; the number copied.
    virtual std::uint32_t itemText(WindowHandle dialog, int id, char* out,
                                   std::uint32_t capacity) = 0;
    // An edit control takes at most this many characters (EM_LIMITTEXT).
    virtual void limitItemText(WindowHandle dialog, int id, int characters) = 0;
    // A progress bar's range, each end within 0 to 65535 (PBM_SETRANGE), and the position it
    // shows (PBM_SETPOS).
    virtual void setProgressRange(WindowHandle dialog, int id, int lowest, int highest) = 0;
    virtual void setProgressPosition(WindowHandle dialog, int id, int position) = 0;
    virtual void checkButton(WindowHandle dialog, int id, unsigned state) = 0;
    virtual unsigned buttonState(WindowHandle dialog, int id) = 0;  // IsDlgButtonChecked

    virtual int systemMetric(int index) = 0;
    virtual std::uint32_t systemColour(int index) = 0;
    virtual std::intptr_t systemColourBrush(int index) = 0;  // a shared brush, never deleted
    virtual void setTextBackground(DeviceContext dc, std::uint32_t colour) = 0;  // SetBkColor

    // Takes one waiting message of the thread, if any (PeekMessageA with PM_REMOVE), offers it to
    // the dialog first when one is given (IsDialogMessageA) and otherwise translates and
    // dispatches it. False when the queue was empty.
    virtual bool pumpOneMessage(WindowHandle dialog) = 0;

    virtual void initCommonControls() = 0;
};

}  // namespace vl::os
