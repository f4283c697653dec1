/*
 * Wraps the shell's COM services: the Programs folder, shortcuts and the folder chooser.
 * comInitialize has to succeed on the calling thread before createShortcut can create its object,
 * and is paired with comUninitialize. Interfaces and item lists are held by scoped owners, so the
 * early returns release them too.
 */
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include "platform/shell.h"
#include "platform/win32/win32_com_ref.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_objects.h"

namespace vl::os {
namespace {

// An item list that the shell allocated, given back to the shell's allocator when it goes.
class ShellItems {
  public:
    explicit ShellItems(IMalloc* allocator) : allocator_(allocator) {}
    ~ShellItems() {
        if (items_ != nullptr) allocator_->Free(items_);
    }
    ShellItems(const ShellItems&) = delete;
    ShellItems& operator=(const ShellItems&) = delete;

    LPITEMIDLIST get() const { return items_; }
    // Overwrites the pointer without freeing an earlier list, so each object receives a list only
    // once.
    LPITEMIDLIST* receive() { return &items_; }
    void take(LPITEMIDLIST items) { *receive() = items; }

  private:
    IMalloc* allocator_;
    LPITEMIDLIST items_ = nullptr;
};

class Win32Shell final : public Shell {
  public:
    long comInitialize() override { return CoInitialize(nullptr); }
    void comUninitialize() override { CoUninitialize(); }

    int programsFolder(WindowHandle owner, char* out) override {
        ComRef<IMalloc> allocator;
        if (FAILED(SHGetMalloc(allocator.receive()))) return 0;
        // Declared after the allocator and so destroyed before it, which the destructor relies on
        // to free the list.
        ShellItems items(allocator.get());
        if (FAILED(SHGetSpecialFolderLocation(ToHwnd(owner), CSIDL_PROGRAMS, items.receive())))
            return 0;
        // Nonzero on success. The function is given no size, so out needs room for MAX_PATH
        // characters.
        return SHGetPathFromIDListA(items.get(), out);
    }

    bool createShortcut(const char* linkPath, const char* targetPath) override {
        ComRef<IShellLinkA> link;
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    link.receiveUntyped())))
            return false;
        link->SetPath(targetPath);
        // The link object only holds the target in memory; its IPersistFile side writes the .lnk
        // file.
        ComRef<IPersistFile> file;
        if (FAILED(link->QueryInterface(IID_IPersistFile, file.receiveUntyped()))) return false;
        WCHAR wide[MAX_PATH];
        // Save takes a wide name. The length -1 converts up to and including the terminator.
        MultiByteToWideChar(CP_ACP, 0, linkPath, -1, wide, MAX_PATH);
        return SUCCEEDED(file->Save(wide, TRUE));
    }

    BrowseOutcome browseForFolder(WindowHandle owner, const char* title, char* displayName,
                                  char* path) override {
        ComRef<IMalloc> allocator;
        if (FAILED(SHGetMalloc(allocator.receive()))) return BrowseOutcome::NoAllocator;
        BROWSEINFOA info = {};
        info.hwndOwner = ToHwnd(owner);
        info.pidlRoot = nullptr;
        info.pszDisplayName = displayName;
        info.lpszTitle = title;
        info.ulFlags = BIF_RETURNONLYFSDIRS;
        ShellItems chosen(allocator.get());
        // Blocks until the user closes the chooser. Null means that no folder was chosen;
        // otherwise the list is now ours to free.
        chosen.take(SHBrowseForFolderA(&info));
        if (chosen.get() == nullptr) return BrowseOutcome::Cancelled;
        return SHGetPathFromIDListA(chosen.get(), path) ? BrowseOutcome::Path
                                                        : BrowseOutcome::NoPath;
    }
};

}  // namespace

Shell* Win32ShellObject() {
    static Win32Shell* const object = new Win32Shell;
    return object;
}

}  // namespace vl::os
