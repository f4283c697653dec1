// Windows, dialogs and message boxes that a test scripts and inspects.
//
// A modal dialog either takes its end code from a script (endCodes), without running its
// procedure, or is driven by the test (onShowDialog): the fake sends WM_INITDIALOG through the
// real procedure and hands the window to the driver, which sends further messages until the
// procedure ends the dialog.
//
// As on Win32, nothing can be shown over a window that has been destroyed: a message box owned
// by it answers 0 (and is kept in unshownBoxes), a modal dialog ends with 0 before it is made,
// and a modeless one is not made.
// Nor can a dialog be made from a template the program does not carry: a modal one answers -1,
// a modeless one is not made.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/fake/fault_plan.h"
#include "platform/windows.h"

namespace vl::os::fake {

struct MessageBoxRecord {
    WindowHandle owner;
    std::string text;
    std::string title;
    std::uint32_t flags;
};

struct FakeItem {
    std::string text;
    // The width of the client area; a control is wider than any text unless a test narrows it.
    // Its font draws every byte 6 pixels wide, but 'i', 'l', '.' and '\\' 3 (a double-byte
    // character is two bytes of 6), so that a fitting depends on the characters it keeps.
    int clientWidth = 1 << 20;
    unsigned checkState = kBstUnchecked;
    bool enabled = true;
    int textLimit = 0;
    int progressPosition = 0;
    int progressLowest = 0;
    int progressHighest = 0;
    int progressUpdates = 0;  // positions set
};

struct FakeWindow {
    std::string templateName;
    WindowHandle owner = nullptr;
    DialogProc proc = nullptr;
    bool modal = false;
    std::string title;
    std::map<int, FakeItem> items;  // created on first use
    bool visible = false;
    bool destroyed = false;
    bool enabled = true;
    bool ended = false;
    std::intptr_t endCode = 0;
    int focusedItem = 0;
    Rect rect{0, 0, 300, 200};
    std::intptr_t insertAfter = -1;  // of the last setWindowPos
    std::uint32_t positionFlags = 0;

    WindowHandle handle() { return this; }
    // Sends a message through the dialog procedure and gives its result.
    std::intptr_t send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    // WM_COMMAND from control id with a notification code in the high 16 bits.
    std::intptr_t command(int id, std::uint32_t notification = 0);
    FakeItem& item(int id) { return items[id]; }
};

class FakeWindows final : public Windows {
  public:
    explicit FakeWindows(FaultPlan& faults) : faults_(faults) {}

    int messageBox(WindowHandle owner, const char* text, const char* title,
                   std::uint32_t flags) override;
    std::intptr_t showDialog(ModuleHandle instance, const char* templateName, WindowHandle owner,
                             DialogProc proc) override;
    WindowHandle createDialog(ModuleHandle instance, const char* templateName, WindowHandle owner,
                              DialogProc proc) override;
    void endDialog(WindowHandle dialog, std::intptr_t code) override;
    void showWindow(WindowHandle window, int command) override;
    void destroyWindow(WindowHandle window) override;
    void setWindowText(WindowHandle window, const char* text) override;
    bool windowRect(WindowHandle window, Rect& out) override;
    void setWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                      int height, std::uint32_t flags) override;
    void enableWindow(WindowHandle window, bool enable) override;
    void setFocus(WindowHandle window) override;
    WindowHandle item(WindowHandle dialog, int id) override;
    void setItemText(WindowHandle dialog, int id, const char* text) override;
    int itemTextWidth(WindowHandle dialog, int id, const char* text, std::size_t length) override;
    int itemClientWidth(WindowHandle dialog, int id) override;
    std::uint32_t itemText(WindowHandle dialog, int id, char* out, std::uint32_t capacity) override;
    void limitItemText(WindowHandle dialog, int id, int characters) override;
    void setProgressRange(WindowHandle dialog, int id, int lowest, int highest) override;
    void setProgressPosition(WindowHandle dialog, int id, int position) override;
    void checkButton(WindowHandle dialog, int id, unsigned state) override;
    unsigned buttonState(WindowHandle dialog, int id) override;
    int systemMetric(int index) override;
    std::uint32_t systemColour(int index) override;
    std::intptr_t systemColourBrush(int index) override;
    void setTextBackground(DeviceContext dc, std::uint32_t colour) override;
    bool pumpOneMessage(WindowHandle dialog) override;
    void initCommonControls() override { ++commonControlsInitialised; }

    // The test's side.
    static FakeWindow& window(WindowHandle handle) { return *static_cast<FakeWindow*>(handle); }
    // A window the test creates itself, for procedures it drives directly.
    FakeWindow& makeWindow(const std::string& templateName = "", DialogProc proc = nullptr);
    FakeWindow* lastWindow(const std::string& templateName);
    // Texts of the message boxes shown, in order.
    std::vector<std::string> messageTexts() const;

    std::vector<MessageBoxRecord> boxes;
    std::vector<MessageBoxRecord> unshownBoxes;  // over a destroyed owner, or failed ("messageBox")
    std::deque<int> answers;  // scripted answers; without one, the first button (OK or Yes)
    std::function<int(const MessageBoxRecord&)> onMessageBox;  // runs before the answer is given

    // The templates the program carries, named without regard to case as the resource lookup
    // names them; while it is empty, every name is one.
    std::vector<std::string> templates;
    std::deque<std::intptr_t> endCodes;  // scripted end codes of modal dialogs
    std::function<void(FakeWindow&)> onShowDialog;
    std::vector<std::string> dialogsShown;  // template names of modal dialogs, in order

    // Waiting messages: pumpOneMessage takes one and runs it.
    std::deque<std::function<void()>> messages;
    std::vector<WindowHandle> pumpedFor;  // the dialog given to each pumpOneMessage call
    std::map<int, int> metrics{{kSmCxScreen, 640}, {kSmCyScreen, 480}};
    std::uint32_t lastTextBackground = 0;
    int commonControlsInitialised = 0;

  private:
    bool ownerGone(WindowHandle owner) const;
    bool carries(const char* templateName) const;

    FaultPlan& faults_;
    std::deque<std::unique_ptr<FakeWindow>> windows_;
    std::map<WindowHandle, std::pair<FakeWindow*, int>> itemHandles_;
};

}  // namespace vl::os::fake
