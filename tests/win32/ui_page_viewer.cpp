// Shows one dialog of the setup over the real background window, so that a script can take a
// screenshot of it:
//
//   ui_page_viewer.exe NAME READY_FILE CLOSE_FILE
//
// NAME is a template name (or "Background" for the window alone). The dialog comes from the
// real template with the procedure the setup gives it. Once it is up and painted the viewer
// creates READY_FILE; it ends when CLOSE_FILE exists.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "platform/win32/win32_platform.h"
#include "product/product.h"
#include "ui/about_to_install_page.h"
#include "ui/background_window.h"
#include "ui/customize_page.h"
#include "ui/directory_page.h"
#include "ui/installing_dialog.h"
#include "ui/license_page.h"
#include "ui/setup_sequence.h"
#include "viewer_handshake.h"

namespace {

using vl::os::DialogProc;

void RunModeless(const char* name) {
    HWND dialog = static_cast<HWND>(vl::os::windows().createDialog(
        vl::State().instance, name, vl::State().backgroundWindow, viewer::shownProc));
    if (viewer::shownProc == vl::InstallingProc) {
        SetDlgItemTextA(dialog, vl::kCopyingText, "Copying Modules\\Standard\\Oscillator.vmd");
        SetDlgItemTextA(dialog, vl::kTargetText, "to C:\\Program Files\\Velmora\\Modules");
        SendDlgItemMessageA(dialog, vl::kProgressBar, PBM_SETPOS, 40, 0);
    }
    ShowWindow(dialog, SW_SHOW);
    viewer::PumpUntilClosed(dialog);
    DestroyWindow(dialog);
}

// Sizes as the shipped packages might measure them, so that the totals read like a real run.
void SetPlausibleSizes() {
    const int clusters[vl::kComponentCount] = {112, 160, 48, 2, 96, 64, 8};
    for (int k = 0; k < vl::kComponentCount; ++k) {
        vl::SizesOf(k) = {clusters[k] * 30000, clusters[k] * vl::kClusterSize, 41};
        vl::State().selected[k] = 1;
    }
    vl::State().longestName = 41;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    std::string name;
    if (!viewer::Start(name)) return 2;
    vl::SetupState& state = vl::State();
    state.uiThreadId = GetCurrentThreadId();
    state.instance = instance;
    std::snprintf(state.versionText, sizeof state.versionText, "%d.%02d", 2, 21);
    std::snprintf(state.caption, sizeof state.caption, "%s %s Install", vl::product::kName,
                  state.versionText);
    SetPlausibleSizes();
    InitCommonControls();
    vl::CreateBackgroundWindow();

    struct Page {
        const char* name;
        DialogProc proc;
        bool modal;
    };
    const Page pages[] = {
        {"Welcome", vl::CommonPageProc, true},
        {"License", vl::LicensePageProc, true},
        {"Customize", vl::CustomizePageProc, true},
        {"Directory", vl::DirectoryPageProc, true},
        {"AboutToInstall", vl::AboutToInstallPageProc, true},
        {"Installing", vl::InstallingProc, false},
        {"InitSetup", vl::SplashProc, false},
        {"NoFPU", vl::ConfirmFreePageProc, true},
        {"NeedAdmin", vl::CommonPageProc, true},
        {"AskRestart", vl::ConfirmFreePageProc, true},
    };
    if (name == "Background") {
        viewer::PumpUntilClosed(nullptr);
        return 0;
    }
    for (const Page& page : pages) {
        if (name != page.name) continue;
        viewer::shownProc = page.proc;
        if (page.modal)
            vl::ShowPage(page.name, viewer::ModalProc);
        else
            RunModeless(page.name);
        return 0;
    }
    return 3;
}
