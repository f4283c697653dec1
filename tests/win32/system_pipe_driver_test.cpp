// The pipe driver in the prefix's real system directory, registry and profile files, first
// installed and then installed again over the copy now in place.
#include "support/expected_keys.h"
#include "system/pipe_driver.h"
#include "win32/system_test_support.h"

namespace vl::testing {
namespace {

// Installs a fake pipe driver twice and schedules one replacement, then reads the outcome back
// from the system directory, the registry and the ini files. The fixture works out the names for
// the expected family, saves the pending renames in both of their forms, and clears the driver's
// traces before and after each test. The tests plant a source file in the scratch folder named by
// State().targetFolder and call the code under test. The helpers below supply the expected slot
// and the raw section text that the results are compared with.
std::string DriverBytes(const std::string& tag) {
    // The explicit lengths keep the embedded NULs, where a conversion from a plain literal would
    // stop. With the tag "first" the file has 4 + 5 + 25 + 200 = 234 bytes. The tag is the only
    // part that differs between two drivers, so a comparison tells which one is in place.
    return std::string("MZ\x90\0", 4) + tag + std::string("Velmora MIDI pipe driver\0", 25) +
           std::string(200, '\xCC');
}

std::string SystemFolder() {
    char folder[MAX_PATH];
    GetSystemDirectoryA(folder, MAX_PATH);
    return folder;
}

std::string WindowsFolder() {
    char folder[MAX_PATH];
    GetWindowsDirectoryA(folder, MAX_PATH);
    return folder;
}

std::string Section(const char* section, const char* file) {
    std::string buffer(32000, '\0');
    const DWORD n = GetPrivateProfileSectionA(section, buffer.data(), 32000, file);
    // Each line ends in its own NUL, and n leaves out the extra NUL that closes the list. A
    // section holding only a=b therefore gives the four bytes "a=b\0", and a missing section gives
    // an empty string.
    return buffer.substr(0, n);
}

// The first "midi" slot that is free or already names the driver, as the registry stands.
std::string FirstUsableSlot(const std::string& driver) {
    for (int j = 0; j < 100; ++j) {
        const std::string slot = j == 0 ? "midi" : "midi" + std::to_string(j);
        const StoredValue v = ReadValue(HKEY_LOCAL_MACHINE, kDrivers32, slot.c_str());
        if (!v.found) return slot;
        // The stored data normally includes its terminator; c_str() drops it, so that it compares
        // equal to the plain name.
        if (v.type == REG_SZ && Lower(v.data.c_str()) == Lower(driver)) return slot;
    }
    // All of midi, midi1 to midi99 belong to others. Looking up this text as a value name later
    // finds nothing, so the comparison fails visibly.
    return "<none>";
}

class PipeDriverWin32Test : public SystemWin32Test {
  protected:
    PipeDriverWin32Test() {
        nt_ = ExpectNtFamily;
        system_ = SystemFolder();
        preferred_ = nt_ ? "vemopipe.dll" : "vemopipe.drv";
        alternative_ = nt_ ? "vemopi00.dll" : "vemopi00.drv";
        target_ = ScratchFolder("vlpipe");
        std::snprintf(State().targetFolder, sizeof State().targetFolder, "%s", target_.c_str());
        // Both lists must be read before a test adds to them, because the destructor puts back
        // exactly what is saved here.
        pending_ = ReadValue(HKEY_LOCAL_MACHINE, kSessionManager, kPending);
        rename_ = Section("rename", "wininit.ini");
        // Needs system_ and both driver names, so it comes after they are set. It makes the next
        // installation a first one even if an earlier run was cut short.
        removeDriver();
    }
    ~PipeDriverWin32Test() override {
        removeDriver();
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_ALL_ACCESS, &key) == 0) {
            // The type and bytes go back unchanged. If there was no value before, it is deleted,
            // so that no replacement queued by a test is carried out at the next start.
            if (pending_.found)
                RegSetValueExA(key, kPending, 0, pending_.type,
                               reinterpret_cast<const BYTE*>(pending_.data.data()),
                               static_cast<DWORD>(pending_.data.size()));
            else
                RegDeleteValueA(key, kPending);
            RegCloseKey(key);
        }
        // The section is written up to an empty line, that is, a double NUL. Since rename_ ends
        // with the NUL of its last line, one more closes the list: "a=b\0" becomes "a=b\0\0".
        std::string restored = rename_ + '\0';
        // A null key name deletes the whole section, which leaves none where none was found.
        if (rename_.empty())
            WritePrivateProfileStringA("rename", nullptr, nullptr, "wininit.ini");
        else
            WritePrivateProfileSectionA("rename", restored.c_str(), "wininit.ini");
        // A successful installation has already taken the source away, and this delete then just
        // fails. After a failed one it empties the folder, which RemoveDirectoryA requires.
        DeleteFileA(source().c_str());
        RemoveDirectoryA(target_.c_str());
    }

