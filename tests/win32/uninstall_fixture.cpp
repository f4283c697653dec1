// Lays down an installation of Velmora in the prefix as the setup leaves it, with the setup's
// own code for the log, the registration, the shortcuts and the driver, so that the real
// "_vlunins.exe" can be run against it:
//
//   uninstall_fixture.exe install FOLDER [--no-driver] [--log-file PATH]... [--log-folder PATH]...
//       some of the product's folders and files (by their real names), each logged as the
//       installation run logs them, then the extra entries given (a tampered log), the log saved as
//       "_vlunins.dat", RegisterProduct, CreateStartMenuShortcuts and, unless --no-driver,
//       InstallPipeDriver;
//   uninstall_fixture.exe short PATH
//       prints the 8.3 form of PATH (GetShortPathNameA);
//   uninstall_fixture.exe hold PATH READY_FILE RELEASE_FILE [exclusive]
//       keeps PATH open as a loaded driver is, readable but neither writable nor deletable,
//       from READY_FILE until RELEASE_FILE exists; "exclusive" shares it with nobody, so that
//       it cannot even be read.
//
// "_vlunins.exe" itself is the caller's to copy into the folder. The exit code is 0 on success;
// what failed is written to the standard error.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/setup_state.h"
#include "install/uninstall_log.h"
#include "platform/win32/win32_platform.h"
#include "runtime/paths.h"
#include "runtime/windows_version.h"
#include "system/pipe_driver.h"
#include "system/registration.h"
#include "system/shortcuts.h"

namespace {

using vl::UninstallLog;

int Fail(const std::string& what) {
    std::fprintf(stderr, "uninstall_fixture: %s\n", what.c_str());
    return 1;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    auto out = vl::os::files().openStream(path.c_str(), "wb");
    return out && out->write(bytes.data(), bytes.size()) == bytes.size() && out->close();
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int Install(const std::string& folder, const std::vector<std::string>& args) {
    bool driver = true;
    std::vector<std::pair<std::int32_t, std::string>> extra;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--no-driver") {
            driver = false;
        } else if ((args[i] == "--log-file" || args[i] == "--log-folder") && i + 1 < args.size()) {
            extra.emplace_back(
                args[i] == "--log-file" ? UninstallLog::kFile : UninstallLog::kFolder, args[i + 1]);
            ++i;
        } else {
            return Fail("unknown argument " + args[i]);
        }
    }

    vl::SetupState& state = vl::State();
    vl::CopyPath(state.targetFolder, folder.c_str());
    for (int k = 0; k < vl::kComponentCount; ++k)
        state.selected[k] = 1;
    state.selected[3] = driver ? 1 : 0;
    if (!vl::CreateDirectoryChain(folder.c_str())) return Fail("cannot create " + folder);

    // As the installation run: the earlier log, the log file itself, then each package's
    // folders before its files.
    const std::string logFile = folder + "\\_vlunins.dat";
    UninstallLog& log = vl::TheUninstallLog();
    log.load(logFile.c_str());
    vl::NoteEarlierLog(log);
    log.add(logFile.c_str(), UninstallLog::kFile);
    for (const char* sub :
         {"Skins", "Skins\\Classic", "Standard", "Standard\\Oscillators", "Work"}) {
        const std::string path = folder + "\\" + sub;
        if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return Fail("cannot create " + path);
        log.add(path.c_str(), UninstallLog::kFolder);
    }
    const std::string source = vl::IsWindowsNT() ? "_vemop32.dll" : "_vemop16.drv";
    std::vector<std::string> files = {"vl.exe",
                                      "vl.hlp",
                                      "Skins\\Classic\\skin.ini",
                                      "Standard\\Oscillators\\Saw.vmd",
                                      "Standard\\Oscillators\\Sine Bank.vmd",
                                      "vl.cnt",
                                      "Velmora Home Page.url",
                                      "Velmora License.txt"};
    if (driver) files.push_back(source);
    for (const std::string& name : files) {
        const std::string path = folder + "\\" + name;
        const std::string bytes = name == source ? std::string("MZ\x90\0", 4) +
                                                       std::string("Velmora MIDI pipe driver\0", 25)
                                                 : "Velmora 2.21 " + name + "\r\n";
        if (!WriteFile(path, bytes)) return Fail("cannot write " + path);
        log.add(path.c_str(), UninstallLog::kFile);
    }
    for (const auto& [kind, path] : extra)
        log.add(path.c_str(), kind);
    if (!log.save(logFile.c_str())) return Fail("cannot save " + logFile);
    log.clear();

    vl::RegisterProduct();
    vl::os::shell().comInitialize();
    const int shortcuts = vl::CreateStartMenuShortcuts();
    vl::os::shell().comUninitialize();
    if (!shortcuts) return Fail("cannot create the shortcuts");
    if (driver && !vl::InstallPipeDriver()) return Fail("cannot install the driver");
    // Complete, as the run is: the earlier shortcuts that a second installation kept aside go.
    log.commit();
    return 0;
}

int Hold(const std::string& path, const std::string& ready, const std::string& release,
         bool exclusive) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, exclusive ? 0 : FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail("cannot open " + path);
    CloseHandle(CreateFileA(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    for (int i = 0; i < 1200 && !Exists(release); ++i)
        Sleep(100);
    CloseHandle(file);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    vl::os::Install(vl::os::Win32Services());
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "install")
        return Install(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    if ((args.size() == 4 || (args.size() == 5 && args[4] == "exclusive")) && args[0] == "hold")
        return Hold(args[1], args[2], args[3], args.size() == 5);
    if (args.size() == 2 && args[0] == "short") {
        char out[MAX_PATH];
        const DWORD n = GetShortPathNameA(args[1].c_str(), out, sizeof out);
        if (n == 0 || n >= sizeof out) return Fail("no short path for " + args[1]);
        std::printf("%s\n", out);
        return 0;
    }
    return Fail(
        "usage: install FOLDER [options] | short PATH | "
        "hold PATH READY_FILE RELEASE_FILE [exclusive]");
}
