// What the tests of the wizard and of the whole setup share: a small product with every package
// of the catalogue, served as the program's resources, and a user who answers each page with a
// command sent through the page's real procedure.
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "install/uninstall_log.h"
#include "install_test_packages.h"
#include "system/preinstall_checks.h"
#include "ui/directory_page.h"
#include "ui/setup_sequence.h"

namespace vl::testing {

// One answer of the user: the page expected, what to do on it first, and the command that
// ends the turn (1 the go-on button, 2 Exit or Esc, 1000 Back).
struct UserTurn {
    std::string page;
    int command;
    std::function<void(os::fake::FakeWindow&)> before = nullptr;
};

// Every package of the catalogue, a few bytes each; 400 and 450 hold the pipe driver. The
// program is long enough for the decoder to call the progress function (and so to notice a
// Cancel) on its way.
inline std::vector<TestPackage> SetupProduct() {
    const std::string driver = std::string("MZ\x90\0", 4) +
                               std::string("Velmora MIDI pipe driver\0", 25) +
                               std::string(64, '\xCC');
    return {
        {100, {}, {{"vl.exe", Text(3000, 1)}}},
        {101, {}, {{"vl.hlp", Text(60, 2)}}},
        {102, {}, {{"vl.cnt", Text(30, 3)}}},
        {103, {"Work"}, {}},
        {104, {}, {{"vlcore.dll", Text(70, 4)}}},
        {105, {"VST"}, {{"VST\\chorus.dll", Text(25, 5)}}},
        {200, {"Standard"}, {{"Standard\\saw.vmd", Text(50, 7)}}},
        {300, {"Library"}, {{"Library\\reverb.vmd", Text(30, 9)}}},
        {400, {}, {{"_vemop16.drv", driver}}},
        {450, {}, {{"_vemop32.dll", driver}}},
        {500, {"Examples"}, {{"Examples\\first.vpt", Text(40, 10)}}},
        {600, {"Skins"}, {{"Skins\\dark.ini", Text(20, 11)}}},
        {601, {"Skins"}, {{"Skins\\light.ini", Text(22, 12)}}},
        {1000, {}, {{"_vlunins.exe", Text(64, 13)}}},
        {1001, {}, {{"Velmora Home Page.url", "[InternetShortcut]\r\nURL=http://velmora/\r\n"}}},
        {1002, {}, {{"Velmora License.txt", "VELMORA LICENSE AGREEMENT\r\n" + Text(80, 14)}}},
    };
}

// A fresh run of the setup on the platform: a fresh state with the setup's caption, the product
// as its resources (SetupProduct() unless another is given), and a user who may write where the
// pipe driver goes (no NEEDADMIN).
inline void PrepareSetupRun(os::fake::FakePlatform& platform,
                            const std::vector<TestPackage>& product = SetupProduct()) {
    State() = SetupState{};
    std::strcpy(State().caption, "Velmora 2.21 Install");
    ResetCatalogueForTesting();
    ResetPreInstallChecksForTesting();
    DirectoryPage() = DirectoryPageValues{};
    for (const TestPackage& p : product)
        platform.resources.add(kPackageResourceType, static_cast<std::uint16_t>(p.id),
                               WriteTestPackage(p));
    for (const char* path : {"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                             "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32"})
        platform.registry.setString(os::kHkeyLocalMachine, path, "probe", "");
}

class SetupTest : public FakeTest {
  protected:
    SetupTest() {
        PrepareSetupRun(fake);
        SplashWindow() = nullptr;
        State().backgroundWindow = fake.windows.makeWindow("Title").handle();
        fake.windows.onShowDialog = [this](os::fake::FakeWindow& w) { answer(w); };
    }
    ~SetupTest() override {
        ResetPreInstallChecksForTesting();
        SplashWindow() = nullptr;
    }

    void selectAll() {
        for (int k = 0; k < kComponentCount; ++k)
            State().selected[k] = 1;
    }
    // The user's answers, in order; a page shown after the last one is a failure.
    void user(std::vector<UserTurn> turns) { turns_.assign(turns.begin(), turns.end()); }
    bool userDone() const { return turns_.empty(); }
    // A queued message that the next drain of the Installing dialog handles: the user presses
    // Cancel and answers Yes.
    void cancelDuringInstallation() {
        fake.windows.messages.push_back([this] {
            os::fake::FakeWindow* dialog = fake.windows.lastWindow("Installing");
            ASSERT_NE(dialog, nullptr);
            dialog->command(kPageLeave);
        });
    }
    bool installed() const {
        return fake.files.exists(std::string(State().targetFolder) + "\\_vlunins.dat");
    }

    std::vector<std::string> pages;  // every modal dialog shown, in order

  private:
    void answer(os::fake::FakeWindow& w) {
        pages.push_back(w.templateName);
        if (turns_.empty()) {
            ADD_FAILURE() << "no answer for " << w.templateName;
            fake.windows.endDialog(w.handle(), kPageLeave);
            return;
        }
        UserTurn turn = std::move(turns_.front());
        turns_.pop_front();
        EXPECT_EQ(w.templateName, turn.page);
        if (turn.before) turn.before(w);
        if (!w.ended) w.command(turn.command);
        // A page that stays open after its command is the test's failure, not a hang.
        if (!w.ended) {
            ADD_FAILURE() << turn.page << " stayed open after command " << turn.command;
            fake.windows.endDialog(w.handle(), kPageLeave);
        }
    }

    std::deque<UserTurn> turns_;
};

}  // namespace vl::testing