    void removeDriver() {
        for (const std::string& name : {preferred_, alternative_}) {
            const std::string path = system_ + "\\" + name;
            DeleteFileA(path.c_str());
            DeleteValue(HKEY_LOCAL_MACHINE, kShared, path.c_str());
            DeleteValue(HKEY_LOCAL_MACHINE, kDescriptions, name.c_str());
            // Every slot is tried, without stopping at a free one, because the driver may be named
            // behind a gap or more than once.
            for (int j = 0; j < 100; ++j) {
                const std::string slot = j == 0 ? "midi" : "midi" + std::to_string(j);
                const StoredValue v = ReadValue(HKEY_LOCAL_MACHINE, kDrivers32, slot.c_str());
                if (v.found && Lower(v.data.c_str()) == name) {
                    DeleteValue(HKEY_LOCAL_MACHINE, kDrivers32, slot.c_str());
                }
            }
        }
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kProduct);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrin");
        // A null value removes only this entry and leaves the other lines of [drivers] alone.
        WritePrivateProfileStringA("drivers", "MIDIVelmora", nullptr, "system.ini");
    }
    std::string source() const { return target_ + (nt_ ? "\\_vemop32.dll" : "\\_vemop16.drv"); }
    std::string systemIni() const { return ReadBytes(WindowsFolder() + "\\system.ini"); }

    bool nt_ = true;
    std::string system_, preferred_, alternative_, target_;
    StoredValue pending_;
    std::string rename_;
};

