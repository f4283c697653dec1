#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include "platform/shell.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_objects.h"

namespace vl::os {
namespace {

class Win32Shell final : public Shell {
  public:
    long comInitialize() override { return CoInitialize(nullptr); }
    void comUninitialize() override { CoUninitialize(); }

    int programsFolder(WindowHandle owner, char* out) override {
        IMalloc* allocator = nullptr;
        if (FAILED(SHGetMalloc(&allocator))) return 0;
        int result = 0;
        LPITEMIDLIST items = nullptr;
        if (SUCCEEDED(SHGetSpecialFolderLocation(ToHwnd(owner), CSIDL_PROGRAMS, &items))) {
            result = SHGetPathFromIDListA(items, out);
            allocator->Free(items);
        }
        allocator->Release();
        return result;
    }

    bool createShortcut(const char* linkPath, const char* targetPath) override {
        IShellLinkA* link = nullptr;
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    reinterpret_cast<void**>(&link))))
            return false;
        link->SetPath(targetPath);
        IPersistFile* file = nullptr;
        if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            link->Release();
            return false;
        }
        WCHAR wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, linkPath, -1, wide, MAX_PATH);
        const bool saved = SUCCEEDED(file->Save(wide, TRUE));
        file->Release();
        link->Release();
        return saved;
    }

    BrowseOutcome browseForFolder(WindowHandle owner, const char* title, char* displayName,
                                  char* path) override {
        IMalloc* allocator = nullptr;
        if (FAILED(SHGetMalloc(&allocator))) return BrowseOutcome::NoAllocator;
        BROWSEINFOA info = {};
        info.hwndOwner = ToHwnd(owner);
        info.pidlRoot = nullptr;
        info.pszDisplayName = displayName;
        info.lpszTitle = title;
        info.ulFlags = BIF_RETURNONLYFSDIRS;
        LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
        BrowseOutcome outcome = BrowseOutcome::Cancelled;
        if (chosen != nullptr) {
            outcome =
                SHGetPathFromIDListA(chosen, path) ? BrowseOutcome::Path : BrowseOutcome::NoPath;
            allocator->Free(chosen);
        }
        allocator->Release();
        return outcome;
    }
};

}  // namespace

Shell* Win32ShellObject() {
    static Win32Shell* const object = new Win32Shell;
    return object;
}

}  // namespace vl::os
