// An installation laid down on the fake platform as the setup leaves it, and the state of the
// machine to compare before and after the uninstaller.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalogue/setup_state.h"
#include "install/uninstall_log.h"
#include "runtime/paths.h"
#include "support/fake_test.h"
#include "system/pipe_driver.h"
#include "system/registration.h"
#include "system/shortcuts.h"
#include "uninstall/self_removal.h"
#include "uninstall/uninstall_run.h"

namespace vl::testing {

constexpr const char* kInstallFolder = "C:\\Program Files\\Velmora";

inline std::string DriverFileBytes() {
    return std::string("MZ\x90\0", 4) + std::string("Velmora MIDI pipe driver\0", 25) +
           std::string(100, '\xCC');
}

// Everything of the machine that the setup touches, as text.
struct Machine {
    std::vector<std::string> files;
    std::vector<std::string> registry;
    std::map<std::string, std::vector<std::string>> profiles;
    // The NT family's operations for the next start, as "source -> target".
    std::vector<std::string> pending;
    bool operator==(const Machine& o) const {
        return files == o.files && registry == o.registry && profiles == o.profiles &&
               pending == o.pending;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Machine& m) {
    for (const auto& f : m.files)
        out << "\n  file " << f;
    for (const auto& r : m.registry)
        out << "\n  reg  " << r;
    for (const auto& [section, lines] : m.profiles)
        for (const auto& line : lines)
            out << "\n  ini  " << section << ": " << line;
    for (const auto& p : m.pending)
        out << "\n  next start " << p;
    return out;
}

class UninstallTest : public FakeTest {
  protected:
    UninstallTest() {
        // What every system has before the setup comes: the lists the setup adds to, except
        // the ones that Wine's fresh prefix lacks as well.
        fake.registry.setString(hklm,
                                "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other",
                                "DisplayName", "Other");
        fake.registry.setString(hklm,
                                "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\x.exe",
                                "", "C:\\x.exe");
        fake.registry.setString(hklm, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32",
                                "wave", "wdmaud.drv");
        fake.registry.setString(hkcu, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer",
                                "Shell", "x");
        fake.profiles.setLines("system.ini", "boot", {"shell=Explorer.exe"});
        fake.files.makeFolder(fake.files.tempFolder);
        fake.files.makeFolder("C:\\Program Files");
        fake.process.programPath = program();
    }

    void use9x() {
        fake.process.set9xFamily();
        fake.files.systemFolder = "C:\\WINDOWS\\SYSTEM";
        fake.files.makeFolder(fake.files.systemFolder);
    }
    bool nt() const { return fake.process.version.platformId == os::kPlatformWin32Nt; }

    std::string program() const { return folder_ + "\\_vlunins.exe"; }
    std::string logFile() const { return folder_ + "\\_vlunins.dat"; }
    std::string at(const std::string& relative) const { return folder_ + "\\" + relative; }

    // The setup's run in short: the target folder, the earlier log (noted for the driver's
    // count), some of the folders and files of the real packages (every one logged, except the
    // uninstaller itself), the log saved, then
    // registration, shortcuts and, when chosen, the driver.
    void install(const std::string& folder = kInstallFolder, bool driver = true) {
        folder_ = folder;
        fake.process.programPath = program();
        SetupState& state = State();
        CopyPath(state.targetFolder, folder.c_str());
        for (int k = 0; k < kComponentCount; ++k)
            state.selected[k] = 1;
        ASSERT_EQ(CreateDirectoryChain(folder.c_str()), 1);
        UninstallLog& log = TheUninstallLog();
        log.load(logFile().c_str());
        NoteEarlierLog(log);
        log.add(logFile().c_str(), UninstallLog::kFile);
        for (const char* f : {"Skins", "Skins\\Classic", "Work"}) {
            fake.files.makeFolder(at(f));
            log.add(at(f).c_str(), UninstallLog::kFolder);
        }
        const std::string source = nt() ? "_vemop32.dll" : "_vemop16.drv";
        std::vector<std::string> files = {"vl.exe",
                                          "vl.hlp",
                                          "Skins\\Classic\\skin.ini",
                                          "vl.cnt",
                                          "Velmora Home Page.url",
                                          "Velmora License.txt"};
        if (driver) files.push_back(source);
        for (const std::string& f : files) {
            fake.files.writeFile(at(f), f == source ? DriverFileBytes() : "payload " + f);
            log.add(at(f).c_str(), UninstallLog::kFile);
        }
        fake.files.writeFile(program(), "the uninstaller");
        ASSERT_EQ(log.save(logFile().c_str()), 1);
        log.clear();
        RegisterProduct();
        ASSERT_EQ(CreateStartMenuShortcuts(), 1);
        if (driver) {
            ASSERT_EQ(InstallPipeDriver(), 1);
        }
        state.rebootNeeded = 0;
    }

