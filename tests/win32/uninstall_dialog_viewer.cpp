// Shows one dialog of "_vlunins.exe" from its real template with the procedure the program
// gives it, so that a script can take a screenshot of it:
//
//   uninstall_dialog_viewer.exe AskUninstall|Uninstalling|AskRestart READY_FILE CLOSE_FILE
//
// The uninstaller's progress dialog is up only for the moment a removal takes; here it stays,
// half-way through a plausible removal. Once the dialog is painted the viewer creates
// READY_FILE; it ends when CLOSE_FILE exists.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "platform/win32/win32_platform.h"
#include "uninstall/uninstall_progress.h"
#include "uninstall/uninstall_run.h"
#include "viewer_handshake.h"

namespace {

void RunProgress() {
    vl::UninstallProgress progress(10);
    for (const char* item :
         {"C:\\Program Files\\Velmora\\Work\\demo.vlp", "C:\\Program Files\\Velmora\\vl.hlp",
          "C:\\Program Files\\Velmora\\Modules\\Standard\\Oscillators.vmd"})
        progress.advance(item);
    viewer::PumpUntilClosed(nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    std::string name;
    if (!viewer::Start(name)) return 2;
    vl::State().instance = instance;
    vl::PrepareUninstallerState();
    InitCommonControls();
    if (name == "Uninstalling") {
        RunProgress();
        return 0;
    }
    if (name != "AskUninstall" && name != "AskRestart") return 3;
    viewer::shownProc = vl::ConfirmFreePageProc;
    return vl::ShowPage(name.c_str(), viewer::ModalProc) == viewer::kClosedByHandshake ? 0 : 4;
}
