// What the end-to-end driver cannot see through X: run in the same Wine session as setup.exe,
// it reads the windows and what an installation left behind.
//
//   e2e_probe.exe windows         the visible top-level windows but the background, front first,
//                                 each with its controls (identifier, class, screen rectangle,
//                                 enabled, checked, focused, text)
//   e2e_probe.exe shortcut LINK   the target of a shell link
//   e2e_probe.exe log FILE        the entries of an uninstall log, one "file|folder PATH" a line
//   e2e_probe.exe close-background   the setup's background window (class "Title") asked to
//                                 close as the system asks it (SC_CLOSE, then WM_CLOSE, both
//                                 posted); exit code 1 when there is no such window
//   e2e_probe.exe run PROGRAM ARGS...   the program started with the arguments and waited
//                                 for; prints "exit N" with its whole exit code, of which the
//                                 Unix side of Wine sees only the low 8 bits
//   e2e_probe.exe save-registry HKLM|HKCU KEY FILE...   each key with its subkeys written by
//                                 the Wine server into FILE, in the text of the prefix's
//                                 registry files, while the session stays up
//
// Texts are printed on one line, with \r, \n and \\ escaped.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A character of two bytes stands as it is, whatever its second byte looks like.
        if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < text.size()) {
            out += text.substr(i++, 2);
            continue;
        }
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// A message to a window of the setup, given up after a while: the setup drains its queue only
// at fixed points (the splash, for one, hears nothing while the packages are verified).
bool Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& answer) {
    return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 100, &answer) !=
           0;
}

// The text the system keeps for a window; asking the window itself would wait for it.
std::string KeptText(HWND window) {
    wchar_t wide[4096] = L"";
    InternalGetWindowText(window, wide, 4096);
    char text[8192] = "";
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// An edit control keeps its text to itself (the licence runs to several kilobytes); every
// other window's text is the one the system keeps.
std::string TextOf(HWND window, const std::string& cls) {
    if (cls != "Edit") return KeptText(window);
    DWORD_PTR n = 0;
    if (!Ask(window, WM_GETTEXTLENGTH, 0, 0, n)) return KeptText(window);
    std::vector<char> text(static_cast<std::size_t>(n) + 1, '\0');
    DWORD_PTR copied = 0;
    if (!Ask(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), copied))
        return KeptText(window);
    return text.data();
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct Listing {
    HWND focus;
    std::vector<HWND> windows;
};

BOOL CALLBACK AddTopLevel(HWND window, LPARAM param) {
    auto* listing = reinterpret_cast<Listing*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
    const std::string cls = ClassOf(window);
    if (cls == "Title" || cls == "IME" || cls == "tooltips_class32") return TRUE;
    listing->windows.push_back(window);
    return TRUE;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM param) {
    const HWND focus = reinterpret_cast<HWND>(param);
    RECT r;
    GetWindowRect(control, &r);
    const std::string cls = ClassOf(control);
    const bool isButton = cls == "Button";
    DWORD_PTR checked = 0;
    if (isButton) Ask(control, BM_GETCHECK, 0, 0, checked);
    std::printf(
        "  control id=%d class=%s x=%ld y=%ld w=%ld h=%ld visible=%d enabled=%d "
        "checked=%d focus=%d",
        GetDlgCtrlID(control), cls.c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top,
        IsWindowVisible(control) ? 1 : 0, IsWindowEnabled(control) ? 1 : 0,
        static_cast<int>(checked), control == focus ? 1 : 0);
    DWORD_PTR position = 0;
    if (cls == "msctls_progress32" && Ask(control, PBM_GETPOS, 0, 0, position))
        std::printf(" position=%d", static_cast<int>(position));
    std::printf(" text=%s\n", Escaped(TextOf(control, cls)).c_str());
    return TRUE;
}

int ListWindows() {
    Listing listing{};
    EnumWindows(AddTopLevel, reinterpret_cast<LPARAM>(&listing));
    for (HWND window : listing.windows) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
        RECT r;
        GetWindowRect(window, &r);
        std::printf(
            "window handle=%p class=%s x=%ld y=%ld w=%ld h=%ld enabled=%d active=%d "
            "title=%s\n",
            static_cast<void*>(window), ClassOf(window).c_str(), r.left, r.top, r.right - r.left,
            r.bottom - r.top, IsWindowEnabled(window) ? 1 : 0, info.hwndActive == window ? 1 : 0,
            Escaped(KeptText(window)).c_str());
        EnumChildWindows(window, PrintControl, reinterpret_cast<LPARAM>(info.hwndFocus));
    }
    return 0;
}

