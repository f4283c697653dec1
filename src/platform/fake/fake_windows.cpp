/*
 * Plays the window system for tests: dialog procedures receive their messages as usual, but
 * windows are plain records that no screen shows. A handle is the address of a FakeWindow or of
 * one of its items, and windows_ owns the windows made here. Ending or destroying one only sets a
 * flag, so its state stays readable and its handle can still be checked as an owner. Message
 * boxes, dialogs and text measuring ask the fault plan whether to fail; answers, end codes and
 * messages come from queues that the test fills.
 */
#include "platform/fake/fake_windows.h"

#include <strings.h>

#include <cstring>
#include <stdexcept>

namespace vl::os::fake {

std::intptr_t FakeWindow::send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (proc == nullptr) throw std::logic_error("the window has no dialog procedure");
    return proc(handle(), message, wParam, lParam);
}

// The id is cut to 16 bits so that a negative one cannot spill into the notification half: id 5
// with notification 2 gives wParam 0x20005.
std::intptr_t FakeWindow::command(int id, std::uint32_t notification) {
    return send(kWmCommand,
                (static_cast<std::uintptr_t>(notification) << 16) | static_cast<std::uint16_t>(id));
}

// A null or unknown handle counts as present: only a listed window with its flag set is gone.
// Handles are compared, not followed.
bool FakeWindows::ownerGone(WindowHandle owner) const {
    for (const auto& w : windows_)
        if (w.get() == owner) return w->destroyed;
    return false;
}

bool FakeWindows::carries(const char* templateName) const {
    if (templates.empty()) return true;
    for (const std::string& name : templates)
        if (strcasecmp(name.c_str(), templateName) == 0) return true;
    return false;
}

int FakeWindows::messageBox(WindowHandle owner, const char* text, const char* title,
                            std::uint32_t flags) {
    // The owner is checked first, so a box over a destroyed window does not reach the fault plan
    // or count as a call there.
    if (ownerGone(owner) || faults_.next("messageBox", text)) {
        unshownBoxes.push_back({owner, text, title, flags});
        return 0;
    }
    boxes.push_back({owner, text, title, flags});
    // A copy, because the callback may show another box, and growth of the vector would leave a
    // reference dangling.
    const MessageBoxRecord record = boxes.back();
    if (onMessageBox) {
        // 0 from the callback means no decision: the scripted answer, or else the default, is
        // used. A nonzero answer leaves the script untouched.
        const int answer = onMessageBox(record);
        if (answer != 0) return answer;
    }
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The low four bits hold the button set; the others, such as the icon, must be masked off
    // before comparing.
    return (flags & 0xF) == kMbYesNo ? kIdYes : kIdOk;
}

FakeWindow& FakeWindows::makeWindow(const std::string& templateName, DialogProc proc) {
    // Each window has its own allocation, so references and handles stay valid while nested
    // dialogs add more.
    windows_.push_back(std::make_unique<FakeWindow>());
    FakeWindow& w = *windows_.back();
    w.templateName = templateName;
    w.proc = proc;
    return w;
}

std::intptr_t FakeWindows::showDialog(ModuleHandle /*instance*/, const char* templateName,
                                      WindowHandle owner, DialogProc proc) {
    // Noted before the checks, so attempts that fail are listed too.
    dialogsShown.emplace_back(templateName);
    if (faults_.next("showDialog", templateName)) return -1;
    if (ownerGone(owner)) return 0;  // as DialogBoxParamA over a window that no longer exists
    if (!carries(templateName)) return -1;
    if (!onShowDialog) {
        // Without a driver no FakeWindow is made, so lastWindow finds nothing for this dialog.
        if (endCodes.empty())
            throw std::logic_error(std::string("no end code scripted for ") + templateName);
        const std::intptr_t code = endCodes.front();
        endCodes.pop_front();
        return code;
    }
    FakeWindow& w = makeWindow(templateName, proc);
    w.owner = owner;
    w.modal = true;
    w.visible = true;
    w.send(kWmInitDialog);
    // The procedure may end the dialog during WM_INITDIALOG; the driver is then skipped.
    if (!w.ended) onShowDialog(w);
    if (!w.ended) throw std::logic_error(std::string("dialog left open: ") + templateName);
    w.destroyed = true;
    return w.endCode;
}

WindowHandle FakeWindows::createDialog(ModuleHandle /*instance*/, const char* templateName,
                                       WindowHandle owner, DialogProc proc) {
    if (faults_.next("createDialog", templateName)) return nullptr;
    if (ownerGone(owner) || !carries(templateName)) return nullptr;
    FakeWindow& w = makeWindow(templateName, proc);
    w.owner = owner;
    w.send(kWmInitDialog);
    return w.handle();
}

void FakeWindows::endDialog(WindowHandle dialog, std::intptr_t code) {
    FakeWindow& w = window(dialog);
    w.ended = true;
    w.endCode = code;
}

void FakeWindows::showWindow(WindowHandle window, int command) {
    FakeWindows::window(window).visible = command != kSwHide;
}

void FakeWindows::destroyWindow(WindowHandle window) {
    FakeWindows::window(window).destroyed = true;
}

void FakeWindows::setWindowText(WindowHandle window, const char* text) {
    FakeWindows::window(window).title = text;
}

