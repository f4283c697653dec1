#include "dialogs/reporter.h"

#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "platform/platform.h"

namespace vl {
namespace {

// A box with the setup caption over the owner, or over no window when the owner is gone.
int ShowMessage(os::WindowHandle owner, const char* text, std::uint32_t flags) {
    os::Windows& windows = os::windows();
    const int answer = windows.messageBox(owner, text, State().caption, flags);
    if (answer != 0 || owner == nullptr) return answer;
    return windows.messageBox(nullptr, text, State().caption, flags | os::kMbTaskModal);
}

// The user in front of the screen: every message a box with the caption, every question its page.
class DialogReporter final : public Reporter {
  public:
    void step(const char* /*text*/) override {}
    void tell(os::WindowHandle owner, const char* text) override {
        os::windows().messageBox(owner, text, State().caption, os::kMbOk);
    }
    void tellEvenWithoutOwner(os::WindowHandle owner, const char* text) override {
        ShowMessage(owner, text, os::kMbOk);
    }
    bool confirm(os::WindowHandle owner, const char* text) override {
        const std::uint32_t modality = owner == nullptr ? os::kMbTaskModal : 0;
        return os::windows().messageBox(owner, text, State().caption, os::kMbYesNo | modality) ==
               os::kIdYes;
    }
    int ask(const PageQuestion& question) override {
        return ShowPage(question.templateName, question.proc);
    }
    os::WindowHandle openProgress(const char* templateName, os::WindowHandle owner,
                                  os::DialogProc proc) override {
        return os::windows().createDialog(State().instance, templateName, owner, proc);
    }
};

Reporter*& Current() {
    static Reporter* current = nullptr;
    return current;
}

}  // namespace

Reporter& TheReporter() {
    static DialogReporter user;
    Reporter* current = Current();
    return current != nullptr ? *current : user;
}

void ReportStep(const char* text) {
    TheReporter().step(text);
}

void UseReporter(Reporter* reporter) {
    // The pointer is borrowed: the reporter must outlive its use here, or be replaced by null
    // before it is destroyed.
    Current() = reporter;
}

}  // namespace vl