    // Runs the uninstaller with the answer to its question and to the restart offer, if any.
    int uninstall(int answer = 1, int restartAnswer = 2) {
        State() = SetupState{};
        PrepareUninstallerState();
        fake.windows.endCodes = {answer, restartAnswer};
        fake.process.started.clear();
        return RunUninstall();
    }

    // Runs the finisher that the last uninstallation started, as its copy would.
    void finish() {
        ASSERT_EQ(fake.process.started.size(), 1u);
        const std::string line = fake.process.started.back().commandLine;
        const std::size_t quote = line.find('"', 1);
        ASSERT_NE(quote, std::string::npos) << line;
        FinishRequest request;
        ASSERT_TRUE(ParseFinishRequest(line.c_str() + quote + 1, request)) << line;
        EXPECT_EQ(RunFinisher(request), 0);
    }

    // The next start of the system: what waits for it is deleted (the NT family's delayed
    // moves, the "NUL=" lines of wininit.ini on the other family) and the lists are emptied.
    void nextStart() {
        for (const auto& [from, to] : fake.files.pendingRenames) {
            if (!to.empty())
                fake.files.moveFile(from.c_str(), to.c_str(), 0);
            else if (!fake.files.deleteFile(from.c_str()))
                fake.files.removeFolder(from.c_str());
        }
        fake.files.pendingRenames.clear();
        for (const std::string& line : fake.profiles.lines("wininit.ini", "rename"))
            if (line.rfind("NUL=", 0) == 0) fake.files.deleteFile(line.c_str() + 4);
        fake.profiles.setLines("wininit.ini", "rename", {});
    }

    // The state of the machine now.
    Machine machine() const {
        Machine m;
        for (const std::string& entry : fake.files.tree("C:\\")) {
            const std::optional<std::string> bytes = fake.files.readFile("C:\\" + entry);
            m.files.push_back(entry + (bytes ? " = " + *bytes : ""));
        }
        dump(hkcu, "HKCU", "", m.registry);
        dump(hklm, "HKLM", "", m.registry);
        for (const char* file : {"system.ini", "wininit.ini"})
            for (const char* section : {"boot", "drivers", "rename"})
                m.profiles[std::string(file) + " " + section] = fake.profiles.lines(file, section);
        for (const auto& [from, to] : fake.files.pendingRenames)
            m.pending.push_back(from + " -> " + to);
        return m;
    }

    const os::RegKey hkcu = os::kHkeyCurrentUser;
    const os::RegKey hklm = os::kHkeyLocalMachine;

  private:
    void dump(os::RegKey root, const std::string& name, const std::string& path,
              std::vector<std::string>& out) const {
        out.push_back(name + "\\" + path);
        for (const auto& v : fake.registry.values(root, path))
            out.push_back(name + "\\" + path + " [" + v.name + "] " + std::to_string(v.type) + " " +
                          v.data);
        for (const std::string& sub : fake.registry.subkeys(root, path))
            dump(root, name, path.empty() ? sub : path + "\\" + sub, out);
    }

    std::string folder_ = kInstallFolder;
};

}  // namespace vl::testing
