// The pipe driver: probing, the earlier copy, the copy, the replacement at the next start, the
// driver configuration of both families, the shared count and the reboot flag.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "install/uninstall_log.h"
#include "support/expected_keys.h"
#include "support/fake_test.h"
#include "system/pipe_driver.h"

namespace vl::testing {
namespace {

constexpr os::RegKey kHklm = os::kHkeyLocalMachine;

// A driver file as the packages carry it: the marker once, NUL-terminated, among other bytes.
std::string DriverBytes(const std::string& tag) {
    // The explicit lengths keep the NUL bytes that a plain literal would lose. The marker is 24
    // characters, so 25 takes its terminator too. With the tag "new" the file is 4 + 3 + 25 + 300
    // = 332 bytes, and the tag is what tells an old copy from a new one when contents are
    // compared.
    return std::string("MZ\x90\0", 4) + tag + std::string("Velmora MIDI pipe driver\0", 25) +
           std::string(300, '\xCC');
}

// The helpers reach the machine through p, which starts at the fixture's own platform and is moved
// by runOn() to a platform of a single table case. After such a case p still names that case's
// platform, so the helpers may be used only while that platform lives.
class PipeDriverTest : public FakeTest {
  protected:
    PipeDriverTest() { useNt(); }

    // Table cases run each on a platform of their own.
    void runOn(os::fake::FakePlatform& platform, bool nt = true) {
        // p has to move first, because useNt() and use9x() write the driver's source file through
        // it. State() is shared by all cases, so it is emptied here; otherwise a reboot flag or
        // target folder of the case before would be read as a result of this one.
        p = &platform;
        State() = SetupState{};
        if (nt)
            useNt();
        else
            use9x();
    }
    void useNt() {
        p->process.setNtFamily();
        source = "C:\\Program Files\\Velmora\\_vemop32.dll";
        p->files.writeFile(source, DriverBytes("new"));
    }
    void use9x(const std::string& systemFolder = "C:\\WINDOWS\\SYSTEM") {
        p->process.set9xFamily();
        // The constructor has already placed the NT family's source file. It is deleted while
        // source still holds its name, so that only the 16-bit file is there to be installed.
        p->files.deleteFile(source.c_str());
        p->files.systemFolder = systemFolder;
        p->files.makeFolder(systemFolder);
        source = "C:\\Program Files\\Velmora\\_vemop16.drv";
        p->files.writeFile(source, DriverBytes("new"));
    }
    // The folder is read at each call, so the answer follows the family chosen last: call it after
    // runOn() or use9x(), not before.
    std::string system(const std::string& name) const {
        return p->files.systemFolder + "\\" + name;
    }
    // A missing value gives nullopt. A value of the wrong type, or without its terminating NUL,
    // gives a text that no expectation equals, so the failure message shows which of the two went
    // wrong. A good value comes back without its terminator.
    std::optional<std::string> text(const char* key, const std::string& name) {
        auto v = p->registry.value(kHklm, key, name);
        if (!v) return std::nullopt;
        if (v->type != os::kRegSz || v->data.empty() || v->data.back() != '\0')
            return "<not a terminated REG_SZ>";
        return v->data.substr(0, v->data.size() - 1);
    }
    // Anything but a four-byte REG_DWORD counts as no count, so a test that expects nullopt
    // accepts a missing value and a malformed one alike.
    std::optional<std::uint32_t> count(const std::string& path) {
        auto v = p->registry.value(kHklm, kShared, path);
        if (!v || v->type != os::kRegDword || v->data.size() != 4) return std::nullopt;
        std::uint32_t n;
        std::memcpy(&n, v->data.data(), 4);
        return n;
    }

