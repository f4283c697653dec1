/*
 * Gives a static control a path cut to the width it has on the screen. ShowsPathOnOneLine picks
 * out the controls that need this; SetPathText then measures through a MeasuringContext, which
 * FitPathText receives as its TextMeasure, and sets the result as the control's text.
 */
#include "platform/win32/win32_path_text.h"

#include <cstring>

#include "runtime/path_fitting.h"

namespace vl::os {
namespace {

// The control's context with the control's font selected, for measuring only; released, with
// the context's own font back, at the end of the scope.
class MeasuringContext final : public TextMeasure {
  public:
    explicit MeasuringContext(HWND control) : control_(control), dc_(GetDC(control)) {
        if (dc_ == nullptr) return;
        // A null answer means the control draws in the system font, which a fresh context already
        // has selected.
        const HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        if (font != nullptr) previous_ = SelectObject(dc_, font);
    }
    ~MeasuringContext() {
        if (dc_ == nullptr) return;
        if (previous_ != nullptr) SelectObject(dc_, previous_);
        ReleaseDC(control_, dc_);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;

    bool valid() const { return dc_ != nullptr; }
    int width(const char* text, std::size_t length) const override {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc_, text, static_cast<int>(length), &size);
        return size.cx;
    }

  private:
    HWND control_;
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace

bool ShowsPathOnOneLine(HWND control) {
    if (control == nullptr) return false;
    // Room for seven characters and the terminator: a longer name such as "StaticBox" arrives as
    // "StaticB" and still differs from "Static".
    char className[8];
    if (GetClassNameA(control, className, sizeof className) == 0 ||
        lstrcmpiA(className, "Static") != 0)
        return false;
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    // The ellipsis styles share a two-bit field, and SS_WORDELLIPSIS includes the bit of
    // SS_PATHELLIPSIS, so the whole field is compared.
    return (style & SS_ELLIPSISMASK) == SS_PATHELLIPSIS;
}

void SetPathText(HWND control, const char* text) {
    RECT area;
    const MeasuringContext dc(control);
    if (!dc.valid() || !GetClientRect(control, &area)) {
        SetWindowTextA(control, text);
        return;
    }
    char fitted[kFittedTextLimit + 4];
    FitPathText(text, area.right - area.left, dc, fitted, sizeof fitted);
    SetWindowTextA(control, fitted);
}

}  // namespace vl::os
