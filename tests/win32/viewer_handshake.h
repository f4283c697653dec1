// What a dialog viewer shares with the script that photographs it (show_in_viewer in
// wine-lib.sh): a third of a second after the dialog is up, when it has been painted, the
// viewer creates the ready file, with what its windows' icons are (icon_report.h) in it; it ends
// once the script has created the close file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "icon_report.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"

namespace viewer {

inline std::string readyFile, closeFile;
inline vl::os::DialogProc shownProc = nullptr;  // the procedure ModalProc hands messages to
inline int ticks = 0;

// Reads the command line "NAME READY_FILE CLOSE_FILE" and installs the real platform; false
// for any other command line.
inline bool Start(std::string& name) {
    if (__argc != 4) return false;
    name = __argv[1];
    readyFile = __argv[2];
    closeFile = __argv[3];
    vl::os::Install(vl::os::Win32Services());
    return true;
}

inline bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Called every 100 ms while the dialog is up; true once the viewer is to end.
inline bool Tick() {
    if (++ticks == 3) {
        // Written under another name and renamed, so that the script never reads half of it.
        const std::string report = IconReport(), partial = readyFile + ".part";
        HANDLE file = CreateFileA(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
        CloseHandle(file);
        MoveFileA(partial.c_str(), readyFile.c_str());
    }
    return ticks > 3 && Exists(closeFile);
}

// The procedure to show a modal dialog with: shownProc's, ended by the handshake.
// The end code of a modal dialog that the handshake closed: none of the program's own codes,
// and not 0, which the program takes for a dialog that could not be shown.
constexpr int kClosedByHandshake = 4242;

inline std::intptr_t ModalProc(vl::os::WindowHandle window, std::uint32_t message,
                               std::uintptr_t wParam, std::intptr_t lParam) {
    HWND page = static_cast<HWND>(window);
    if (message == WM_TIMER) {
        if (Tick()) EndDialog(page, kClosedByHandshake);
        return 1;
    }
    const std::intptr_t result = shownProc(window, message, wParam, lParam);
    if (message == vl::os::kWmInitDialog) SetTimer(page, 1, 100, nullptr);
    return result;
}

// The thread's messages, through the modeless dialog when there is one, until the handshake
// ends.
inline void PumpUntilClosed(HWND dialog) {
    SetTimer(nullptr, 0, 100, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == nullptr) {
            if (Tick()) return;
            continue;
        }
        if (dialog != nullptr && IsDialogMessageA(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace viewer