bool FakeWindows::windowRect(WindowHandle window, Rect& out) {
    out = FakeWindows::window(window).rect;
    return true;
}

void FakeWindows::setWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y,
                               int width, int height, std::uint32_t flags) {
    FakeWindow& w = FakeWindows::window(window);
    w.insertAfter = reinterpret_cast<std::intptr_t>(insertAfter);
    w.positionFlags = flags;
    // The old size is taken before the corner moves. A 300 by 200 window at 0,0 moved to 170,140
    // with kSwpNoSize gets right 470 and bottom 340; measured after the move, its width would come
    // out as 130.
    const int oldWidth = w.rect.right - w.rect.left;
    const int oldHeight = w.rect.bottom - w.rect.top;
    if (!(flags & kSwpNoMove)) {
        w.rect.left = x;
        w.rect.top = y;
    }
    const int newWidth = (flags & kSwpNoSize) ? oldWidth : width;
    const int newHeight = (flags & kSwpNoSize) ? oldHeight : height;
    w.rect.right = w.rect.left + newWidth;
    w.rect.bottom = w.rect.top + newHeight;
}

void FakeWindows::enableWindow(WindowHandle window, bool enable) {
    // An item's handle does not point to a FakeWindow, so the item map must be searched before
    // window() casts it.
    auto found = itemHandles_.find(window);
    if (found != itemHandles_.end())
        found->second.first->item(found->second.second).enabled = enable;
    else
        FakeWindows::window(window).enabled = enable;
}

void FakeWindows::setFocus(WindowHandle window) {
    auto found = itemHandles_.find(window);
    if (found != itemHandles_.end()) found->second.first->focusedItem = found->second.second;
}

WindowHandle FakeWindows::item(WindowHandle dialog, int id) {
    FakeWindow& w = window(dialog);
    // Map nodes do not move, so the address serves as a lasting handle, the same for each call
    // with this id.
    WindowHandle handle = &w.item(id);
    itemHandles_[handle] = {&w, id};
    return handle;
}

void FakeWindows::setItemText(WindowHandle dialog, int id, const char* text) {
    window(dialog).item(id).text = text;
}

int FakeWindows::itemTextWidth(WindowHandle dialog, int id, const char* text, std::size_t length) {
    // Called for its effect: the item exists afterwards even when the measurement fails.
    window(dialog).item(id);
    if (faults_.next("itemTextWidth", std::to_string(id))) return -1;
    int width = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        width += c == 'i' || c == 'l' || c == '.' || c == '\\' ? 3 : 6;
    }
    return width;
}

int FakeWindows::itemClientWidth(WindowHandle dialog, int id) {
    return window(dialog).item(id).clientWidth;
}

std::uint32_t FakeWindows::itemText(WindowHandle dialog, int id, char* out,
                                    std::uint32_t capacity) {
    // Also keeps capacity - 1 below from wrapping round to a huge number.
    if (capacity == 0) return 0;
    const std::string& text = window(dialog).item(id).text;
    // One byte is kept for the terminator: "Setup" with capacity 4 gives "Set" and returns 3.
    const std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<std::uint32_t>(n);
}

void FakeWindows::limitItemText(WindowHandle dialog, int id, int characters) {
    // Only recorded for the test; setItemText does not shorten to it.
    window(dialog).item(id).textLimit = characters;
}

void FakeWindows::setProgressRange(WindowHandle dialog, int id, int lowest, int highest) {
    FakeItem& bar = window(dialog).item(id);
    bar.progressLowest = lowest;
    bar.progressHighest = highest;
}

void FakeWindows::setProgressPosition(WindowHandle dialog, int id, int position) {
    FakeItem& bar = window(dialog).item(id);
    bar.progressPosition = position;
    ++bar.progressUpdates;
}

void FakeWindows::checkButton(WindowHandle dialog, int id, unsigned state) {
    window(dialog).item(id).checkState = state;
}

unsigned FakeWindows::buttonState(WindowHandle dialog, int id) {
    return window(dialog).item(id).checkState;
}

int FakeWindows::systemMetric(int index) {
    auto found = metrics.find(index);
    return found == metrics.end() ? 0 : found->second;
}

std::uint32_t FakeWindows::systemColour(int index) {
    return index == kColorBtnFace ? 0x00C0C0C0u : 0x00FFFFFFu;
}

std::intptr_t FakeWindows::systemColourBrush(int index) {
    return 0x5000 + index;
}

void FakeWindows::setTextBackground(DeviceContext /*dc*/, std::uint32_t colour) {
    lastTextBackground = colour;
}

bool FakeWindows::pumpOneMessage(WindowHandle dialog) {
    pumpedFor.push_back(dialog);
    if (messages.empty()) return false;
    // Taken off the queue before it runs, since the message may itself pump or add messages.
    std::function<void()> message = std::move(messages.front());
    messages.pop_front();
    message();
    return true;
}

FakeWindow* FakeWindows::lastWindow(const std::string& templateName) {
    // Searches from the newest, destroyed windows included. Unlike in carries, the case of the
    // name matters.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if ((*it)->templateName == templateName) return it->get();
    return nullptr;
}

std::vector<std::string> FakeWindows::messageTexts() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : boxes)
        texts.push_back(box.text);
    return texts;
}

}  // namespace vl::os::fake
