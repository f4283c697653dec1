#include <windows.h>

#include <commctrl.h>

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_objects.h"
#include "platform/win32/win32_text_width.h"
#include "platform/windows.h"

namespace vl::os {

namespace {

// Every dialog runs through this one procedure, which forwards to the portable procedure that
// travels in the creation parameter and is kept in the dialog's user slot. The portable
// procedure sees the creation parameter 0, as every dialog of the setup is created with.
INT_PTR CALLBACK ForwardingDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogProc proc;
    if (message == WM_INITDIALOG) {
        // Stored before the procedure first runs, because its own setup can send the dialog
        // further messages, such as the EN_CHANGE of an edit control whose text it sets, and those
        // find the procedure through this slot.
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        proc = reinterpret_cast<DialogProc>(lParam);
        lParam = 0;
    } else {
        proc = reinterpret_cast<DialogProc>(GetWindowLongPtrA(window, DWLP_USER));
    }
    if (proc == nullptr) return FALSE;  // messages that arrive before WM_INITDIALOG
    return proc(window, message, wParam, lParam);
}

class Win32Windows final : public Windows {
  public:
    int messageBox(WindowHandle owner, const char* text, const char* title,
                   std::uint32_t flags) override {
        return MessageBoxA(ToHwnd(owner), text, title, flags);
    }

    // Returns only after the dialog has ended, with the code that was given to endDialog.
    std::intptr_t showDialog(ModuleHandle instance, const char* templateName, WindowHandle owner,
                             DialogProc proc) override {
        return DialogBoxParamA(static_cast<HINSTANCE>(instance), templateName, ToHwnd(owner),
                               ForwardingDialogProc, reinterpret_cast<LPARAM>(proc));
    }
    // Returns as soon as the dialog exists. It is closed with destroyWindow, since endDialog is
    // for modal dialogs.
    WindowHandle createDialog(ModuleHandle instance, const char* templateName, WindowHandle owner,
                              DialogProc proc) override {
        return CreateDialogParamA(static_cast<HINSTANCE>(instance), templateName, ToHwnd(owner),
                                  ForwardingDialogProc, reinterpret_cast<LPARAM>(proc));
    }
    // Only marks the dialog as ended; it goes away once its procedure has returned from the
    // current message.
    void endDialog(WindowHandle dialog, std::intptr_t code) override {
        EndDialog(ToHwnd(dialog), code);
    }

    void showWindow(WindowHandle window, int command) override {
        ShowWindow(ToHwnd(window), command);
    }
    void destroyWindow(WindowHandle window) override { DestroyWindow(ToHwnd(window)); }
    // Sets the text as it is; only setItemText fits paths to their control.
    void setWindowText(WindowHandle window, const char* text) override {
        SetWindowTextA(ToHwnd(window), text);
    }
    bool windowRect(WindowHandle window, Rect& out) override {
        RECT r;
        if (!GetWindowRect(ToHwnd(window), &r)) return false;
        // Screen coordinates, with right and bottom just outside the window: left 100 and right
        // 420 make a width of 320.
        out = {r.left, r.top, r.right, r.bottom};
        return true;
    }
    void setWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                      int height, std::uint32_t flags) override {
        SetWindowPos(ToHwnd(window), ToHwnd(insertAfter), x, y, width, height, flags);
    }
    void enableWindow(WindowHandle window, bool enable) override {
        EnableWindow(ToHwnd(window), enable);
    }
    void setFocus(WindowHandle window) override { SetFocus(ToHwnd(window)); }

    WindowHandle item(WindowHandle dialog, int id) override {
        return GetDlgItem(ToHwnd(dialog), id);
    }
    void setItemText(WindowHandle dialog, int id, const char* text) override {
        SetDlgItemTextA(ToHwnd(dialog), id, text);
    }
    int itemTextWidth(WindowHandle dialog, int id, const char* text, std::size_t length) override {
        return ControlTextWidth(GetDlgItem(ToHwnd(dialog), id), text, length);
    }
    int itemClientWidth(WindowHandle dialog, int id) override {
        return ControlClientWidth(GetDlgItem(ToHwnd(dialog), id));
    }
    std::uint32_t itemText(WindowHandle dialog, int id, char* out,
                           std::uint32_t capacity) override {
        return GetDlgItemTextA(ToHwnd(dialog), id, out, static_cast<int>(capacity));
    }
    void limitItemText(WindowHandle dialog, int id, int characters) override {
        SendDlgItemMessageA(ToHwnd(dialog), id, EM_LIMITTEXT, static_cast<WPARAM>(characters), 0);
    }
    void setProgressRange(WindowHandle dialog, int id, int lowest, int highest) override {
        SendDlgItemMessageA(ToHwnd(dialog), id, PBM_SETRANGE, 0, MAKELPARAM(lowest, highest));
    }
    void setProgressPosition(WindowHandle dialog, int id, int position) override {
        SendDlgItemMessageA(ToHwnd(dialog), id, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    }
    void checkButton(WindowHandle dialog, int id, unsigned state) override {
        CheckDlgButton(ToHwnd(dialog), id, state);
    }
    unsigned buttonState(WindowHandle dialog, int id) override {
        return IsDlgButtonChecked(ToHwnd(dialog), id);
    }

    int systemMetric(int index) override { return GetSystemMetrics(index); }
    std::uint32_t systemColour(int index) override { return GetSysColor(index); }
    // An integer because a dialog procedure returns the brush in that form to answer a WM_CTLCOLOR
    // message.
    std::intptr_t systemColourBrush(int index) override {
        return reinterpret_cast<std::intptr_t>(GetSysColorBrush(index));
    }
    // Colours only the cells behind the characters; the rest of the control is filled with the
    // brush returned for it, so the two have to match.
    void setTextBackground(DeviceContext dc, std::uint32_t colour) override {
        SetBkColor(static_cast<HDC>(dc), colour);
    }

    bool pumpOneMessage(WindowHandle dialog) override {
        MSG message;
        // Never waits. The null window takes in messages for all windows of this thread, not just
        // the dialog's.
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
        // IsDialogMessageA handles keys such as Tab and Enter and has already dispatched what it
        // accepts, so going on would deliver the message twice.
        if (dialog != nullptr && IsDialogMessageA(ToHwnd(dialog), &message)) return true;
        TranslateMessage(&message);
        DispatchMessageA(&message);
        return true;
    }

    // Registers the common control classes, the progress bar among them. It has to run before a
    // dialog whose template uses one, or creating that dialog fails.
    void initCommonControls() override { InitCommonControls(); }
};

}  // namespace

Windows* Win32WindowsObject() {
    static Win32Windows* const object = new Win32Windows;
    return object;
}

}  // namespace vl::os