    os::fake::FakePlatform* p = &fake;
    std::string source;
};

// With no earlier copy the driver goes straight to its final name and no rename is left pending,
// yet the reboot flag is set all the same. The source file is gone afterwards: the installation
// moves it in effect, by a copy and a delete.
TEST_F(PipeDriverTest, AFirstInstallationOnTheNtFamily) {
    EXPECT_EQ(InstallPipeDriver(), 1);
    EXPECT_EQ(fake.files.readFile(system("vemopipe.dll")), DriverBytes("new"));
    EXPECT_FALSE(fake.files.exists(source));
    EXPECT_EQ(text(kProduct, "VemoPipe"), "vemopipe.dll");
    EXPECT_EQ(text(kDrivers32, "midi"), "vemopipe.dll");
    EXPECT_EQ(text(kDescriptions, "vemopipe.dll"), "Velmora");
    EXPECT_EQ(count("C:\\WINDOWS\\system32\\vemopipe.dll"), 1u);
    EXPECT_EQ(State().rebootNeeded, 1);
    EXPECT_TRUE(fake.files.pendingRenames.empty());
    EXPECT_EQ(fake.registry.openKeyCount(), 0);
    EXPECT_TRUE(fake.profiles.lines("system.ini", "drivers").empty());
}

// The same steps as on the NT family, but the driver is entered in system.ini. The two NT registry
// keys must not even be created, while the product's value and the shared count are kept in the
// registry on both families.
TEST_F(PipeDriverTest, AFirstInstallationOnThe9xFamily) {
    use9x();
    EXPECT_EQ(InstallPipeDriver(), 1);
    EXPECT_EQ(fake.files.readFile("C:\\WINDOWS\\SYSTEM\\vemopipe.drv"), DriverBytes("new"));
    EXPECT_FALSE(fake.files.exists(source));
    EXPECT_EQ(text(kProduct, "VemoPipe"), "vemopipe.drv");
    EXPECT_EQ(fake.profiles.get("system.ini", "drivers", "MIDIVelmora"), "vemopipe.drv");
    EXPECT_FALSE(fake.registry.keyExists(kHklm, kDrivers32));
    EXPECT_FALSE(fake.registry.keyExists(kHklm, kDescriptions));
    EXPECT_EQ(count("C:\\WINDOWS\\SYSTEM\\vemopipe.drv"), 1u);
    EXPECT_EQ(State().rebootNeeded, 1);
    EXPECT_TRUE(fake.profiles.lines("wininit.ini", "rename").empty());
}

// The slots are tried in the order midi, midi1, midi2 and so on, and the search ends at the first
// that is absent or holds the driver's name as a REG_SZ. With midi taken and midi2 already naming
// the driver, the free midi1 is chosen and midi2 keeps its value, so the driver then stands in two
// slots.
TEST_F(PipeDriverTest, TheSlotIsTheFirstThatIsFreeOrAlreadyNamesTheDriver) {
    using Slots = std::vector<std::pair<std::string, std::string>>;  // REG_SZ values
    struct Case {
        const char* what;
        Slots slots;
        // Only the first slot of a case gets this type. An expandable string that names the driver
        // is not recognised as the driver's own slot, so the search goes on to midi1.
        std::uint32_t firstSlotType;  // of "midi", when it is set
        const char* chosen;
    } cases[] = {
        {"empty", {}, os::kRegSz, "midi"},
        {"midi taken", {{"midi", "wdmaud.drv"}}, os::kRegSz, "midi1"},
        {"reused in any case",
         {{"midi", "wdmaud.drv"}, {"midi1", "VemoPipe.DLL"}},
         os::kRegSz,
         "midi1"},
        {"a free slot before the driver's",
         {{"midi", "a.drv"}, {"midi2", "vemopipe.dll"}},
         os::kRegSz,
         "midi1"},
        {"expandable string", {{"midi", "vemopipe.dll"}}, os::kRegExpandSz, "midi1"},
        {"too long for the buffer", {{"midi", std::string(300, 'x')}}, os::kRegSz, "midi1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        os::fake::FakePlatform platform;
        runOn(platform);
        for (std::size_t i = 0; i < c.slots.size(); ++i)
            platform.registry.setString(kHklm, kDrivers32, c.slots[i].first, c.slots[i].second,
                                        i == 0 ? c.firstSlotType : os::kRegSz);
        EXPECT_EQ(InstallPipeDriver(), 1);
        auto v = platform.registry.value(kHklm, kDrivers32, c.chosen);
        ASSERT_TRUE(v);
        // Twelve characters and the terminator. In the case with "VemoPipe.DLL" this also shows
        // that a reused slot is written again in the driver's own spelling.
        EXPECT_EQ(v->data, std::string("vemopipe.dll\0", 13));
        // Every slot passed over must keep its data, the 300-character one included: a value that
        // cannot be read whole is taken, not free.
        for (const auto& slot : c.slots) {
            if (slot.first == c.chosen) continue;
            EXPECT_EQ(platform.registry.value(kHklm, kDrivers32, slot.first)->data,
                      slot.second + '\0');
        }
    }
}

// A slot counts as free only when the value is absent. One that holds a number belongs to somebody
// else and is passed over.
TEST_F(PipeDriverTest, ADwordSlotIsTaken) {
    fake.registry.setDword(kHklm, kDrivers32, "midi", 1);
    EXPECT_EQ(InstallPipeDriver(), 1);
    EXPECT_EQ(text(kDrivers32, "midi1"), "vemopipe.dll");
}

// The old file keeps its name until the restart, so the new one is placed under the next free
// name, vemopi00.dll. Registry and count use the final name, vemopipe.dll, because the temporary
// one is gone once the rename has run. The count goes from 1 to 2, as no earlier log was noted for
// this folder.
TEST_F(PipeDriverTest, ReinstallingOverAnEarlierCopyReplacesItAtTheNextStart) {
    fake.files.writeFile(system("vemopipe.dll"), DriverBytes("old"));
    fake.registry.setString(kHklm, kDrivers32, "midi", "wdmaud.drv");
    fake.registry.setString(kHklm, kDrivers32, "midi1", "VEMOPIPE.DLL");
    fake.registry.setDword(kHklm, kShared, "C:\\WINDOWS\\system32\\vemopipe.dll", 1);

    EXPECT_EQ(InstallPipeDriver(), 1);
    EXPECT_EQ(fake.files.readFile(system("vemopi00.dll")), DriverBytes("new"));
    EXPECT_EQ(fake.files.readFile(system("vemopipe.dll")), DriverBytes("old"));  // in use
    EXPECT_EQ(fake.files.pendingRenames,
              (std::vector<std::pair<std::string, std::string>>{
                  {"C:\\WINDOWS\\system32\\vemopi00.dll", "C:\\WINDOWS\\system32\\vemopipe.dll"}}));
    EXPECT_EQ(text(kProduct, "VemoPipe"), "vemopipe.dll");
    EXPECT_EQ(text(kDrivers32, "midi1"), "vemopipe.dll");
    EXPECT_EQ(text(kDrivers32, "midi2"), std::nullopt);
    EXPECT_EQ(text(kDescriptions, "vemopipe.dll"), "Velmora");
    EXPECT_EQ(count("C:\\WINDOWS\\system32\\vemopipe.dll"), 2u);
    EXPECT_EQ(count("C:\\WINDOWS\\system32\\vemopi00.dll"), std::nullopt);
    EXPECT_EQ(State().rebootNeeded, 1);
}

TEST_F(PipeDriverTest, On9xTheRenameLineUsesShortPathsAndTheCountTheLongOne) {
    use9x("C:\\Windows Folder\\SYSTEM");
    fake.files.writeFile(system("vemopipe.drv"), DriverBytes("old"));
    fake.profiles.setLines("wininit.ini", "rename", {"NUL=C:\\TEMP\\OLD.TMP"});
    EXPECT_EQ(InstallPipeDriver(), 1);
    // In the rename section the destination stands left of the equals sign and the source right of
    // it. The line that was there before has to survive, as it belongs to another program's
    // pending work.
    EXPECT_EQ(fake.profiles.lines("wininit.ini", "rename"),
              (std::vector<std::string>{
                  "NUL=C:\\TEMP\\OLD.TMP",
                  "C:\\WINDOW~1\\SYSTEM\\vemopipe.drv=C:\\WINDOW~1\\SYSTEM\\vemopi00.drv"}));
    EXPECT_EQ(fake.profiles.get("system.ini", "drivers", "MIDIVelmora"), "vemopipe.drv");
    EXPECT_EQ(count("C:\\Windows Folder\\SYSTEM\\vemopipe.drv"), 1u);
    EXPECT_TRUE(fake.files.pendingRenames.empty());
}

TEST_F(PipeDriverTest, WhichFileIsTheEarlierCopy) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> present;  // name, bytes
        // The name the new file is copied to: the first that no file in the system folder has,
        // whatever that file contains.
        const char* newCopy;
        const char* replaced;  // nullptr: nothing scheduled
        // The name the system will load after the restart: the replaced file's when a rename is
        // scheduled, otherwise that of the new copy. With a foreign vemopipe.dll and no earlier
        // copy, the driver stays vemopi00.dll for good.
        const char* driverName;
    } cases[] = {
        {"a foreign file",
         {{"vemopipe.dll", "MZ other driver"}},
         "vemopi00.dll",
         nullptr,
         "vemopi00.dll"},
        {"the marker in the second name",
         {{"vemopipe.dll", "MZ other driver"}, {"vemopi00.dll", DriverBytes("old")}},
         "vemopi01.dll",
         "vemopi00.dll",
         "vemopi00.dll"},
        {"two copies: only the first is replaced",
         {{"vemopipe.dll", DriverBytes("old")}, {"vemopi00.dll", DriverBytes("older")}},
         "vemopi01.dll",
         "vemopipe.dll",
         "vemopipe.dll"},
        // The marker right behind its own first character.
        {"VVelmora...",
         {{"vemopipe.dll", std::string("VVelmora MIDI pipe driver\0", 26)}},
         "vemopi00.dll",
         "vemopipe.dll",
         "vemopipe.dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        os::fake::FakePlatform platform;
        runOn(platform);
        for (const auto& file : c.present)
            platform.files.writeFile(system(file.first), file.second);
        EXPECT_EQ(InstallPipeDriver(), 1);
        EXPECT_EQ(platform.files.readFile(system(c.newCopy)), DriverBytes("new"));
        std::vector<std::pair<std::string, std::string>> expected;
        if (c.replaced != nullptr) expected.emplace_back(system(c.newCopy), system(c.replaced));
        EXPECT_EQ(platform.files.pendingRenames, expected);
        EXPECT_EQ(text(kProduct, "VemoPipe"), c.driverName);
        // The count belongs to the final name. In the second case that is vemopi00.dll, although
        // the new bytes still lie in vemopi01.dll.
        EXPECT_EQ(count(system(c.driverName)), 1u);
    }
}

// The marker needs no terminator behind it and is compared with case. The hard inputs are the
// partial matches: in "Velmora MIDI pipe Velmora..." 18 characters match before the second V
// breaks the run, and that same V must be taken as the start of a new match. After 4090 other
// bytes the marker fills offsets 4090 to 4113, on both sides of 4096.
TEST_F(PipeDriverTest, TheMarkerIsFoundWhereverItStands) {
    const std::string marker = "Velmora MIDI pipe driver";
    struct Case {
        const char* what;
        std::string bytes;
        bool found;
    } cases[] = {
        {"alone", marker, true},
        {"terminated, among other bytes", DriverBytes("x"), true},
        {"behind its first character", "VV" + marker, true},
        {"behind a longer partial match", "Velmora MIDI pipe " + marker, true},
        {"across a read boundary", std::string(4090, 'z') + marker, true},
        {"at the very end", std::string(9000, '\0') + marker, true},
        {"cut short", std::string(100, 'a') + marker.substr(0, 23), false},
        {"in another case", "velmora MIDI pipe driver", false},
        {"spread out", "Velmora MIDI pipe  driver", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.files.writeFile("C:\\probe.bin", c.bytes);
        EXPECT_EQ(ContainsMarker("C:\\probe.bin"), c.found);
    }
    // A file that cannot be opened simply has no marker. The stream count then covers all the
    // probes above, those that stop early at a match included.
    EXPECT_FALSE(ContainsMarker("C:\\missing.bin"));
    EXPECT_EQ(fake.files.openStreamCount(), 0);
}

// The names are vemopipe.dll and vemopi00.dll to vemopi99.dll, 1 + 100 = 101. The loop takes 00 to
// 98 and leaves one for the first run.
TEST_F(PipeDriverTest, OneHundredAndOneNamesAreProbed) {
    fake.files.writeFile(system("vemopipe.dll"), "taken");
    for (int i = 0; i < 99; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "vemopi%02d.dll", i);
        fake.files.writeFile(system(name), "taken");
    }
    EXPECT_EQ(InstallPipeDriver(), 1);  // the last name, "vemopi99.dll", is still free
    EXPECT_EQ(fake.files.readFile(system("vemopi99.dll")), DriverBytes("new"));

    // Taken too: nothing is copied or written.
    State() = SetupState{};
    // The first run took the source file away, so it is put back; the call counts are cleared so
    // that only the second run's probes are counted.
    fake.files.writeFile(source, DriverBytes("new"));
    fake.faults.clear();
    EXPECT_EQ(InstallPipeDriver(), 0);
    EXPECT_EQ(fake.faults.callCount("findFile"), 101);
    EXPECT_EQ(fake.faults.callCount("copyFile"), 0);
    EXPECT_TRUE(fake.files.exists(source));
    EXPECT_EQ(fake.faults.callCount("createKey"), 0);
    EXPECT_EQ(State().rebootNeeded, 0);
}

// The slots are midi and midi1 to midi99, a hundred in all. The search for one comes after the
// copy, so the file is in place and its source gone when the installation fails, but the later
// steps (description, shared count, reboot flag) must not have happened.
TEST_F(PipeDriverTest, EveryMidiSlotTakenFailsAfterTheCopy) {
    fake.registry.setString(kHklm, kDrivers32, "midi", "other.drv");
    for (int j = 1; j < 100; ++j)
        fake.registry.setString(kHklm, kDrivers32, "midi" + std::to_string(j), "other.drv");
    EXPECT_EQ(InstallPipeDriver(), 0);
    EXPECT_TRUE(fake.files.exists(system("vemopipe.dll")));
    EXPECT_FALSE(fake.files.exists(source));
    // Each slot read once (the journal reads the values it is about to write as well).
    std::vector<std::string> slots;
    for (const std::string& name : fake.faults.arguments("queryValue"))
        if (name.rfind("midi", 0) == 0) slots.push_back(name);
    // A hundred reads with a hundred different names: none is skipped and none is read twice.
    EXPECT_EQ(slots.size(), 100u);
    EXPECT_EQ(std::set<std::string>(slots.begin(), slots.end()).size(), 100u);
    EXPECT_EQ(fake.registry.values(kHklm, kDrivers32).size(), 100u);
    EXPECT_FALSE(fake.registry.keyExists(kHklm, kDescriptions));
    EXPECT_FALSE(fake.registry.keyExists(kHklm, kShared));
    EXPECT_EQ(State().rebootNeeded, 0);
    EXPECT_EQ(fake.registry.openKeyCount(), 0);
}

// A count of 7 becomes 8, but the string "3" is not converted: it is overwritten by a REG_DWORD of
// 1.
TEST_F(PipeDriverTest, TheSharedCountStartsAgainFromAnythingButANumber) {
    const std::string path = "C:\\WINDOWS\\system32\\vemopipe.dll";
    struct Case {
        const char* what;
        bool asString;
        std::uint32_t before;
        std::uint32_t after;
    } cases[] = {{"a number", false, 7, 8}, {"a string", true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        os::fake::FakePlatform platform;
        runOn(platform);
        if (c.asString)
            platform.registry.setString(kHklm, kShared, path, "3");
        else
            platform.registry.setDword(kHklm, kShared, path, c.before);
        EXPECT_EQ(InstallPipeDriver(), 1);
        auto v = platform.registry.value(kHklm, kShared, path);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->type, os::kRegDword);
        ASSERT_EQ(v->data.size(), 4u);
        std::uint32_t n;
        std::memcpy(&n, v->data.data(), 4);
        EXPECT_EQ(n, c.after);
    }
}

// A reinstallation into a folder whose earlier log lists the driver's source file holds its
// reference already; any other installation adds one.
TEST_F(PipeDriverTest, AFolderThatBroughtTheDriverBeforeIsNotCountedAgain) {
    const std::string path = "C:\\WINDOWS\\system32\\vemopipe.dll";
    const std::string folder = "C:\\Program Files\\Velmora";
    struct Case {
        const char* what;
        std::vector<std::pair<std::int32_t, std::string>> earlierLog;
        std::optional<std::uint32_t> before;  // none: no count at all
        std::uint32_t after;
    } cases[] = {
        {"no earlier log", {}, 1, 2},
        {"listed", {{UninstallLog::kFile, folder + "\\_vemop32.dll"}}, 1, 1},
        {"listed in another case",
         {{UninstallLog::kFile, "c:\\PROGRAM FILES\\velmora\\_VEMOP32.DLL"}},
         3,
         3},
        {"listed, but the count holds nothing",
         {{UninstallLog::kFile, folder + "\\_vemop32.dll"}},
         std::nullopt,
         1},
        {"listed with a count of 0", {{UninstallLog::kFile, folder + "\\_vemop32.dll"}}, 0, 1},
        {"a folder of that name", {{UninstallLog::kFolder, folder + "\\_vemop32.dll"}}, 1, 2},
        {"another folder's driver", {{UninstallLog::kFile, "D:\\Velmora\\_vemop32.dll"}}, 1, 2},
        {"the other family's driver", {{UninstallLog::kFile, folder + "\\_vemop16.drv"}}, 1, 2},
        {"other files only", {{UninstallLog::kFile, folder + "\\vl.exe"}}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        os::fake::FakePlatform platform;
        runOn(platform);
        // This comes after runOn(), which empties State() and the target folder with it. The
        // folder must in turn be set before NoteEarlierLog(), so that the log's entries can be
        // matched against it.
        CopyPath(State().targetFolder, folder.c_str());
        if (c.before) platform.registry.setDword(kHklm, kShared, path, *c.before);
        UninstallLog log;
        for (const auto& [kind, entry] : c.earlierLog)
            ASSERT_EQ(log.add(entry.c_str(), kind), 1);
        NoteEarlierLog(log);
        EXPECT_EQ(InstallPipeDriver(), 1);
        EXPECT_EQ(count(path), c.after);
    }
}

// The installation run notes the earlier log before it adds anything of its own: the driver's
// source file that this run extracts does not make it a reinstallation.
TEST_F(PipeDriverTest, OnlyTheEntriesReadFromTheEarlierLogCount) {
    UninstallLog log;
    NoteEarlierLog(log);
    // Adding to the log does not touch the flag; NoteEarlierLog() alone decides it, from entries
    // that came from a loaded file. Once the same entry has been saved and loaded, it counts.
    ASSERT_EQ(log.add(source.c_str(), UninstallLog::kFile), 1);
    EXPECT_EQ(State().driverCountedBefore, 0);
    ASSERT_EQ(log.save("C:\\Program Files\\Velmora\\_vlunins.dat"), 1);
    ASSERT_EQ(log.load("C:\\Program Files\\Velmora\\_vlunins.dat"), 1);
    NoteEarlierLog(log);
    EXPECT_EQ(State().driverCountedBefore, 1);
    // Noted again for a run into a folder whose log does not list it.
    log.clear();
    // Noting again has to clear the flag as well as set it, or a reinstallation would pass its
    // answer on to the next folder.
    NoteEarlierLog(log);
    EXPECT_EQ(State().driverCountedBefore, 0);
}

// Rename lines that occupy exactly the characters given, terminators included.
std::vector<std::string> RenameLines(std::size_t characters) {
    // Rounded up, so that no line is over 1000 characters. For 30001 this gives 31 lines: 24 of
    // 968 and 7 of 967. The five taken off each share are "NUL=" and the terminator, so a share
    // must not be smaller than five.
    const std::size_t count = (characters + 999) / 1000;
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t share = characters / count + (i < characters % count ? 1 : 0);
        lines.push_back("NUL=" + std::string(share - 5, 'f'));  // and its terminator
    }
    return lines;
}

TEST_F(PipeDriverTest, ARenameSectionOverThirtyThousandCharactersIsLeftAlone) {
    struct Case {
        std::size_t characters;
        int result;
    } cases[] = {{30000, 1}, {30001, 0}, {40000, 0}};  // 40000 does not even fit the buffer
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characters);
        os::fake::FakePlatform platform;
        runOn(platform, false);
        // Without an earlier copy there would be nothing to replace and the rename section would
        // not be touched at all.
        platform.files.writeFile(system("vemopipe.drv"), DriverBytes("old"));
        const std::vector<std::string> lines = RenameLines(c.characters);
        platform.profiles.setLines("wininit.ini", "rename", lines);

