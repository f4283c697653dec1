// What the pages rely on of dialogs and the message queue: an item's text read into a buffer too
// small for it, the dialogs that cannot be made, and a drain that takes one message at a time.
#include <cstring>
#include <string>
#include <vector>

#include "contract/contract_test.h"
#include "ui/directory_page.h"
#include "ui/page_templates.h"

namespace vl::testing {
namespace {

constexpr int kFirstPostedCommand = 500;  // above every control id of the templates
constexpr std::intptr_t kEndedAtOnce = 42;

std::vector<int>& PostedCommands() {
    static std::vector<int> commands;
    return commands;
}

// A page that ends as soon as it is made.
std::intptr_t EndingProc(os::WindowHandle dialog, std::uint32_t message, std::uintptr_t,
                         std::intptr_t) {
    if (message != os::kWmInitDialog) return 0;
    os::windows().endDialog(dialog, kEndedAtOnce);
    return 1;
}

// A modeless dialog that notes the commands posted to it.
std::intptr_t RecordingProc(os::WindowHandle, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t) {
    if (message == os::kWmInitDialog) return 1;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (message != os::kWmCommand || id < kFirstPostedCommand) return 0;
    PostedCommands().push_back(id);
    return 1;
}

class WindowsContract : public ContractTest {
  protected:
    os::WindowHandle makeDialog(const char* templateName) {
        os::WindowHandle dialog =
            windows().createDialog(env_->instance(), templateName, nullptr, RecordingProc);
        if (dialog != nullptr) made_.push_back(dialog);
        return dialog;
    }
    os::WindowHandle makeDirectoryPage() { return makeDialog(kDirectoryTemplate); }
    ~WindowsContract() override {
        for (os::WindowHandle dialog : made_)
            windows().destroyWindow(dialog);
    }
    static os::Windows& windows() { return os::windows(); }

    std::vector<os::WindowHandle> made_;
};

TEST_F(WindowsContract, AnItemsTextIsCutToTheBufferAndTheCountIsWhatWasCopied) {
    const os::WindowHandle page = makeDirectoryPage();
    ASSERT_NE(page, nullptr);
    const char text[] = "C:\\Velmora";  // ten characters
    windows().setItemText(page, kFolderEdit, text);
    const struct {
        std::uint32_t capacity;
        const char* copied;
    } cases[] = {{1, ""}, {2, "C"}, {10, "C:\\Velmor"}, {11, text}, {64, text}};
    for (const auto& c : cases) {
        char out[80];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(windows().itemText(page, kFolderEdit, out, c.capacity), std::strlen(c.copied))
            << c.capacity;
        EXPECT_STREQ(out, c.copied) << c.capacity;
        EXPECT_EQ(out[c.capacity], '#') << "written beyond a buffer of " << c.capacity;
    }
}

TEST_F(WindowsContract, ADialogFromATemplateTheProgramLacksIsNotMade) {
    EXPECT_EQ(windows().showDialog(env_->instance(), "NoSuchPage", nullptr, EndingProc), -1);
    EXPECT_EQ(windows().createDialog(env_->instance(), "NoSuchPage", nullptr, RecordingProc),
              nullptr);
    // A template it carries is found by a name in any case.
    EXPECT_EQ(windows().showDialog(env_->instance(), kWelcomeTemplate, nullptr, EndingProc),
              kEndedAtOnce);
    EXPECT_EQ(windows().showDialog(env_->instance(), "WELCOME", nullptr, EndingProc), kEndedAtOnce);
}

TEST_F(WindowsContract, NoDialogIsMadeOverAWindowThatIsGone) {
    const os::WindowHandle owner = makeDirectoryPage();
    ASSERT_NE(owner, nullptr);
    made_.clear();
    windows().destroyWindow(owner);
    EXPECT_EQ(windows().showDialog(env_->instance(), kWelcomeTemplate, owner, EndingProc), 0);
    EXPECT_EQ(windows().createDialog(env_->instance(), kWelcomeTemplate, owner, RecordingProc),
              nullptr);
}

TEST_F(WindowsContract, ADrainStepTakesOneWaitingMessageAndSaysWhenThereWasNone) {
    // The splash, drained as the setup drains it; it has no edit, whose caret could add a timer
    // message of its own at any moment.
    const os::WindowHandle page = makeDialog(kInitSetupTemplate);
    ASSERT_NE(page, nullptr);
    while (windows().pumpOneMessage(page)) {
    }  // what making the splash left waiting
    PostedCommands().clear();
    env_->postCommand(page, kFirstPostedCommand);
    env_->postCommand(page, kFirstPostedCommand + 1);
    EXPECT_TRUE(windows().pumpOneMessage(page));
    EXPECT_EQ(PostedCommands(), std::vector<int>{kFirstPostedCommand});
    EXPECT_TRUE(windows().pumpOneMessage(page));
    EXPECT_EQ(PostedCommands(), (std::vector<int>{kFirstPostedCommand, kFirstPostedCommand + 1}));
    EXPECT_FALSE(windows().pumpOneMessage(page));
    // Without a dialog the message is dispatched to its window all the same.
    env_->postCommand(page, kFirstPostedCommand + 2);
    EXPECT_TRUE(windows().pumpOneMessage(nullptr));
    EXPECT_EQ(PostedCommands().back(), kFirstPostedCommand + 2);
    EXPECT_FALSE(windows().pumpOneMessage(nullptr));
}

}  // namespace
}  // namespace vl::testing
