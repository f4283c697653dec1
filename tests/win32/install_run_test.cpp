// The whole installation under Wine: every component of the test product into
// C:\Program Files\Velmora behind the real Installing dialog, with shortcuts, registration and
// the pipe driver, then everything it made taken away again.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include "support/expected_keys.h"
#include "system/installation_run.h"
#include "ui/installing_dialog.h"
#include "win32/install_test_support.h"

namespace vl::testing {
namespace {

// Installs the whole product behind a real dialog and checks the files, log, shortcuts and
// registry against the test manifest. The fixture removes what an installation leaves both before
// and after the test, so a run that broke off does not disturb the next. The test picks the driver
// package, sets the content size and creates the dialog before it starts the run. It then walks
// components and packages in order, checking the disk and building the expected log rows on the
// way.
constexpr const char* kTarget = "C:\\Program Files\\Velmora";

std::string ProgramsFolder() {
    char programs[MAX_PATH] = "";
    SHGetSpecialFolderPathA(nullptr, programs, CSIDL_PROGRAMS, FALSE);
    return programs;
}

std::string SystemFolder() {
    char folder[MAX_PATH] = "";
    GetSystemDirectoryA(folder, MAX_PATH);
    return folder;
}

class RunWin32Test : public InstallWin32Test {
  protected:
    RunWin32Test() {
        removeEverything();
        os::shell().comInitialize();
        // Registers the progress bar's window class; a dialog template that uses it could not be
        // created otherwise.
        InitCommonControls();
    }
    ~RunWin32Test() override {
        removeEverything();
        os::shell().comUninitialize();
    }

    // What an installation makes outside the prefix's state before the test.
    static void removeEverything() {
        RemoveTree(kTarget);
        RemoveTree(ProgramsFolder() + "\\Velmora");
        // Results are ignored, since a key may be absent under either root. RegDeleteKeyA refuses
        // a key that still has subkeys, so a nested key has to go before the one that holds it.
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            RegDeleteKeyA(root, kUninstall);
            RegDeleteKeyA(root, kAppPath);
            RegDeleteKeyA(root, kProduct);
            RegDeleteKeyA(root, "SOFTWARE\\Kestrin");
        }
        const std::string driver = SystemFolder() + "\\vemopipe.dll";
        DeleteFileA(driver.c_str());
        DeleteValue(HKEY_LOCAL_MACHINE, kShared, driver.c_str());
        DeleteValue(HKEY_LOCAL_MACHINE, kDescriptions, "vemopipe.dll");
        // The first slot has no number: j = 0 gives "midi", j = 3 gives "midi3". A slot is cleared
        // only if it names this driver, which leaves other MIDI drivers registered.
        for (int j = 0; j < 100; ++j) {
            const std::string slot = j == 0 ? "midi" : "midi" + std::to_string(j);
            const StoredValue v = ReadValue(HKEY_LOCAL_MACHINE, kDrivers32, slot.c_str());
            if (v.found && Lower(v.data.c_str()) == "vemopipe.dll")
                DeleteValue(HKEY_LOCAL_MACHINE, kDrivers32, slot.c_str());
        }
    }
};

TEST_F(RunWin32Test, TheWholeProductInstallsIntoProgramFilesWithItsLog) {
    ASSERT_TRUE(ExpectNtFamily) << "this program runs in the NT family only";
    UseNtPipePackage();
    // The total leaves out the 9x driver, as this run installs the NT one. It is set before the
    // run, and the bar is expected to stand at 100 afterwards.
    int content = 0;
    for (const ManifestFile& f : kManifestFiles)
        if (f.package != kPipeDriver9xPackage)
            content += static_cast<int>(SourceBytes(f.source).size());
    State().selectedContentBytes = content;
    // A modeless dialog: the call returns at once, so the run can go on in this same thread and
    // report to it.
    const os::WindowHandle dialog =
        os::windows().createDialog(State().instance, "INSTALLING", nullptr, InstallingProc);
    ASSERT_NE(dialog, nullptr);
    State().progressDialog = dialog;

    EXPECT_EQ(RunInstallation(), kRunDone);
    // The streamed text is evaluated only when the check fails, and then at least one box exists.
    EXPECT_TRUE(windows.boxes.empty()) << windows.boxes[0].text;
    HWND window = static_cast<HWND>(dialog);
    EXPECT_EQ(SendDlgItemMessageA(window, kProgressBar, PBM_GETPOS, 0, 0), 100);
    // Starts as "?" so that a call that wrote nothing could not pass for the empty text expected.
    char text[MAX_PATH] = "?";
    GetDlgItemTextA(window, kCopyingText, text, MAX_PATH);
    EXPECT_STREQ(text, "");
    os::windows().destroyWindow(dialog);
    State().progressDialog = nullptr;

    // Every file with its bytes and times; the driver's copy has moved into the system folder.
    const std::string target = kTarget;
    // Kind 0 is a file and 1 a folder. The log's own file is expected as the first row.
    std::vector<LogRow> expected = {{0, target + "\\_vlunins.dat"}};
    // Adds a row unless the same kind and path, compared without case, is there already. A folder
    // that two packages list is thus expected once, at its first place, which matters because the
    // final comparison is by order.
    auto add = [&](std::int32_t kind, const std::string& path) {
        for (const LogRow& row : expected)
            if (row.kind == kind && Lower(row.path) == Lower(path)) return;
        expected.push_back({kind, path});
    };
    for (int k = 0; k < kComponentCount; ++k) {
        // The list of packages ends at the first negative id.
        for (const PackageId* id = PackagesOf(k); *id >= 0; ++id) {
            for (const ManifestFolder* f : FoldersOf(*id)) {
                EXPECT_TRUE(IsFolder(target + "\\" + f->name)) << f->name;
                add(1, target + "\\" + f->name);
            }
            for (const ManifestFile* f : FilesOf(*id)) {
                SCOPED_TRACE(f->name);
                // The uninstall program's files get no row. The driver does get one, under the
                // target folder, even though its bytes are looked for in the system folder.
                if (*id != kUninstallProgramPackage) add(0, target + "\\" + f->name);
                if (*id == kPipeDriverNtPackage) {
                    EXPECT_EQ(ReadBytes(SystemFolder() + "\\vemopipe.dll"), SourceBytes(f->source));
                    continue;
                }
                const std::string path = target + "\\" + f->name;
                EXPECT_TRUE(ReadBytes(path) == SourceBytes(f->source));
                const std::optional<StoredTimes> times = TimesOf(path);
                ASSERT_TRUE(times.has_value());
                EXPECT_EQ(times->creation, f->time);
                EXPECT_EQ(times->lastWrite, f->time);
            }
        }
    }
    // ReadLogFile gives nullopt for a damaged log, which equals no list of rows, so that fails
    // here too.
    EXPECT_EQ(ReadLogFile(target + "\\_vlunins.dat"), expected);

    for (const char* link : {"Velmora.lnk", "Velmora Help.lnk", "Velmora Home Page.lnk",
                             "Velmora License.lnk", "Uninstall Velmora.lnk"})
        EXPECT_NE(GetFileAttributesA((ProgramsFolder() + "\\Velmora\\" + link).c_str()),
                  INVALID_FILE_ATTRIBUTES)
            << link;
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kProduct, "InstallDir"), target);
    EXPECT_EQ(State().selected[kAlwaysInstalledComponent], 1);
}

}  // namespace
}  // namespace vl::testing
