// The pages under Wine: each created from its real template with its real procedure, driven
// with clicks, typing, Enter, Esc and the close box, and read back.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "dialogs/path_text.h"
#include "ui/about_to_install_page.h"
#include "ui/customize_page.h"
#include "ui/directory_page.h"
#include "ui/installing_dialog.h"
#include "win32/ui_support.h"

namespace vl::testing {
namespace {

// The whole text of the question asked before a page is left; the tests compare it exactly, line
// break included.
constexpr char kLeaveQuestion[] =
    "The Velmora setup is not complete.\nAre you sure you want to leave?";

class Win32PagesTest : public Win32UiTest {
  protected:
    // Every test starts with all components selected and a fresh set of directory page values,
    // since both live in global state that an earlier test may have changed.
    Win32PagesTest() {
        for (int k = 0; k < kComponentCount; ++k) {
            // Component k takes k + 1 clusters of 32768 bytes, that is 32 K each, so every sum of
            // components can be told from its total. All seven make 28 clusters, or 896 K.
            SizesOf(k) = {1000 * (k + 1), 32768 * (k + 1), 10};
            State().selected[k] = 1;
        }
        DirectoryPage() = DirectoryPageValues{};
    }

    // Checks that the page sits in the middle of the screen.
    static void ExpectCentred(HWND page) {
        // The halves are rounded by integer division, so the page has to round the same way: a
        // page 401 wide on a screen 1024 wide belongs at 311.
        RECT r;
        GetWindowRect(page, &r);
        EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
        EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
    }
    static bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
};

TEST_F(Win32PagesTest, WelcomeTakesTheCaptionShowsTheIconAndProceeds) {
    // The lambdas are the steps performed on the live page, in order, and the result is the code
    // the page ended with. The last step has to close the page.
    const std::intptr_t code = RunPage("Welcome", CommonPageProc, {[&](HWND page) {
                                           EXPECT_EQ(WindowText(page), "Velmora 2.21 Install");
                                           ExpectCentred(page);
                                           EXPECT_EQ(FocusedId(page), 1);
                                           // The first child window is the first control of the
                                           // template, here the icon's static control. A nonzero
                                           // answer means that an icon was really loaded into it.
                                           HWND icon = GetWindow(page, GW_CHILD);
                                           EXPECT_NE(SendMessageA(icon, STM_GETICON, 0, 0), 0);
                                           Click(page, 1);
                                       }});
    EXPECT_EQ(code, kPageNext);
    // Proceeding must not ask anything; the question belongs to leaving.
    EXPECT_TRUE(windows.boxes.empty());
}

TEST_F(Win32PagesTest, WelcomeAnswersEnterWithProceed) {
    EXPECT_EQ(RunPage("Welcome", CommonPageProc, {[](HWND page) { PressKey(page, VK_RETURN); }}),
              kPageNext);
}

TEST_F(Win32PagesTest, EscAndTheCloseBoxAskBeforeLeaving) {
    // Answers are used up in order: No for the Esc key, Yes for the close box.
    windows.answers = {os::kIdNo, os::kIdYes};
    const std::intptr_t code = RunPage("Welcome", CommonPageProc,
                                       {
                                           [](HWND page) { PressKey(page, VK_ESCAPE); },
                                           [&](HWND page) {
                                               // By this step the first question has been answered
                                               // with No, so one box is recorded and the page must
                                               // still be up.
                                               EXPECT_EQ(windows.boxes.size(), 1u);
                                               EXPECT_TRUE(IsWindowVisible(page));
                                               CloseBox(page);
                                           },
                                       });
    EXPECT_EQ(code, kPageLeave);
    ASSERT_EQ(windows.boxes.size(), 2u);
    EXPECT_EQ(windows.boxes[0].text, kLeaveQuestion);
    EXPECT_EQ(windows.boxes[0].title, "Velmora 2.21 Install");
    EXPECT_EQ(windows.boxes[1].text, kLeaveQuestion);
}

TEST_F(Win32PagesTest, TheLicenceTemplateStartsInItsTextAndDefaultsToNotAccepting) {
    // The licence text itself comes with the page's own procedure; the template's buttons are
    // the common ones.
    windows.answers = {os::kIdYes};
    const std::intptr_t code =
        RunPage("License", CommonPageProc, {[](HWND page) {
                    EXPECT_EQ(FocusedId(page), 100);  // Enter stays in the text there
                    // The reply packs the default button's id in the low word and DC_HASDEFID in
                    // the high word. The default is button 2, the one that leaves, and not button
                    // 1, which accepts.
                    EXPECT_EQ(SendMessageA(page, DM_GETDEFID, 0, 0), MAKELONG(2, DC_HASDEFID));
                    PressKey(page, VK_ESCAPE);
                }});
    EXPECT_EQ(code, kPageLeave);
    // Only the Esc step asked. The two runs that follow end through Next and Back and have no
    // answer waiting for them.
    EXPECT_EQ(windows.texts(), std::vector<std::string>{kLeaveQuestion});
    EXPECT_EQ(RunPage("License", CommonPageProc, {[](HWND page) { Click(page, 1); }}), kPageNext);
    EXPECT_EQ(RunPage("License", CommonPageProc, {[](HWND page) { Click(page, 1000); }}),
              kPageBack);
}

TEST_F(Win32PagesTest, CustomizeFollowsTheBoxes) {
    // Boxes 100 to 105 stand for components 0 to 5. The seventh component has no box and is added
    // to the total whenever at least one box is checked.
    const std::intptr_t code = RunPage(
        "Customize", CustomizePageProc,
        {
            [](HWND page) {
                EXPECT_EQ(WindowText(page), "Velmora 2.21 Install");
                ExpectCentred(page);
                for (int id = 100; id <= 105; ++id)
                    EXPECT_TRUE(Checked(page, id)) << id;
                EXPECT_EQ(FocusedId(page), 1);
                EXPECT_TRUE(ItemEnabled(page, 1));
                EXPECT_EQ(ItemText(page, 200), "Total 896 K");  // (21 + 7) clusters
                EXPECT_EQ(ItemText(page, 300).rfind("WARNING! If you are installing", 0), 0u);
                // The clicks clear all six boxes; the next step reads the result, once the page
                // has handled them.
                for (int id = 100; id <= 105; ++id)
                    Click(page, id);
            },
            [](HWND page) {
                for (int id = 100; id <= 105; ++id)
                    EXPECT_FALSE(Checked(page, id)) << id;
                // With nothing chosen the total is 0 K and not the 224 K of the component that is
                // always installed, and Next is disabled to match.
                EXPECT_EQ(ItemText(page, 200), "Total 0 K");
                EXPECT_FALSE(ItemEnabled(page, 1));
                // Focus goes to a check box so that Enter is meant for the default button. That
                // button is disabled, so the key must not close the page.
                SetFocus(GetDlgItem(page, 104));
                PressKey(page, VK_RETURN);  // nothing to install: the page stays
            },
            [](HWND page) {
                EXPECT_TRUE(IsWindowVisible(page));
                Click(page, 104);
            },
            [](HWND page) {
                EXPECT_TRUE(ItemEnabled(page, 1));
                // Box 104 is the fifth component: 5 + 7 = 12 clusters of 32 K.
                EXPECT_EQ(ItemText(page, 200), "Total 384 K");  // (5 + 7) clusters
                // Leaving through Back must keep the choice as well, which the checks on the
                // selection after the run confirm.
                Click(page, 1000);
            },
        });
    EXPECT_EQ(code, kPageBack);
    for (int k = 0; k < kOptionalComponentCount; ++k)
        EXPECT_EQ(State().selected[k], k == kExamplesComponent ? 1 : 0) << k;
    // The flag of the component without a box stays set throughout, even while the total showed 0
    // K.
    EXPECT_EQ(State().selected[kAlwaysInstalledComponent], 1);
}

TEST_F(Win32PagesTest, WithoutRightsThePipeDriverBoxCannotBeChosen) {
    // Both values are set before the page is created, because its boxes are filled and disabled
    // from them at the start.
    State().pipeAllowed = 0;
    State().selected[kPipeDriverComponent] = 0;
    const std::intptr_t code = RunPage("Customize", CustomizePageProc,
                                       {
                                           [](HWND page) {
                                               EXPECT_FALSE(ItemEnabled(page, 103));
                                               EXPECT_FALSE(Checked(page, 103));
                                               EXPECT_TRUE(ItemEnabled(page, 102));
                                               // Tab passes over the disabled box.
                                               SetFocus(GetDlgItem(page, 102));
                                               // The key is pressed in one step and the focus read
                                               // in the next. From 102 it has to land on 104, as
                                               // 103 is disabled.
                                               PressKey(page, VK_TAB);
                                           },
                                           [](HWND page) {
                                               EXPECT_EQ(FocusedId(page), 104);
                                               // Enter on a check box presses the default button
                                               // rather than changing the box, so the choice is
                                               // carried forward as it stands.
                                               PressKey(page, VK_RETURN);
                                           },
                                       });
    EXPECT_EQ(code, kPageNext);
    EXPECT_EQ(State().selected[kPipeDriverComponent], 0);
    EXPECT_EQ(State().selected[kSkinsComponent], 1);
}

TEST_F(Win32PagesTest, DirectoryTypingBrowsingAndNext) {
    // The edit limit expected below fits this length: 217 characters, a separator, a name of 41
    // and the terminating zero come to 260, which is MAX_PATH.
    State().longestName = 41;
    for (int k = 1; k < kComponentCount; ++k)
        State().selected[k] = k == kAlwaysInstalledComponent;  // the program alone
    // Other programs write to the drive while the page measures it: the page's figure lies
    // between a measurement just before and one just after.
    const auto measure = [] {
        DWORD sectors = 0, bytes = 0, free = 0, total = 0;
        EXPECT_TRUE(GetDiskFreeSpaceA("C:\\", &sectors, &bytes, &free, &total));
        char text[32];
        // The product is formed in double because three 32-bit factors would wrap beyond 4 GB. The
        // page's own formatter then makes the text, so both sides round alike.
        FormatFreeSpace(static_cast<double>(sectors) * bytes * free, text, sizeof text);
        return std::string(text);
    };
    // Reading stops at the first character that is no digit, so "256 K" gives 256; the helper
    // below takes the rest from the space on, " K".
    const auto number = [](const std::string& text) { return std::atoll(text.c_str()); };
    const auto unit = [](const std::string& text) { return text.substr(text.find(' ')); };
    const std::string before = measure();
    // What the folder browser will return when the test clicks Browse: a display name and a path.
    shell.choice = {{"Tools", "C:\\Tools"}};

    const std::intptr_t code = RunPage(
        "Directory", DirectoryPageProc,
        {
            [&](HWND page) {
                EXPECT_EQ(WindowText(page), "Velmora 2.21 Install");
                ExpectCentred(page);
                EXPECT_EQ(ItemText(page, 100), "C:\\Program Files\\Velmora");
                EXPECT_EQ(SendDlgItemMessageA(page, 100, EM_GETLIMITTEXT, 0, 0), 217);
                EXPECT_EQ(FocusedId(page), 100);
                EXPECT_EQ(ItemText(page, 200), "Available on C:");
                const std::string shown = ItemText(page, 201);
                const std::string after = measure();
                // The units are compared first, since the numbers can only be ordered when they
                // count the same thing. Free space may rise or fall between the measurements,
                // hence the smaller and larger of the two as bounds.
                EXPECT_EQ(unit(shown), unit(before));
                EXPECT_GE(number(shown), std::min(number(before), number(after)));
                EXPECT_LE(number(shown), std::max(number(before), number(after)));
                EXPECT_EQ(ItemText(page, 203), "256 K");  // (1 + 7) clusters
                // Setting the text notifies the page just as typing does. The folder is stored
                // exactly as entered, slash and small letter included, while the label shows the
                // drive as a capital.
                SetDlgItemTextA(page, 100, "z:/Games");
            },
            [](HWND page) {
                EXPECT_STREQ(State().targetFolder, "z:/Games");
                EXPECT_EQ(ItemText(page, 200), "Available on Z:");
                // A network path has no drive letter, so both the label and the figure must become
                // empty instead of keeping those of the previous drive.
                SetDlgItemTextA(page, 100, "\\\\server\\share");
            },
            [&](HWND page) {
                EXPECT_EQ(ItemText(page, 200), "");
                EXPECT_EQ(ItemText(page, 201), "");
                Click(page, 1);
            },
            [&](HWND page) {
                EXPECT_TRUE(IsWindowVisible(page));
                ASSERT_EQ(windows.boxes.size(), 1u);
                // The message must belong to the page, so that the page is blocked while the box
                // is open.
                EXPECT_EQ(windows.boxes[0].owner, page);
                EXPECT_EQ(windows.boxes[0].text.rfind("The specified path is invalid.", 0), 0u);
                // Typing far beyond the limit.
                SetDlgItemTextA(page, 100, "");
                // Characters are sent one by one because an edit control applies its limit to
                // typing, not to text set by a program. Of the 300 sent, 217 remain.
                for (int i = 0; i < 300; ++i)
                    SendDlgItemMessageA(page, 100, WM_CHAR, 'a', 1);
            },
            [&](HWND page) {
                EXPECT_EQ(ItemText(page, 100).size(), 217u);
                EXPECT_EQ(std::string(State().targetFolder), std::string(217, 'a'));
                // Browsing starts from an edit full of nonsense, which the chosen folder has to
                // replace completely.
                Click(page, 1001);
            },
            [&](HWND page) {
                EXPECT_EQ(shell.browseTitle, "Select a folder to install to:");
                // The product's folder name is appended to the browsed folder, and the edit, the
                // stored folder and the drive label all follow.
                EXPECT_EQ(ItemText(page, 100), "C:\\Tools\\Velmora");
                EXPECT_STREQ(State().targetFolder, "C:\\Tools\\Velmora");
                EXPECT_EQ(ItemText(page, 200), "Available on C:");
                SetFocus(GetDlgItem(page, 100));
                PressKey(page, VK_RETURN);  // the default button, Next
            },
        });
    EXPECT_EQ(code, kPageNext);
    // The single box is the refusal of the network path; browsing and the final Next added none.
    EXPECT_EQ(windows.boxes.size(), 1u);
}

// The system's answer for a drive that is not there (no Q: in the prefix) is one that says so:
// Next refuses the folder; and a browsed folder that the limit would cut is refused, the edit
// as it was.
TEST_F(Win32PagesTest, DirectoryRefusesAMissingDriveAndACutBrowsedFolder) {
    State().longestName = 41;
    // The test rests on Q: being absent, so a prefix that does have the drive stops it here
    // instead of failing later in a confusing way.
    ASSERT_EQ(GetDriveTypeA("Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    // The browsed path alone, 213 characters, is within the limit of 217; it is the appended
    // folder name that takes it past.
    shell.choice = {{"Deep", "C:\\" + std::string(210, 'd')}};  // + "\\Velmora": 219 characters
    const std::intptr_t code =
        RunPage("Directory", DirectoryPageProc,
                {
                    [](HWND page) { SetDlgItemTextA(page, 100, "Q:\\Velmora"); },
                    [](HWND page) {
                        EXPECT_EQ(ItemText(page, 200), "Available on Q:");
                        // A missing drive still gets its label, with a figure of 0 K, while the
                        // folder is being typed. The refusal comes only with Next.
                        EXPECT_EQ(ItemText(page, 201), "0 K");
                        Click(page, 1);
                    },
                    [&](HWND page) {
                        EXPECT_TRUE(IsWindowVisible(page));
                        // Exactly one message: the missing drive is refused outright and does not
                        // also raise the question about too little free space.
                        ASSERT_EQ(windows.texts(),
                                  std::vector<std::string>{"The drive Q: is not available.\n"
                                                           "Please choose another folder."});
                        EXPECT_EQ(ItemText(page, 201), "0 K");
                        // A usable folder is put back, so that the next steps can show what a
                        // refused browse leaves in place.
                        SetDlgItemTextA(page, 100, "C:\\Apps\\Velmora");
                    },
                    [](HWND page) { Click(page, 1001); },
                    [&](HWND page) {
                        ASSERT_EQ(windows.boxes.size(), 2u);
                        EXPECT_EQ(windows.boxes[1].text,
                                  "The selected path is too long and has been truncated");
                        // Neither the cut path nor any part of it may reach the edit or the stored
                        // folder, and Next must then succeed with the folder from before.
                        EXPECT_EQ(ItemText(page, 100), "C:\\Apps\\Velmora");
                        EXPECT_STREQ(State().targetFolder, "C:\\Apps\\Velmora");
                        Click(page, 1);
                    },
                });
    EXPECT_EQ(code, kPageNext);
    EXPECT_STREQ(State().targetFolder, "C:\\Apps\\Velmora");
}

TEST_F(Win32PagesTest, DirectoryAsksWhenTheDriveLooksTooSmall) {
    SizesOf(kProgramComponent).clusterBytes = kFreeBytesCap;  // more than any drive is taken for
    // No keeps the page open and Yes lets it go on, so the same question has to be asked twice.
    windows.answers = {os::kIdNo, os::kIdYes};
    const std::intptr_t code = RunPage("Directory", DirectoryPageProc,
                                       {
                                           [](HWND page) { Click(page, 1); },
                                           [&](HWND page) {
                                               EXPECT_TRUE(IsWindowVisible(page));
                                               EXPECT_EQ(windows.boxes.size(), 1u);
                                               PressKey(page, VK_RETURN);
                                           },
                                       });
    EXPECT_EQ(code, kPageNext);
    // The second box shows that an earlier No is not remembered: every attempt to go on checks the
    // space again.
    ASSERT_EQ(windows.boxes.size(), 2u);
    EXPECT_EQ(windows.boxes[1].text,
              "The target drive does not have enough free space.\nProceed anyway?");
    EXPECT_EQ(windows.boxes[1].flags, os::kMbYesNo);
}

TEST_F(Win32PagesTest, AboutToInstallListsTheChoice) {
    State().selected[kPipeDriverComponent] = 0;
    std::strcpy(State().targetFolder, "D:\\Music\\Velmora");
    const std::intptr_t code =
        RunPage("AboutToInstall", AboutToInstallPageProc, {[](HWND page) {
                    EXPECT_EQ(WindowText(page), "Velmora 2.21 Install");
                    ExpectCentred(page);
                    EXPECT_EQ(FocusedId(page), 1);
                    for (int id = 100; id <= 105; ++id)
                        EXPECT_EQ(ItemText(page, id), id == 103 ? "Don't install" : "Install");
                    EXPECT_EQ(ItemText(page, 200), "Install to: D:\\Music\\Velmora");
                    Click(page, 1000);
                }});
    EXPECT_EQ(code, kPageBack);
    // The page is run again after Back, with the state untouched, to show that Enter is the same
    // as Next.
    EXPECT_EQ(RunPage("AboutToInstall", AboutToInstallPageProc,
                      {[](HWND page) { PressKey(page, VK_RETURN); }}),
              kPageNext);
}

// A path line is fitted to its control: what DrawText measures in the control's font must fit
// its client area, on one line.
int DrawnWidth(HWND control, const std::string& text) {
    HDC dc = GetDC(control);
    // A fresh device context carries the system font, so the control's own font is selected for
    // measuring. The previous one goes back before the context is released.
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, 0, 0};
    // DT_CALCRECT only computes the rectangle and draws nothing. DT_NOPREFIX counts "&" as a
    // visible character; without it the width of "R&D" would come out too small.
    DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return r.right - r.left;
}
int ClientWidth(HWND control) {
    RECT r;
    GetClientRect(control, &r);
    // A client rectangle starts at 0, so its right edge is the width.
    return r.right;
}

// A folder with a space in its last name, too long for the path line of either window tested
// below.
const char kModular[] = "C:\\Program Files\\Audio Software\\Synthesizers\\Velmora Modular";

// Longer than the line, a folder used to wrap into a second line that the control hides,
// leaving a different folder in view ("...\\Synthesizers\\Velmora", "Install to: C:").
TEST_F(Win32PagesTest, AboutToInstallShowsALongFolderOnOneLineWithItsName) {
    // Builds a folder of exactly the permitted length. Each part adds 9 + 22 = 31 characters, so
    // the length runs 2, 33, 64 and on to 188, where another part would make 219. The last name
    // then takes 17 characters and 12 letters z, giving 217.
    std::string deep = "C:";
    for (char part = 'a'; deep.size() + 31 <= 217; ++part)
        deep += "\\Velmora " + std::string(22, part);
    deep += "\\Velmora Modular " + std::string(217 - deep.size() - 17, 'z');
    ASSERT_EQ(deep.size(), 217u);
    struct Case {
        std::string folder;
        std::string name;  // what the line must end with
    };
    // One folder that fits, one that is moderately long and one at the limit. For the last, the
    // expected ending is everything from its final backslash on.
    const Case cases[] = {
        {"D:\\R&D\\Velmora", "Install to: D:\\R&D\\Velmora"},  // fits: unchanged, "&" and all
        {kModular, "\\Velmora Modular"},
        {deep, deep.substr(deep.rfind('\\'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // The folder must be stored before the page is created, since the page composes its line
        // when it starts.
        std::strcpy(State().targetFolder, c.folder.c_str());
        RunPage("AboutToInstall", AboutToInstallPageProc, {[&](HWND page) {
                    HWND line = GetDlgItem(page, 200);
                    const std::string shown = ItemText(page, 200);
                    const std::string full = "Install to: " + c.folder;
                    EXPECT_LE(DrawnWidth(line, shown), ClientWidth(line)) << shown;
                    // The first 15 characters are the 12 of "Install to: " and the 3 of the drive
                    // root, which must survive the shortening.
                    EXPECT_EQ(shown.compare(0, 15, full, 0, 15), 0) << shown;
                    // Stops the test before the subtraction below could wrap around on a text
                    // shorter than the expected name.
                    ASSERT_GE(shown.size(), c.name.size());
                    EXPECT_EQ(shown.substr(shown.size() - c.name.size()), c.name) << shown;
                    // Whether a folder fits depends on the font in use, so the test measures the
                    // full text and then expects either a gap marked by "...\" or the text
                    // unchanged.
                    if (DrawnWidth(line, full) > ClientWidth(line))
                        EXPECT_NE(shown.find("...\\"), std::string::npos) << shown;
                    else
                        EXPECT_EQ(shown, full);
                    Click(page, 1000);
                }});
    }
}

// The Installing dialog's folder line ends with the folder's separator; the folder's name stays
// in view all the same.
TEST_F(Win32PagesTest, TheInstallingDialogShowsALongFolderOnOneLineWithItsName) {
    HWND dialog = static_cast<HWND>(
        os::windows().createDialog(State().instance, "Installing", nullptr, InstallingProc));
    ASSERT_NE(dialog, nullptr);
    HWND line = GetDlgItem(dialog, kTargetText);
    const std::string full = std::string("to ") + kModular + "\\";
    // Makes sure the text is really too wide; otherwise the checks on shortening would prove
    // nothing.
    ASSERT_GT(DrawnWidth(line, full), ClientWidth(line));
    SetPathItemText(dialog, kTargetText, full.c_str());
    const std::string shown = ItemText(dialog, kTargetText);
    EXPECT_LE(DrawnWidth(line, shown), ClientWidth(line)) << shown;
    EXPECT_EQ(shown.compare(0, 6, "to C:\\"), 0) << shown;
    // The final separator must not be taken for an empty last name: the folder's name before it
    // has to stay, together with the separator itself.
    const std::string name = "...\\Velmora Modular\\";
    ASSERT_GT(shown.size(), name.size());
    EXPECT_EQ(shown.substr(shown.size() - name.size()), name) << shown;
    // A folder that fits is shown as it is, and the file's line is no path line.
    SetPathItemText(dialog, kTargetText, "to C:\\Program Files\\Velmora\\");
    EXPECT_EQ(ItemText(dialog, kTargetText), "to C:\\Program Files\\Velmora\\");
    // A file line of 8 + 60 + 4 = 72 characters goes through the plain text call and must come
    // back whole, without a gap.
    const std::string file = "Copying " + std::string(60, 'n') + ".vmd";
    os::windows().setItemText(dialog, kCopyingText, file.c_str());
    EXPECT_EQ(ItemText(dialog, kCopyingText), file);
    DestroyWindow(dialog);
}

TEST_F(Win32PagesTest, ConfirmFreeDialogsLeaveAtOnce) {
    // No answers are queued, because these dialogs must end without asking; any question would be
    // recorded and fail the last check.
    EXPECT_EQ(RunPage("NoFPU", ConfirmFreePageProc, {[](HWND page) { PressKey(page, VK_ESCAPE); }}),
              kPageLeave);
    EXPECT_EQ(RunPage("AskRestart", ConfirmFreePageProc, {[](HWND page) { CloseBox(page); }}),
              kPageLeave);
    EXPECT_EQ(
        RunPage("AskRestart", ConfirmFreePageProc, {[](HWND page) { PressKey(page, VK_RETURN); }}),
        kPageNext);
    EXPECT_TRUE(windows.boxes.empty());
}

TEST_F(Win32PagesTest, NeedAdminContinuesOrAsksBeforeLeaving) {
    EXPECT_EQ(RunPage("NeedAdmin", CommonPageProc, {[](HWND page) { PressKey(page, VK_RETURN); }}),
              kPageNext);
    windows.answers = {os::kIdYes};
    EXPECT_EQ(RunPage("NeedAdmin", CommonPageProc, {[](HWND page) { Click(page, 2); }}),
              kPageLeave);
    // One question for two runs: Enter went on silently and only button 2 asked.
    EXPECT_EQ(windows.texts(), std::vector<std::string>{kLeaveQuestion});
}

TEST_F(Win32PagesTest, TheInstallingDialogIsHiddenUntilShownAndAsksOnCancel) {
    // This dialog is modeless, so the test creates it itself, pumps its messages and destroys it
    // at the end.
    HWND dialog = static_cast<HWND>(
        os::windows().createDialog(State().instance, "Installing", nullptr, InstallingProc));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(WindowText(dialog), "Velmora 2.21 Install");
    EXPECT_FALSE(GetWindowLongA(dialog, GWL_STYLE) & WS_SYSMENU);  // no close box
    ExpectCentred(dialog);
    PBRANGE range;
    // The control fills the structure behind the last parameter. The FALSE only selects which
    // limit is returned as the result, and that is ignored here.
    SendDlgItemMessageA(dialog, kProgressBar, PBM_GETRANGE, FALSE,
                        reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
    EXPECT_EQ(SendDlgItemMessageA(dialog, kProgressBar, PBM_GETPOS, 0, 0), 0);

    ShowWindow(dialog, SW_SHOW);
    windows.answers = {os::kIdNo, os::kIdYes};
    for (int attempt = 0; attempt < 2; ++attempt) {
        SetFocus(GetDlgItem(dialog, 2));
        // The key is posted rather than sent, so that it passes through the message pump, where
        // dialog keys are turned into commands.
        PostMessageA(GetDlgItem(dialog, 2), WM_KEYDOWN, VK_ESCAPE, 1);
        // Pumping goes on until the queue is empty, so the question has been asked and answered
        // before the flag is read.
        while (os::windows().pumpOneMessage(dialog)) {
        }
        // The attempt number is also the expected flag: 0 after the first answer, No, and 1 after
        // the second, Yes.
        EXPECT_EQ(State().cancelRequested, attempt);
    }
    ASSERT_EQ(windows.boxes.size(), 2u);
    EXPECT_EQ(windows.boxes[0].text,
              "The Velmora setup is not complete.\n"
              "Are you sure you want to cancel the setup process?");
    EXPECT_EQ(windows.boxes[0].owner, dialog);
    EXPECT_TRUE(IsWindow(dialog));  // the dialog stays; the run notices the request

    // The progress bar still works after the request, since cancelling only sets a flag and leaves
    // the dialog intact.
    SendDlgItemMessageA(dialog, kProgressBar, PBM_SETPOS, 40, 0);
    EXPECT_EQ(SendDlgItemMessageA(dialog, kProgressBar, PBM_GETPOS, 0, 0), 40);
    DestroyWindow(dialog);
}

TEST_F(Win32PagesTest, TheSplashIsVisibleAtOnceAndHasNoCaption) {
    // A procedure that handles no message, so the visibility, the empty caption and the text
    // checked below can come only from the template.
    auto splashProc = [](os::WindowHandle, std::uint32_t, std::uintptr_t,
                         std::intptr_t) -> std::intptr_t { return 0; };
    HWND splash = static_cast<HWND>(
        os::windows().createDialog(State().instance, "InitSetup", nullptr, splashProc));
    ASSERT_NE(splash, nullptr);
    // No ShowWindow call comes before this, in contrast to the Installing dialog, which stays
    // hidden until it is shown.
    EXPECT_TRUE(IsWindowVisible(splash));
    EXPECT_EQ(WindowText(splash), "");
    EXPECT_FALSE(GetWindowLongA(splash, GWL_STYLE) & WS_SYSMENU);
    EXPECT_EQ(WindowText(GetWindow(splash, GW_CHILD)), "Setup is initializing...");
    DestroyWindow(splash);
}

}  // namespace
}  // namespace vl::testing
