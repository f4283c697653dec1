#include "platform/win32/win32_text_width.h"

namespace vl::os {
namespace {

// The control's context with the control's font selected, for measuring only; released, with
// the context's own font back, at the end of the scope.
class MeasuringContext final {
  public:
    explicit MeasuringContext(HWND control)
        : control_(control), dc_(control != nullptr ? GetDC(control) : nullptr) {
        if (dc_ == nullptr) return;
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
    int width(const char* text, std::size_t length) const {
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

int ControlTextWidth(HWND control, const char* text, std::size_t length) {
    const MeasuringContext dc(control);
    return dc.valid() ? dc.width(text, length) : -1;
}

int ControlClientWidth(HWND control) {
    RECT area;
    if (control == nullptr || !GetClientRect(control, &area)) return -1;
    return area.right - area.left;
}

}  // namespace vl::os
