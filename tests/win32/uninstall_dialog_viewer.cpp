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

#include "platform/win32/win32_platform.h"
#include "runtime/setup_state.h"
#include "ui/common_dialog.h"
#include "uninstall/uninstall_progress.h"
#include "uninstall/uninstall_run.h"

namespace {

std::string readyFile, closeFile;
int ticks = 0;

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A third of a second after the dialog is up it has been painted.
bool Tick() {
    if (++ticks == 3)
        CloseHandle(CreateFileA(readyFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    return ticks > 3 && Exists(closeFile);
}

std::intptr_t ModalProc(vl::os::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam) {
    HWND page = static_cast<HWND>(window);
    if (message == WM_TIMER) {
        if (Tick()) EndDialog(page, 0);
        return 1;
    }
    const std::intptr_t result = vl::ConfirmFreePageProc(window, message, wParam, lParam);
    if (message == vl::os::kWmInitDialog) SetTimer(page, 1, 100, nullptr);
    return result;
}

void RunProgress() {
    vl::UninstallProgress progress(10);
    for (const char* item :
         {"C:\\Program Files\\Velmora\\Work\\demo.vlp", "C:\\Program Files\\Velmora\\vl.hlp",
          "C:\\Program Files\\Velmora\\Modules\\Standard\\Oscillators.vmd"})
        progress.advance(item);
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(100);
    } while (!Tick());
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc != 4) return 2;
    const std::string name = __argv[1];
    readyFile = __argv[2];
    closeFile = __argv[3];
    vl::os::Install(vl::os::Win32Services());
    vl::State().instance = instance;
    vl::PrepareUninstallerState();
    InitCommonControls();
    if (name == "Uninstalling") {
        RunProgress();
        return 0;
    }
    if (name != "AskUninstall" && name != "AskRestart") return 3;
    return vl::ShowPage(name.c_str(), ModalProc) == 0 ? 0 : 4;
}
