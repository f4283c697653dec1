// The shell: COM, the Programs folder, shortcut files and the folder browser.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace vl::os {

enum class BrowseOutcome {
    NoAllocator,  // the shell's allocator is unavailable
    Cancelled,    // no item chosen
    NoPath,       // an item without a file-system path; the display name is filled
    Path,         // the display name and the path are filled
};

class Shell {
  public:
    virtual ~Shell() = default;

    virtual long comInitialize() = 0;  // CoInitialize(null); negative on failure
    virtual void comUninitialize() = 0;

    // The current user's Start-menu Programs folder (SHGetSpecialFolderLocation with
    // CSIDL_PROGRAMS and SHGetPathFromIDListA) into a 260-byte buffer; nonzero on success.
    virtual int programsFolder(WindowHandle owner, char* out) = 0;

    // A shell link at linkPath whose target is targetPath (IShellLinkA::SetPath, then
    // IPersistFile::Save with the remember flag); false at the first failing step.
    virtual bool createShortcut(const char* linkPath, const char* targetPath) = 0;

    // The shell's folder browser (BIF_RETURNONLYFSDIRS), starting with the display name in the
    // buffer; both buffers hold 260 bytes.
    virtual BrowseOutcome browseForFolder(WindowHandle owner, const char* title, char* displayName,
                                          char* path) = 0;
};

}  // namespace vl::os
