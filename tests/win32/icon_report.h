// What the icons of the thread's windows are, for a script to check against the display's
// density: "icon WIDTHxHEIGHT drawn|stretched in WIDTHxHEIGHT" for each icon control (the icon's
// size, then the control's client size) and "class icon WIDTHxHEIGHT drawn|stretched" for a
// window class with an icon. Drawn: the program's icon group VL holds an image of exactly that
// size; stretched: the system made it from an image of another size.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace viewer {

// Whether the icon group VL of the program holds an image of the size: its directory (a
// 6-byte header and a 14-byte entry per image, width and height as bytes, 0 for 256).
inline bool GroupHoldsImage(int width, int height) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, "VL", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    if (found == nullptr) return false;
    const auto* directory =
        static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);
    if (directory == nullptr || size < 6) return false;
    const int count = directory[4] | directory[5] << 8;
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(size); ++i) {
        const std::uint8_t* entry = directory + 6 + 14 * i;
        const int w = entry[0] == 0 ? 256 : entry[0];
        const int h = entry[1] == 0 ? 256 : entry[1];
        if (w == width && h == height) return true;
    }
    return false;
}

// "WIDTHxHEIGHT drawn|stretched" of an icon, or "none".
inline std::string DescribeIcon(HICON icon) {
    ICONINFO info = {};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return "none";
    BITMAP bitmap = {};
    GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    const int width = bitmap.bmWidth;
    // A monochrome icon keeps its mask and its image in one bitmap of twice the height.
    const int height = info.hbmColor != nullptr ? bitmap.bmHeight : bitmap.bmHeight / 2;
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    char text[48];
    std::snprintf(text, sizeof text, "%dx%d %s", width, height,
                  GroupHoldsImage(width, height) ? "drawn" : "stretched");
    return text;
}

inline void ReportIcon(HWND control, std::string& report) {
    RECT client = {};
    GetClientRect(control, &client);
    char size[32];
    std::snprintf(size, sizeof size, "%ldx%ld", client.right, client.bottom);
    report += "icon " +
              DescribeIcon(reinterpret_cast<HICON>(SendMessageA(control, STM_GETICON, 0, 0))) +
              " in " + size + "\n";
}

inline BOOL CALLBACK ReportIconControl(HWND child, LPARAM reportAddress) {
    char className[16] = "";
    GetClassNameA(child, className, sizeof className);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    if (lstrcmpiA(className, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON)
        ReportIcon(child, *reinterpret_cast<std::string*>(reportAddress));
    return TRUE;
}

// A window's class icon, if it has one, and its icon controls.
inline BOOL CALLBACK ReportWindowIcons(HWND window, LPARAM reportAddress) {
    if (!IsWindowVisible(window)) return TRUE;
    auto& report = *reinterpret_cast<std::string*>(reportAddress);
    if (HICON icon = reinterpret_cast<HICON>(GetClassLongA(window, GCL_HICON)))
        report += "class icon " + DescribeIcon(icon) + "\n";
    EnumChildWindows(window, ReportIconControl, reportAddress);
    return TRUE;
}

// The icon controls of every visible window of this thread, one line each.
inline std::string IconReport() {
    std::string report;
    EnumThreadWindows(GetCurrentThreadId(), ReportWindowIcons, reinterpret_cast<LPARAM>(&report));
    return report;
}

}  // namespace viewer
