// The real Win32 windows for the tests under Wine, except that message boxes are recorded and
// answered from a script (nobody is there to close them), end codes are recorded, and modal
// dialogs can be recorded and answered instead of shown.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_objects.h"

namespace vl::testing {

// Every operation reaches Win32; a test double overrides what it must observe.
class ForwardingWindows : public os::Windows {
  public:
    // Hands arguments and result through unchanged, as the other overrides in this class do. Keep
    // them that way: a double that overrides one call then changes that call alone.
    int messageBox(os::WindowHandle owner, const char* text, const char* title,
                   std::uint32_t flags) override {
        return real().messageBox(owner, text, title, flags);
    }
    std::intptr_t showDialog(os::ModuleHandle instance, const char* name, os::WindowHandle owner,
                             os::DialogProc proc) override {
        return real().showDialog(instance, name, owner, proc);
    }
    // RecordingWindows does not override this, so a dialog made here is really created even when
    // dialogAnswer is set.
    os::WindowHandle createDialog(os::ModuleHandle instance, const char* name,
                                  os::WindowHandle owner, os::DialogProc proc) override {
        return real().createDialog(instance, name, owner, proc);
    }
    void endDialog(os::WindowHandle dialog, std::intptr_t code) override {
        real().endDialog(dialog, code);
    }
    void showWindow(os::WindowHandle w, int command) override { real().showWindow(w, command); }
    void destroyWindow(os::WindowHandle w) override { real().destroyWindow(w); }
    void setWindowText(os::WindowHandle w, const char* text) override {
        real().setWindowText(w, text);
    }
    bool windowRect(os::WindowHandle w, os::Rect& out) override {
        return real().windowRect(w, out);
    }
    void setWindowPos(os::WindowHandle w, os::WindowHandle after, int x, int y, int width,
                      int height, std::uint32_t flags) override {
        real().setWindowPos(w, after, x, y, width, height, flags);
    }
    void enableWindow(os::WindowHandle w, bool enable) override { real().enableWindow(w, enable); }
    void setFocus(os::WindowHandle w) override { real().setFocus(w); }
    os::WindowHandle item(os::WindowHandle dialog, int id) override {
        return real().item(dialog, id);
    }
    void setItemText(os::WindowHandle dialog, int id, const char* text) override {
        real().setItemText(dialog, id, text);
    }
    int itemTextWidth(os::WindowHandle dialog, int id, const char* text,
                      std::size_t length) override {
        return real().itemTextWidth(dialog, id, text, length);
    }
    int itemClientWidth(os::WindowHandle dialog, int id) override {
        return real().itemClientWidth(dialog, id);
    }
    std::uint32_t itemText(os::WindowHandle dialog, int id, char* out,
                           std::uint32_t capacity) override {
        return real().itemText(dialog, id, out, capacity);
    }
    void limitItemText(os::WindowHandle dialog, int id, int characters) override {
        real().limitItemText(dialog, id, characters);
    }
    void setProgressRange(os::WindowHandle dialog, int id, int lowest, int highest) override {
        real().setProgressRange(dialog, id, lowest, highest);
    }
    void setProgressPosition(os::WindowHandle dialog, int id, int position) override {
        real().setProgressPosition(dialog, id, position);
    }
    void checkButton(os::WindowHandle dialog, int id, unsigned state) override {
        real().checkButton(dialog, id, state);
    }
    unsigned buttonState(os::WindowHandle dialog, int id) override {
        return real().buttonState(dialog, id);
    }
    int systemMetric(int index) override { return real().systemMetric(index); }
    std::uint32_t systemColour(int index) override { return real().systemColour(index); }
    std::intptr_t systemColourBrush(int index) override { return real().systemColourBrush(index); }
    void setTextBackground(os::DeviceContext dc, std::uint32_t colour) override {
        real().setTextBackground(dc, colour);
    }
    bool pumpOneMessage(os::WindowHandle dialog) override { return real().pumpOneMessage(dialog); }
    void initCommonControls() override { real().initCommonControls(); }

  protected:
    // Goes to the Win32 object itself, not to the installed services. While a double is installed
    // there, forwarding through the services would lead back into the double and never end.
    static os::Windows& real() { return *os::Win32WindowsObject(); }
};

// Intercepts three calls and inherits the rest as plain forwarding. Records are appended in call
// order and nothing here clears them, so a test that needs an empty record takes a new object or
// clears the fields itself.
class RecordingWindows final : public ForwardingWindows {
  public:
    // Text and title are copied, because the caller's buffers may be reused before the test looks
    // at them. The owner is just the handle as passed, null for a box without an owner.
    struct Box {
        os::WindowHandle owner;
        std::string text;
        std::string title;
        std::uint32_t flags;
    };

    // Never reaches Win32. The box is recorded before an answer is chosen, so scripted and default
    // answers leave the same trace.
    int messageBox(os::WindowHandle owner, const char* text, const char* title,
                   std::uint32_t flags) override {
        boxes.push_back({owner, text, title, flags});
        // Each box uses up one answer, from the front, whatever buttons it has. With answers
        // holding only IDNO, the first of two yes/no boxes returns IDNO and the second falls
        // through to IDYES.
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        // The low four bits of the flags hold the button set; the mask drops icon and default
        // button. MB_YESNO | MB_ICONQUESTION is 0x24, which leaves 4, MB_YESNO, and so IDYES.
        return (flags & 0xF) == MB_YESNO ? IDYES : IDOK;  // the first button
    }
    // The name is stored as a string, so it must be real, non-null text and not an integer
    // resource id. It is recorded whether or not the dialog is then shown.
    std::intptr_t showDialog(os::ModuleHandle instance, const char* name, os::WindowHandle owner,
                             os::DialogProc proc) override {
        dialogs.emplace_back(name);
        // Tests whether an answer is set, not its value, so 0 also keeps the dialog from being
        // shown. The dialog procedure is then never called, and nothing it would do on opening or
        // closing happens.
        if (dialogAnswer) return *dialogAnswer;
        return real().showDialog(instance, name, owner, proc);
    }
    // Still forwarded after recording, since a dialog that is really on screen has to close.
    void endDialog(os::WindowHandle dialog, std::intptr_t code) override {
        endCodes.push_back(code);
        real().endDialog(dialog, code);
    }

    // Copies the texts in the order the boxes came, so that a test can compare the whole sequence
    // at once.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Box& b : boxes)
            out.push_back(b.text);
        return out;
    }

    std::vector<Box> boxes;
    std::deque<int> answers;  // scripted answers; without one, the first button
    // Filled by endDialog only; a dialog answered through dialogAnswer adds nothing here.
    std::vector<std::intptr_t> endCodes;
    std::vector<std::string> dialogs;  // template names of the modal dialogs asked for
    // When set, a modal dialog is recorded and ends with this code without being shown.
    std::optional<std::intptr_t> dialogAnswer;
};

}  // namespace vl::testing
