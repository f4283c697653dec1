#include "dialogs/common_dialog.h"

#include "catalogue/setup_state.h"
#include "dialogs/reporter.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/internal_error.h"

namespace vl {

int ShowPage(const char* templateName, os::DialogProc proc) {
    const std::intptr_t code =
        os::windows().showDialog(State().instance, templateName, State().backgroundWindow, proc);
    return code <= 0 ? kPageNotShown : static_cast<int>(code);
}

void Tell(os::WindowHandle owner, const char* text) {
    TheReporter().tell(owner, text);
}

void TellEvenWithoutOwner(os::WindowHandle owner, const char* text) {
    TheReporter().tellEvenWithoutOwner(owner, text);
}

bool Confirm(os::WindowHandle owner, const char* text) {
    return TheReporter().confirm(owner, text);
}

void CentreOnScreen(os::WindowHandle window) {
    os::Windows& windows = os::windows();
    os::Rect r;
    windows.windowRect(window, r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // A window 400 wide on a screen 1024 wide gets x = 312. One wider than the screen gets a
    // negative x and overhangs both sides equally.
    const int x = (windows.systemMetric(os::kSmCxScreen) - width) / 2;
    const int y = (windows.systemMetric(os::kSmCyScreen) - height) / 2;
    windows.setWindowPos(window, nullptr, x, y, width, height, os::kSwpNoActivate);
}

void EndPage(os::WindowHandle window, int code) {
    // ShowPage folds negative codes into kPageNotShown, so a user's answer given as one would be
    // lost.
    if (code < 0) InternalError(kSourceFile, 44);
    os::windows().endDialog(window, code);
}

bool ConfirmLeave(os::WindowHandle window) {
    return Confirm(window, "The " VL_PRODUCT_NAME
                           " setup is not complete.\n"
                           "Are you sure you want to leave?");
}

bool HandleButtonFaceColour(std::uint32_t message, std::uintptr_t wParam, std::intptr_t& result) {
    if (message != os::kWmCtlColorBtn && message != os::kWmCtlColorDlg &&
        message != os::kWmCtlColorStatic)
        return false;
    os::Windows& windows = os::windows();
    // In these messages wParam carries the device context of the control. Its text background must
    // match the brush, or labels would stand in boxes of another colour.
    windows.setTextBackground(reinterpret_cast<os::DeviceContext>(wParam),
                              windows.systemColour(os::kColorBtnFace));
    result = windows.systemColourBrush(os::kColorBtnFace);
    return true;
}

std::intptr_t CommonPageProc(os::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t /*lParam*/) {
    std::intptr_t brush = 0;
    switch (message) {
        case os::kWmInitDialog:
            os::windows().setWindowText(window, State().caption);
            CentreOnScreen(window);
            return 1;  // the dialog manager gives the focus to the first control
        case os::kWmCommand:
            switch (CommandId(wParam)) {
                case kPageNext:
                    EndPage(window, kPageNext);
                    return 1;
                case kPageBack:
                    EndPage(window, kPageBack);
                    return 1;
                case kPageLeave:
                    // On No the page stays open, and the command still counts as handled.
                    if (ConfirmLeave(window)) EndPage(window, kPageLeave);
                    return 1;
                default:
                    return 0;
            }
        default:
            // For the colour messages the dialog manager takes the returned value itself as the
            // brush, so a plain 1 would not do here.
            return HandleButtonFaceColour(message, wParam, brush) ? brush : 0;
    }
}

std::intptr_t ConfirmFreePageProc(os::WindowHandle window, std::uint32_t message,
                                  std::uintptr_t wParam, std::intptr_t lParam) {
    // Caught before CommonPageProc sees it, because that would ask for confirmation first.
    if (message == os::kWmCommand && CommandId(wParam) == kPageLeave) {
        EndPage(window, kPageLeave);
        return 1;
    }
    return CommonPageProc(window, message, wParam, lParam);
}

}  // namespace vl
