/*
 * Gives the contract tests a real Win32 system to run against. Building the environment installs
 * the Win32 services and makes an empty scratch folder under the temp path; destroying it deletes
 * that folder with all it can delete inside. The pending renames are read straight from the
 * registry and turned into plain drive paths, so tests can compare them with the paths they passed
 * in.
 */
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "contract/contract_environment.h"
#include "platform/win32/win32_platform.h"
#include "win32/test_options.h"

namespace vl::testing {
namespace {

// Works depth first, because RemoveDirectoryA removes only an empty folder. A folder that does not
// exist is no error: the search fails and the final call does nothing. Failures are not reported,
// so a file still held open stays behind with its folders.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                // DeleteFileA refuses a file marked read-only, so the attribute goes first.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        // An open search handle keeps the folder in use, so it is closed before the folder is
        // removed.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

// A path of the pending list as a drive path in the ANSI code page.
std::string DrivePath(const wchar_t* text) {
    if (text[0] == L'!') ++text;  // the target replaces an existing file
    if (text[0] == L'\\' && text[1] == L'?' && text[2] == L'?' && text[3] == L'\\') text += 4;
    char out[MAX_PATH * 2] = {};
    WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out - 1, nullptr, nullptr);
    return out;
}

// The pairs of PendingFileRenameOperations, as the system keeps them.
std::vector<std::pair<std::string, std::string>> ReadPendingRenames() {
    std::vector<std::pair<std::string, std::string>> out;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return out;
    DWORD type = 0, size = 0;
    std::wstring text;
    if (RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, &type, nullptr, &size) ==
        ERROR_SUCCESS) {
        // The size is in bytes, and registry data may lack its closing zeros. Two extra zeros keep
        // the walk below inside the buffer: 40 bytes give 20 + 2 characters.
        text.assign(size / sizeof(wchar_t) + 2, L'\0');
        RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, &type,
                         reinterpret_cast<BYTE*>(&text[0]), &size);
    }
    RegCloseKey(key);
    for (std::size_t at = 0; at < text.size() && text[at] != L'\0';) {
        const std::wstring from = text.c_str() + at;
        at += from.size() + 1;
        // An empty second string means the file is to be deleted at restart. It still takes up its
        // one zero, so only an empty first string ends the list.
        const std::wstring to = at < text.size() ? text.c_str() + at : L"";
        at += to.size() + 1;
        out.emplace_back(DrivePath(from.c_str()), DrivePath(to.c_str()));
    }
    return out;
}

class Win32ContractEnvironment final : public ContractEnvironment {
  public:
    Win32ContractEnvironment() {
        os::Install(os::Win32Services());
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // Counts the environments of this process, so that two of them never share a folder name.
        static int serial = 0;
        folder_ = std::string(temp) + "vlcontract" + std::to_string(GetCurrentProcessId()) + "_" +
                  std::to_string(++serial);
        // Process ids are reused, so a run that was cut short may have left a folder of this name.
        RemoveTree(folder_);
        CreateDirectoryA(folder_.c_str(), nullptr);
    }
    ~Win32ContractEnvironment() override { RemoveTree(folder_); }

    std::string scratchFolder() const override { return folder_; }
    bool isNtFamily() const override { return ExpectNtFamily; }
    os::ModuleHandle instance() const override { return GetModuleHandleA(nullptr); }
    void postCommand(os::WindowHandle dialog, int id) override {
        PostMessageA(static_cast<HWND>(dialog), WM_COMMAND, static_cast<WPARAM>(id), 0);
    }

    // The system's code page is not changed here; the answer is only whether it is Japanese
    // already.
    bool useJapaneseCodePage() override { return GetACP() == 932; }
    std::vector<std::pair<std::string, std::string>> pendingRenames() const override {
        return ReadPendingRenames();
    }

  private:
    std::string folder_;
};

}  // namespace

std::unique_ptr<ContractEnvironment> MakeContractEnvironment() {
    return std::make_unique<Win32ContractEnvironment>();
}

}  // namespace vl::testing
