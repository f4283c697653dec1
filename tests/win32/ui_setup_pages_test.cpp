// Under Wine, with what setup.exe carries: the License page from its real template with the
// licence from the real package, the Installing dialog's bar moved by the progress function,
// and the splash with its real procedure and drain.
#include <windows.h>

#include <commctrl.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ui/install_progress.h"
#include "ui/installing_dialog.h"
#include "ui/license_page.h"
#include "ui/page_templates.h"
#include "ui/setup_sequence.h"
#include "win32/ui_support.h"

namespace vl::testing {
namespace {

std::string ReadPayloadFile(const std::string& relative) {
    std::ifstream in(std::string(VL_PAYLOAD_FILES) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Win32SetupPagesTest : public Win32UiTest {
  protected:
    ~Win32SetupPagesTest() override { SplashWindow() = nullptr; }
};

TEST_F(Win32SetupPagesTest, TheLicencePageShowsThePackagedLicence) {
    const std::string licence = ReadPayloadFile("text/Velmora License.txt");
    ASSERT_GT(licence.size(), 1000u);
    std::string shown;
    const std::intptr_t code =
        RunPage(kLicenseTemplate, LicensePageProc,
                {[&](HWND page) {
                     char text[65536] = "";
                     GetDlgItemTextA(page, kLicenceText, text, sizeof text);
                     shown = text;
                     EXPECT_EQ(WindowText(page), "Velmora 2.21 Install");
                     EXPECT_EQ(FocusedId(page), kLicenceText);
                     EXPECT_EQ(SendMessageA(page, DM_GETDEFID, 0, 0), MAKELONG(2, DC_HASDEFID));
                     // Read-only: typing changes nothing.
                     SendDlgItemMessageA(page, kLicenceText, WM_CHAR, 'x', 1);
                 },
                 [&](HWND page) {
                     EXPECT_EQ(GetWindowTextLengthA(GetDlgItem(page, kLicenceText)),
                               static_cast<int>(licence.size()));
                     Click(page, 1);  // "I &Accept"
                 }});
    EXPECT_EQ(code, kPageNext);
    EXPECT_EQ(shown, licence);
    EXPECT_TRUE(windows.boxes.empty());
    // Extracted anew each time: Back works the same on a second showing.
    EXPECT_EQ(RunPage(kLicenseTemplate, LicensePageProc, {[](HWND page) { Click(page, 1000); }}),
              kPageBack);
}

TEST_F(Win32SetupPagesTest, TheInstallingBarFollowsTheBytesWritten) {
    SetupState& state = State();
    state.progressDialog =
        windows.createDialog(state.instance, kInstallingTemplate, nullptr, InstallingProc);
    ASSERT_NE(state.progressDialog, nullptr);
    HWND dialog = static_cast<HWND>(state.progressDialog);
    ShowWindow(dialog, SW_SHOW);
    state.selectedContentBytes = 1000;
    struct Step {
        int bytes;
        int position;
    } steps[] = {{4, 0}, {5, 1}, {500, 50}, {994, 99}, {1000, 100}};
    for (const Step& s : steps) {
        state.progressBytes = s.bytes;
        EXPECT_EQ(InstallProgress(0.0), 1);
        EXPECT_EQ(SendDlgItemMessageA(dialog, kProgressBar, PBM_GETPOS, 0, 0), s.position)
            << s.bytes;
    }
    // A confirmed Cancel (Esc, then Yes) stops the next call.
    state.progressBytes = 300;
    SetFocus(GetDlgItem(dialog, 2));
    PostMessageA(GetDlgItem(dialog, 2), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(InstallProgress(0.0), 0);
    EXPECT_EQ(SendDlgItemMessageA(dialog, kProgressBar, PBM_GETPOS, 0, 0), 30);
    ASSERT_EQ(windows.boxes.size(), 1u);
    EXPECT_EQ(windows.boxes[0].owner, state.progressDialog);
    DestroyWindow(dialog);
    state.progressDialog = nullptr;
}

TEST_F(Win32SetupPagesTest, TheSplashCentresItselfAndDrainsThroughItsDialog) {
    HWND splash = static_cast<HWND>(
        windows.createDialog(State().instance, kInitSetupTemplate, nullptr, SplashProc));
    ASSERT_NE(splash, nullptr);
    SplashWindow() = splash;
    EXPECT_TRUE(IsWindowVisible(splash));
    EXPECT_EQ(WindowText(splash), "");
    RECT r;
    GetWindowRect(splash, &r);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
    // The static text asks for its colours: the button face.
    HDC dc = GetDC(splash);
    EXPECT_EQ(SendMessageA(splash, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(GetWindow(splash, GW_CHILD))),
              reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(splash, dc);
    // Whatever is waiting is handled, and the drain returns once the queue is empty.
    PostMessageA(splash, WM_NULL, 0, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0);
    PumpSplashMessages();
    MSG left;
    EXPECT_FALSE(PeekMessageA(&left, nullptr, 0, 0, PM_NOREMOVE));
    DestroyWindow(splash);
}

}  // namespace
}  // namespace vl::testing
