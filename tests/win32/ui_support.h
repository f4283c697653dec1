// Support for the UI tests under Wine: the real Win32 platform with message boxes recorded and
// answered from a script (so that no test waits for a person), a scripted folder browser, and a
// driver that runs a real page modally and plays a script of steps inside its message loop.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "platform/platform.h"
#include "platform/win32/win32_objects.h"
#include "platform/win32/win32_platform.h"
#include "runtime/internal_error.h"
#include "win32/recording_windows.h"

namespace vl::testing {

// The real shell, except that the folder browser answers from a script.
class ScriptedShell final : public os::Shell {
  public:
    long comInitialize() override { return real().comInitialize(); }
    void comUninitialize() override { real().comUninitialize(); }
    int programsFolder(os::WindowHandle owner, char* out) override {
        return real().programsFolder(owner, out);
    }
    bool createShortcut(const char* link, const char* target) override {
        return real().createShortcut(link, target);
    }
    os::BrowseOutcome browseForFolder(os::WindowHandle, const char* title, char* displayName,
                                      char* path) override {
        browseTitle = title;
        if (!choice) return os::BrowseOutcome::Cancelled;
        std::strcpy(displayName, choice->first.c_str());
        std::strcpy(path, choice->second.c_str());
        return os::BrowseOutcome::Path;
    }

    std::optional<std::pair<std::string, std::string>> choice;  // display name and path
    std::string browseTitle;

  private:
    static os::Shell& real() { return *os::Win32ShellObject(); }
};

// The setup's state as the entry leaves it, with this program's own resources.
inline void PrepareEntryState() {
    State() = SetupState{};
    ResetCatalogueForTesting();
    State().uiThreadId = GetCurrentThreadId();
    State().instance = GetModuleHandleA(nullptr);
    std::strcpy(State().versionText, "2.21");
    std::strcpy(State().caption, "Velmora 2.21 Install");
}

// The base of the UI tests: the entry's state and the recording platform.
class Win32UiTest : public ::testing::Test {
  protected:
    Win32UiTest() {
        PrepareEntryState();
        os::Services services = os::Win32Services();
        services.windows = &windows;
        services.shell = &shell;
        previous_ = os::Install(services);
        InitCommonControls();
    }
    ~Win32UiTest() override { os::Install(previous_); }

    RecordingWindows windows;
    ScriptedShell shell;

  private:
    os::Services previous_;
};

// --- Driving a modal page

using PageStep = std::function<void(HWND page)>;

namespace page_driver {

inline os::DialogProc realProc = nullptr;
inline std::vector<PageStep> steps;
inline std::size_t nextStep = 0;
inline int idleTurns = 0;
constexpr UINT kNextStep = WM_APP + 17;
// After the last step, what it set off may take a few more turns of the loop (a control that
// posts WM_CLOSE, which the dialog turns into a posted command).
constexpr int kTurnsToSettle = 10;

inline std::intptr_t Proc(os::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    HWND page = static_cast<HWND>(window);
    if (message == kNextStep) {
        if (nextStep < steps.size()) {
            steps[nextStep++](page);
            PostMessageA(page, kNextStep, 0, 0);
        } else if (idleTurns++ < kTurnsToSettle) {
            PostMessageA(page, kNextStep, 0, 0);
        } else {
            ADD_FAILURE() << "the page is still open after the last step";
            EndDialog(page, -99);
        }
        return TRUE;
    }
    const std::intptr_t result = realProc(window, message, wParam, lParam);
    // The first step runs once the dialog manager has finished creating and showing the page.
    if (message == os::kWmInitDialog) PostMessageA(page, kNextStep, 0, 0);
    return result;
}

}  // namespace page_driver

// Shows the page as the wizard does (ShowPage: modal, from the real template, with the real
// procedure) and plays the steps inside its message loop, one per turn of the loop, so that
// what a step posts (keys) is handled before the next step looks. The end code.
inline std::intptr_t RunPage(const char* templateName, os::DialogProc proc,
                             std::vector<PageStep> steps) {
    page_driver::realProc = proc;
    page_driver::steps = std::move(steps);
    page_driver::nextStep = 0;
    page_driver::idleTurns = 0;
    return ShowPage(templateName, page_driver::Proc);
}

// What a person does, as messages.
inline void Click(HWND page, int id) {
    SendMessageA(GetDlgItem(page, id), BM_CLICK, 0, 0);
}
// A key as the keyboard sends it, to the control with the focus; the dialog's loop turns Enter
// and Esc into commands.
inline void PressKey(HWND page, WPARAM key) {
    HWND focus = GetFocus();
    HWND target = focus != nullptr && IsChild(page, focus) ? focus : page;
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}
inline void CloseBox(HWND page) {
    SendMessageA(page, WM_SYSCOMMAND, SC_CLOSE, 0);
}
inline std::string ItemText(HWND page, int id) {
    char text[1024] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}
inline std::string WindowText(HWND window) {
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}
inline bool ItemEnabled(HWND page, int id) {
    return IsWindowEnabled(GetDlgItem(page, id)) != FALSE;
}
inline int FocusedId(HWND page) {
    HWND focus = GetFocus();
    return focus != nullptr && IsChild(page, focus) ? GetDlgCtrlID(focus) : 0;
}

}  // namespace vl::testing
