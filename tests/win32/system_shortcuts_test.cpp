// Shortcuts through the real shell link object, resolved back through IShellLinkA.
#include <objbase.h>
#include <shlobj.h>

#include "system/shortcuts.h"
#include "win32/system_test_support.h"

namespace vl::testing {
namespace {

// Creates the Start menu shortcuts and reads each link file back through the shell to compare its
// target. Each row pairs a link's name with the file it must point to, and the fixture, the checks
// and the cleanup all walk this table. The fixture keeps COM initialised for the whole test, which
// both the creation and ResolveShortcut depend on.
const char* const kTargets[][2] = {
    {"Velmora.lnk", "vl.exe"},
    {"Velmora Help.lnk", "vl.hlp"},
    {"Velmora Home Page.lnk", "Velmora Home Page.url"},
    {"Velmora License.lnk", "Velmora License.txt"},
    {"Uninstall Velmora.lnk", "_vlunins.exe"},
};

// The target a shortcut file names, as the shell reads it back.
std::string ResolveShortcut(const std::string& link) {
    IShellLinkA* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shellLink))))
        return "<no link object>";
    // This text stays if the object has no IPersistFile or the file cannot be loaded, so a failed
    // comparison shows which step went wrong.
    std::string result = "<not loaded>";
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        WCHAR wide[MAX_PATH];
        // IPersistFile takes only wide paths. The length -1 converts the terminator as well.
        MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
        if (SUCCEEDED(file->Load(wide, STGM_READ))) {
            char target[MAX_PATH] = "";
            WIN32_FIND_DATAA found;
            result = SUCCEEDED(shellLink->GetPath(target, MAX_PATH, &found, SLGP_RAWPATH))
                         ? std::string(target)
                         : "<no path>";
        }
        file->Release();
    }
    shellLink->Release();
    return result;
}

class ShortcutWin32Test : public SystemWin32Test {
  protected:
    ShortcutWin32Test() {
        // Comes before any use of the shell link object; the destructor undoes it last.
        os::shell().comInitialize();
        target_ = ScratchFolder("vlshortcuts");
        std::snprintf(State().targetFolder, sizeof State().targetFolder, "%s", target_.c_str());
        // Gives every link an existing file to point to.
        for (const auto& row : kTargets)
            WriteBytes(target_ + "\\" + row[1], "payload");
        char programs[MAX_PATH] = "";
        SHGetSpecialFolderPathA(nullptr, programs, CSIDL_PROGRAMS, FALSE);
        folder_ = std::string(programs) + "\\Velmora";
        removeLinks();
    }
    ~ShortcutWin32Test() override {
        removeLinks();
        for (const auto& row : kTargets)
            DeleteFileA((target_ + "\\" + row[1]).c_str());
        RemoveDirectoryA(target_.c_str());
        os::shell().comUninitialize();
    }
    void removeLinks() {
        for (const auto& row : kTargets)
            DeleteFileA((folder_ + "\\" + row[0]).c_str());
        // Succeeds only on an empty folder, so the links go first and anything else found there is
        // kept.
        RemoveDirectoryA(folder_.c_str());
    }

    std::string target_;
    std::string folder_;
};

TEST_F(ShortcutWin32Test, EachShortcutResolvesToItsTarget) {
    PathBuffer programs;
    ASSERT_NE(GetProgramsFolder(programs), 0);
    // Confirms that the code under test and the fixture mean the same folder; otherwise the
    // cleanup would miss the links.
    EXPECT_EQ(Lower(std::string(programs) + "\\Velmora"), Lower(folder_));

    ASSERT_EQ(CreateStartMenuShortcuts(), 1);
    for (const auto& row : kTargets) {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(ResolveShortcut(folder_ + "\\" + row[0]), target_ + "\\" + row[1]);
    }
    // A second run accepts the folder and replaces the files.
    EXPECT_EQ(CreateStartMenuShortcuts(), 1);
}

TEST_F(ShortcutWin32Test, WithoutTheProgramThreeShortcutsAreMade) {
    State().selected[kProgramComponent] = 0;
    ASSERT_EQ(CreateStartMenuShortcuts(), 1);
    for (const auto& row : kTargets) {
        // False for the first two rows and true for the other three. Absence is checked as well as
        // presence, which works because the constructor removed links from earlier runs.
        const bool expected = std::string(row[1]) != "vl.exe" && std::string(row[1]) != "vl.hlp";
        EXPECT_EQ(GetFileAttributesA((folder_ + "\\" + row[0]).c_str()) != INVALID_FILE_ATTRIBUTES,
                  expected)
            << row[0];
    }
}

}  // namespace
}  // namespace vl::testing