int PrintShortcut(const char* link) {
    if (FAILED(CoInitialize(nullptr))) return 2;
    IShellLinkA* shell = nullptr;
    int result = 1;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&shell)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t wide[MAX_PATH];
            MultiByteToWideChar(CP_ACP, 0, link, -1, wide, MAX_PATH);
            char target[MAX_PATH] = "";
            if (SUCCEEDED(file->Load(wide, STGM_READ)) &&
                SUCCEEDED(shell->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH))) {
                std::printf("%s\n", target);
                result = 0;
            }
            file->Release();
        }
        shell->Release();
    }
    CoUninitialize();
    return result;
}

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// The log's layout: signature, version 0, entry count, then per entry its kind (0 file,
// 1 folder), the path's length and the path without terminator.
int PrintLog(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || Le32(bytes, 0) != 0x5749AAE0u || Le32(bytes, 4) != 0) return 1;
    std::size_t at = 12;
    for (std::uint32_t i = 0, n = Le32(bytes, 8); i < n; ++i) {
        if (at + 8 > bytes.size()) return 1;
        const std::uint32_t kind = Le32(bytes, at);
        const std::uint32_t length = Le32(bytes, at + 4);
        if (kind > 1 || at + 8 + length > bytes.size()) return 1;
        std::printf("%s %s\n", kind == 0 ? "file" : "folder", bytes.substr(at + 8, length).c_str());
        at += 8 + length;
    }
    return at == bytes.size() ? 0 : 1;
}

BOOL CALLBACK FindBackground(HWND window, LPARAM param) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() || ClassOf(window) != "Title") return TRUE;
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
}

// Posted, not sent: the setup hears them at its next drain, as it hears the keyboard.
int CloseBackground() {
    HWND background = nullptr;
    EnumWindows(FindBackground, reinterpret_cast<LPARAM>(&background));
    if (background == nullptr) return 1;
    PostMessageA(background, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageA(background, WM_CLOSE, 0, 0);
    std::printf("posted to %p\n", static_cast<void*>(background));
    return 0;
}

// RegSaveKey asks for the backup privilege, which the process holds without having it enabled.
bool EnableBackupPrivilege() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) return false;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool enabled =
        LookupPrivilegeValueA(nullptr, "SeBackupPrivilege", &privileges.Privileges[0].Luid) &&
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
        GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return enabled;
}

bool SaveKey(const char* root, const char* key, const char* file) {
    HKEY base = std::strcmp(root, "HKLM") == 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(base, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    DeleteFileA(file);  // RegSaveKey writes no file that exists
    LONG saved = RegSaveKeyA(opened, file, nullptr);
    RegCloseKey(opened);
    return saved == ERROR_SUCCESS;
}

// The server writes the key from the registry it holds, which it writes into the prefix's
// files only when it ends or some time after a change.
int SaveRegistry(int argc, char** argv) {
    if (!EnableBackupPrivilege()) {
        std::fprintf(stderr, "cannot enable the backup privilege\n");
        return 2;
    }
    for (int i = 2; i + 2 < argc; i += 3) {
        if (!SaveKey(argv[i], argv[i + 1], argv[i + 2])) {
            std::fprintf(stderr, "cannot save %s\\%s into %s\n", argv[i], argv[i + 1], argv[i + 2]);
            return 1;
        }
    }
    return 0;
}

}  // namespace

int RunAndReport(int argc, char** argv) {
    std::string line = std::string("\"") + argv[2] + "\"";
    for (int i = 3; i < argc; ++i)
        line += std::string(" ") + argv[i];
    std::vector<char> text(line.begin(), line.end());
    text.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, text.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start %s\n", line.c_str());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("exit %lu\n", static_cast<unsigned long>(code));
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "run") == 0) return RunAndReport(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "windows") == 0) return ListWindows();
    if (argc == 3 && std::strcmp(argv[1], "shortcut") == 0) return PrintShortcut(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "log") == 0) return PrintLog(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "close-background") == 0) return CloseBackground();
    if (argc >= 5 && (argc - 2) % 3 == 0 && std::strcmp(argv[1], "save-registry") == 0)
        return SaveRegistry(argc, argv);
    std::fprintf(stderr,
                 "usage: e2e_probe windows | shortcut LINK | log FILE | close-background"
                 " | run PROGRAM ARGS... | save-registry HKLM|HKCU KEY FILE...\n");
    return 2;
}