TEST_F(PipeDriverWin32Test, FirstInstallationAndReinstallationOverTheCopyInPlace) {
    // The constructor has removed the driver from all slots, so this is a free one, and the
    // installation is expected to choose the same.
    const std::string slot = FirstUsableSlot(preferred_);
    const std::string driverPath = system_ + "\\" + preferred_;

    // First installation.
    WriteBytes(source(), DriverBytes("first"));
    ASSERT_EQ(InstallPipeDriver(), 1);
    EXPECT_EQ(ReadBytes(driverPath), DriverBytes("first"));
    // The source must be gone: the installation moves the file instead of leaving a copy behind.
    EXPECT_EQ(GetFileAttributesA(source().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kProduct, "VemoPipe"), preferred_);
    const StoredValue count = ReadValue(HKEY_LOCAL_MACHINE, kShared, driverPath.c_str());
    ASSERT_TRUE(count.found);
    EXPECT_EQ(count.type, static_cast<DWORD>(REG_DWORD));
    // The usage count 1 as a little-endian DWORD; the second installation makes it 2.
    EXPECT_EQ(count.data, std::string("\1\0\0\0", 4));
    if (nt_) {
        EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kDrivers32, slot.c_str()), preferred_);
        EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kDescriptions, preferred_.c_str()), "Velmora");
    } else {
        char entry[MAX_PATH] = "";
        GetPrivateProfileStringA("drivers", "MIDIVelmora", "", entry, MAX_PATH, "system.ini");
        EXPECT_STREQ(entry, "vemopipe.drv");
        // The raw file is searched too, which shows that the entry reached the disk in this
        // spelling.
        EXPECT_NE(systemIni().find("MIDIVelmora=vemopipe.drv"), std::string::npos) << systemIni();
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDescriptions, 0, KEY_READ, &key) == 0) {
            EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, kDescriptions, preferred_.c_str()).found);
            RegCloseKey(key);
        }
    }
    EXPECT_EQ(State().rebootNeeded, 1);

    // Again: the copy in place carries the marker, so the new one waits for the next start.
    State().rebootNeeded = 0;
    WriteBytes(source(), DriverBytes("second"));
    ASSERT_EQ(InstallPipeDriver(), 1);
    const std::string newPath = system_ + "\\" + alternative_;
    EXPECT_EQ(ReadBytes(newPath), DriverBytes("second"));
    EXPECT_EQ(ReadBytes(driverPath), DriverBytes("first"));
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kProduct, "VemoPipe"), preferred_);
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, kShared, driverPath.c_str()).data,
              std::string("\2\0\0\0", 4));
    // The count belongs to the final name. The alternative name lasts only until the restart, so
    // it gets no count of its own.
    EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, kShared, newPath.c_str()).found);
    EXPECT_EQ(State().rebootNeeded, 1);

    // Only the folder is shortened, since GetShortPathNameA needs an existing path. Both file
    // names already fit the 8.3 form and are appended as they are.
    char shortSystem[MAX_PATH];
    ASSERT_GT(GetShortPathNameA(system_.c_str(), shortSystem, MAX_PATH), 0u);
    const std::string shortNew = std::string(shortSystem) + "\\" + alternative_;
    const std::string shortOld = std::string(shortSystem) + "\\" + preferred_;
    if (nt_) {
        EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kDrivers32, slot.c_str()), preferred_);
        // The system's list: the source, then "!" for "replace", the destination.
        const StoredValue pending = ReadValue(HKEY_LOCAL_MACHINE, kSessionManager, kPending);
        ASSERT_TRUE(pending.found);
        EXPECT_EQ(pending.type, static_cast<DWORD>(REG_MULTI_SZ));
        const std::string entry = "\\??\\" + shortNew + '\0' + "!\\??\\" + shortOld + '\0';
        // A search instead of an equality, because the list may already hold entries from other
        // programs.
        EXPECT_NE(Lower(pending.data).find(Lower(entry)), std::string::npos);
    } else {
        // Here the destination comes first and the source second, the reverse of the registry
        // list.
        const std::string line = shortOld + "=" + shortNew;
        const std::string section = Section("rename", "wininit.ini");
        // Exact equality also proves that the lines present before are kept and that the new one
        // follows them.
        EXPECT_EQ(section, rename_ + line + '\0');
        const std::string file = ReadBytes(WindowsFolder() + "\\wininit.ini");
        EXPECT_NE(file.find("[rename]"), std::string::npos) << file;
        EXPECT_NE(file.find(line), std::string::npos) << file;
    }
}

// With a folder whose name is long, the replacement is written in short form.
TEST_F(PipeDriverWin32Test, TheReplacementUsesShortPaths) {
    const std::string folder = target_ + "\\Long Folder Name";
    CreateDirectoryA(folder.c_str(), nullptr);
    char shortFolder[MAX_PATH];
    ASSERT_GT(GetShortPathNameA(folder.c_str(), shortFolder, MAX_PATH), 0u);
    // If the volume made no short names, both forms would be equal and the checks below would
    // prove nothing.
    ASSERT_NE(Lower(shortFolder), Lower(folder));

    // Neither file exists, so the call has to succeed from the folder and the names alone.
    EXPECT_EQ(ScheduleReplaceAtRestart(folder.c_str(), "new.drv", folder.c_str(), "old.drv"), 1);
    EXPECT_EQ(State().rebootNeeded, 1);
    const std::string shortNew = std::string(shortFolder) + "\\new.drv";
    const std::string shortOld = std::string(shortFolder) + "\\old.drv";
    if (nt_) {
        const StoredValue pending = ReadValue(HKEY_LOCAL_MACHINE, kSessionManager, kPending);
        const std::string entry = "\\??\\" + shortNew + '\0' + "!\\??\\" + shortOld + '\0';
        EXPECT_NE(pending.data.find(entry), std::string::npos);
    } else {
        EXPECT_EQ(Section("rename", "wininit.ini"), rename_ + shortOld + "=" + shortNew + '\0');
    }
    // Must go before the destructor runs, which can remove target_ only when it is empty.
    RemoveDirectoryA(folder.c_str());
}

}  // namespace
}  // namespace vl::testing
