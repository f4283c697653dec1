/*
 * Fits a path to the client width of the dialog control that will show it, measuring with that
 * control, and sets the given text unfitted when any measurement fails.
 */
#include "dialogs/path_text.h"

#include "dialogs/path_fitting.h"
#include "platform/platform.h"

namespace vl {
namespace {

// The control's widths through the seam; remembers whether any text could not be measured.
class ControlMeasure final : public TextMeasure {
  public:
    ControlMeasure(os::WindowHandle dialog, int id) : dialog_(dialog), id_(id) {}

    int width(const char* text, std::size_t length) const override {
        const int measured = os::windows().itemTextWidth(dialog_, id_, text, length);
        if (measured >= 0) return measured;
        // Zero counts as fitting, so the search simply runs on; the flag makes the caller discard
        // its result.
        failed_ = true;
        return 0;
    }
    bool failed() const { return failed_; }

  private:
    os::WindowHandle dialog_;
    int id_;
    mutable bool failed_ = false;
};

}  // namespace

void SetPathItemText(os::WindowHandle dialog, int id, const char* text) {
    os::Windows& windows = os::windows();
    const int room = windows.itemClientWidth(dialog, id);
    const ControlMeasure measure(dialog, id);
    // At most 1000 bytes of text, three dots and the final zero: 1004.
    char fitted[kFittedTextLimit + 4];
    if (room >= 0) FitPathText(text, room, measure, fitted, sizeof fitted);
    // Asked only after the fitting, which does the measuring; with a negative room, fitted is
    // unset and not read.
    windows.setItemText(dialog, id, room < 0 || measure.failed() ? text : fitted);
}

}  // namespace vl
