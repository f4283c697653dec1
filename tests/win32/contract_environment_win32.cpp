#include <windows.h>

#include <string>

#include "contract/contract_environment.h"
#include "platform/win32/win32_platform.h"
#include "win32/test_options.h"

namespace vl::testing {
namespace {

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
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

class Win32ContractEnvironment final : public ContractEnvironment {
  public:
    Win32ContractEnvironment() {
        os::Install(os::Win32Services());
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static int serial = 0;
        folder_ = std::string(temp) + "vlcontract" + std::to_string(GetCurrentProcessId()) + "_" +
                  std::to_string(++serial);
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

    bool useJapaneseCodePage() override { return GetACP() == 932; }

  private:
    std::string folder_;
};

}  // namespace

std::unique_ptr<ContractEnvironment> MakeContractEnvironment() {
    return std::make_unique<Win32ContractEnvironment>();
}

}  // namespace vl::testing