        EXPECT_EQ(InstallPipeDriver(), c.result);
        EXPECT_TRUE(platform.files.exists(system("vemopi00.drv")));  // placed either way
        const std::vector<std::string> after = platform.profiles.lines("wininit.ini", "rename");
        // An accepted section grows by exactly one line, a refused one by none, which is why the
        // result can be added to the size.
        EXPECT_EQ(after.size(), lines.size() + c.result);
        EXPECT_EQ(State().rebootNeeded, c.result);
        // The product's value is written only after the replacement has been scheduled, so a
        // refused section leaves no product key behind.
        EXPECT_EQ(platform.registry.keyExists(kHklm, kProduct), c.result == 1);
    }
}

// The table fixes the moment the flag is set. In a first installation it lies between the MIDI
// slot and the steps after it: a failure at "midi" leaves 0, one at the description leaves 1. With
// an earlier copy the scheduled replacement sets it sooner, so even a failure at Drivers32 leaves
// 1, because the rename is already pending.
TEST_F(PipeDriverTest, TheRebootFlagStaysSetAfterALateFailure) {
    // A registry call is named by its key or value: the setup makes notes of the keys it
    // creates (created_keys.h) in between.
    struct Case {
        const char* what;
        bool nt;
        bool earlierCopy;
        const char* op;
        const char* argument;  // the first call with it fails; none: the first call
        int rebootNeeded;
    } cases[] = {
        {"copy", true, false, "copyFile", nullptr, 0},
        {"short path", true, true, "shortPath", nullptr, 0},
        {"delayed move", true, true, "moveFile", nullptr, 0},
        {"VemoPipe", true, false, "setValue", "VemoPipe", 0},
        {"Drivers32 slot", true, false, "setValue", "midi", 0},
        {"drivers.desc", true, false, "setValue", "vemopipe.dll", 1},
        {"SharedDLLs key", true, false, "createKey", kShared, 1},
        {"SharedDLLs count", true, false, "setValue", "C:\\WINDOWS\\system32\\vemopipe.dll", 1},
        {"Drivers32 after the delayed move", true, true, "createKey", kDrivers32, 1},
        {"system.ini", false, false, "writeString", nullptr, 0},
        {"wininit.ini", false, true, "writeSection", nullptr, 0},
        {"rename buffer", false, true, "allocate@805", nullptr, 0},
        {"SharedDLLs count on 9x", false, false, "setValue", "C:\\WINDOWS\\SYSTEM\\vemopipe.drv",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the dry run and the real one are prepared here, so that their calls come in the
        // same order and a position found in the one holds in the other.
        auto prepare = [&](os::fake::FakePlatform& platform) {
            runOn(platform, c.nt);
            if (c.earlierCopy)
                platform.files.writeFile(system(c.nt ? "vemopipe.dll" : "vemopipe.drv"),
                                         DriverBytes("old"));
        };
        // Faults are set by the number of the call, not by its argument. A complete dry run
        // therefore records the calls, and the index of the first with the wanted argument, plus
        // one, is the number to fail: index 4 means the fifth call.
        int nth = 1;
        if (c.argument != nullptr) {
            os::fake::FakePlatform dry;
            prepare(dry);
            ASSERT_EQ(InstallPipeDriver(), 1);
            const std::vector<std::string> calls = dry.faults.arguments(c.op);
            const auto at = std::find(calls.begin(), calls.end(), c.argument);
            ASSERT_NE(at, calls.end());
            nth = static_cast<int>(at - calls.begin()) + 1;
        }
        os::fake::FakePlatform platform;
        // This also empties State(), where the successful dry run left the reboot flag set;
        // without it the cases that expect 0 would fail.
        prepare(platform);
        platform.faults.failNth(c.op, nth, os::kErrorAccessDenied);
        EXPECT_EQ(InstallPipeDriver(), 0);
        EXPECT_EQ(State().rebootNeeded, c.rebootNeeded);
        // Keys have to be closed on each way out, the failing ones included.
        EXPECT_EQ(platform.registry.openKeyCount(), 0);
    }
}

TEST_F(PipeDriverTest, ASystemDirectoryThatCannotBeHadStopsAtOnce) {
    fake.faults.failNth("systemDirectory", 1, os::kErrorAccessDenied);
    EXPECT_EQ(InstallPipeDriver(), 0);
    // Three characters and 257 make a path of 260, which leaves no room for the terminator in a
    // buffer of MAX_PATH. The injected fault hit only the first call, so this time it is the
    // length that stops the installation.
    fake.files.systemFolder = "C:\\" + std::string(257, 's');
    EXPECT_EQ(InstallPipeDriver(), 0);
    // Neither attempt got as far as probing for a free name.
    EXPECT_EQ(fake.faults.callCount("findFile"), 0);
    EXPECT_TRUE(fake.files.exists(source));
}

TEST_F(PipeDriverTest, TheReplacementNeedsBothShortForms) {
    fake.files.makeFolder("C:\\Long Name Folder");
    EXPECT_EQ(
        ScheduleReplaceAtRestart("C:\\Long Name Folder", "a.dll", "C:\\WINDOWS\\system32", "b.dll"),
        1);
    // Only the folders are turned into their short forms; the file names are appended as given.
    // The new file need not exist for this, as neither a.dll nor b.dll was written here.
    EXPECT_EQ(fake.files.pendingRenames.back(),
              std::make_pair(std::string("C:\\LONGNA~1\\a.dll"),
                             std::string("C:\\WINDOWS\\system32\\b.dll")));
    // Cleared so that the checks below show that a failed call does not set it. Source and
    // destination folder are each missing once, and neither call may leave an entry next to the
    // first.
    State().rebootNeeded = 0;
    EXPECT_EQ(ScheduleReplaceAtRestart("C:\\missing", "a.dll", "C:\\WINDOWS\\system32", "b.dll"),
              0);
    EXPECT_EQ(ScheduleReplaceAtRestart("C:\\WINDOWS\\system32", "a.dll", "C:\\missing", "b.dll"),
              0);
    EXPECT_EQ(fake.files.pendingRenames.size(), 1u);
    EXPECT_EQ(State().rebootNeeded, 0);
}

}  // namespace
}  // namespace vl::testing
