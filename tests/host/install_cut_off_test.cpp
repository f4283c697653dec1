// A run of the setup cut off at each call in turn that could change the machine (a kill, the
// power gone), with the journal as far as it was written through: the next run's settle brings
// the machine back to what it was before the cut-off run, with no file of the user's lost (a
// module the user changed, which the run had moved aside, above all), and a next run that
// fails leaves it so too.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "catalogue/component_catalogue.h"
#include "dialogs/reporter.h"
#include "install/extract_package.h"
#include "install/run_journal_name.h"
#include "install_test_packages.h"
#include "support/expected_keys.h"
#include "system/cut_off_run.h"
#include "system/installation_run.h"

namespace vl::testing {
namespace {

const std::string kDriver = std::string("MZ\x90\0", 4) +
                            std::string("Velmora MIDI pipe driver\0", 25) + std::string(32, '\xCC');

std::map<PackageId, std::string> Payload() {
    const TestPackage all[] = {
        {200,
         {"Standard", "Standard\\Osc"},
         {{"Standard\\Osc\\saw.vmd", Text(12, 1)},
          {"Standard\\Osc\\empty.vmd", ""},
          {"Standard\\readme.txt", Text(9, 2)}}},
        {400, {}, {{"_vemop16.drv", kDriver}}},
        {450, {}, {{"_vemop32.dll", kDriver}}},
        {600, {"Skins", "Skins\\Dark"}, {{"Skins\\Dark\\skin.ini", Text(7, 3)}}},
        {601, {"Skins", "Skins\\Light"}, {{"Skins\\Light\\skin.ini", Text(6, 4)}}},
        {1000, {}, {{"_vlunins.exe", Text(8, 5)}}},
        {1001, {}, {{"Velmora Home Page.url", Text(5, 6)}}},
        {1002, {}, {{"Velmora License.txt", Text(10, 7)}}},
    };
    std::map<PackageId, std::string> packages;
    for (const TestPackage& p : all)
        packages[p.id] = WriteTestPackage(p);
    return packages;
}

struct Scenario {
    const char* name;
    std::string target;
    bool earlier;  // a first installation before, and a module the user changed since
    bool nt;
};

const std::string kModule = "\\Standard\\Osc\\saw.vmd";

// What a new process of the setup starts from.
void NewProcess(os::fake::FakePlatform& p, const Scenario& scenario) {
    TheUninstallLog().clear();
    TheFileTable().resize(0);
    State() = SetupState{};
    ResetCatalogueForTesting();
    if (scenario.nt) UseNtPipePackage();
    std::snprintf(State().caption, sizeof State().caption, "Velmora 2.21 Install");
    std::snprintf(State().targetFolder, kPathBufferSize, "%s", scenario.target.c_str());
    State().progressDialog = p.windows.makeWindow("INSTALLING").handle();
    for (int k = 0; k < kComponentCount; ++k)
        State().selected[k] = 0;
    State().selected[kStandardModulesComponent] = 1;
    State().selected[kPipeDriverComponent] = 1;
    State().selected[kSkinsComponent] = 1;
}

void Prepare(os::fake::FakePlatform& p, const Scenario& scenario) {
    if (scenario.nt)
        p.process.setNtFamily();
    else
        p.process.set9xFamily();
    for (const auto& [id, bytes] : Payload())
        p.resources.add(kPackageResourceType, static_cast<std::uint16_t>(id), bytes);
    if (scenario.earlier) {
        NewProcess(p, scenario);
        ASSERT_EQ(RunInstallation(), kRunDone);
        p.files.writeFile(scenario.target + kModule, "the user's own patch");
        ASSERT_EQ(SetFileTimes((scenario.target + kModule).c_str(), 0x01D0000000000000ull), 1);
        p.files.writeFile(scenario.target + "\\Skins\\notes.txt", "the user's own");
    }
    NewProcess(p, scenario);
    p.faults.clear();
    p.windows.boxes.clear();
}

// The registry below both roots, value by value.
void DumpKey(const os::fake::FakeRegistry& r, os::RegKey root, const std::string& path,
             std::vector<std::string>& out) {
    for (const auto& v : r.values(root, path))
        out.push_back(path + " : " + v.name + " = " + v.data);
    for (const std::string& sub : r.subkeys(root, path))
        DumpKey(r, root, path.empty() ? sub : path + "\\" + sub, out);
}

struct Machine {
    Disk disk;
    std::vector<std::string> registry;
    std::vector<std::string> systemIni;
    std::vector<std::string> renames;  // "wininit.ini"'s, for the next start
    std::vector<std::pair<std::string, std::string>> pending;  // the NT family's, for the same
    bool operator==(const Machine& o) const {
        return disk == o.disk && registry == o.registry && systemIni == o.systemIni &&
               renames == o.renames && pending == o.pending;
    }
};

// The Start-menu items included: a shortcut that a reinstallation replaces waits aside, as its
// files do, and the ones a run made where there were none are in its journal.
Machine Look(os::fake::FakePlatform& p) {
    Machine m;
    m.disk = Snapshot(p.files);
    DumpKey(p.registry, os::kHkeyLocalMachine, "", m.registry);
    DumpKey(p.registry, os::kHkeyCurrentUser, "", m.registry);
    m.systemIni = p.profiles.lines("system.ini", "drivers");
    m.renames = p.profiles.lines("wininit.ini", "rename");
    m.pending = p.files.pendingRenames;
    return m;
}

std::vector<std::string> Notes;
void Note(const char* text) {
    Notes.push_back(text);
}

// The journal a cut-off run left in the folder: its first line, then a record a line; a torn
// last record (the run cut off while writing it) has no line end.
void WriteJournal(os::fake::FakePlatform& p, const std::string& folder,
                  const std::vector<std::string>& records, bool lastRecordTorn = false) {
    std::string text = "Velmora run journal\n";
    for (const std::string& record : records)
        text += record + "\n";
    if (lastRecordTorn && !records.empty()) text.pop_back();
    p.files.writeFile(folder + "\\" + kRunJournalName, text);
}

// A reporter that keeps the steps, as the log of an unattended run does.
class NoteSteps final : public Reporter {
  public:
    void step(const char* text) override { Notes.push_back(text); }
    void tell(os::WindowHandle owner, const char* text) override {
        os::windows().messageBox(owner, text, State().caption, os::kMbOk);
    }
    void tellEvenWithoutOwner(os::WindowHandle owner, const char* text) override {
        tell(owner, text);
    }
    bool confirm(os::WindowHandle /*owner*/, const char* /*text*/) override { return false; }
    int ask(const PageQuestion& question) override { return question.unattendedAnswer; }
    os::WindowHandle openProgress(const char*, os::WindowHandle, os::DialogProc) override {
        return nullptr;
    }
};
NoteSteps notes;

using CutOffTest = FakeTest;

TEST_F(CutOffTest, ARunCutOffAtAnyCallIsSettledByTheNextToTheMachineBeforeIt) {
    const Scenario scenarios[] = {
        {"reinstallation, NT", "C:\\Program Files\\Velmora", true, true},
        {"reinstallation, 95/98/Me", "C:\\Program Files\\Velmora", true, false},
        {"first installation, NT", "C:\\Apps\\Synth\\Velmora", false, true},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        int cutPoints = 0;
        Machine completed;
        {
            os::fake::FakePlatform p;
            Prepare(p, scenario);
            ASSERT_EQ(RunInstallation(), kRunDone);
            cutPoints = p.faults.cutPointsMade();
            completed = Look(p);
        }
        ASSERT_GT(cutPoints, 100);
        for (int k = 1; k <= cutPoints; ++k) {
            SCOPED_TRACE("cut off at call " + std::to_string(k));
            os::fake::FakePlatform p;
            Prepare(p, scenario);
            const Machine before = Look(p);
            p.faults.cutOffAt(k);
            bool cut = false;
            try {
                RunInstallation();
            } catch (const os::fake::RunCutOff&) {
                cut = true;
            }
            ASSERT_TRUE(cut);

            // The process is gone: what it held goes with it, and nothing of it reaches the disk.
            NewProcess(p, scenario);
            p.faults.revive();
            Notes.clear();
            const Settled result = SettleCutOffRun(scenario.target.c_str(), Note);
            ASSERT_NE(result, Settled::kLeft);
            const Machine now = Look(p);
            if (result == Settled::kFinished) {
                // Cut off after its commit record: the run was complete, and only its kept
                // files were left to delete.
                EXPECT_EQ(Differences(completed.disk, now.disk), std::vector<std::string>{});
                EXPECT_EQ(now.registry, completed.registry);
                if (HasFailure()) return;
                continue;
            }
            std::vector<std::string> expected;
            if (Notes.size() <= 2) {
                // Cut off before the journal held its first record (no journal, or one without
                // a line): the levels of the target folder made so far stay, empty, and the
                // next run takes them as they are.
                for (const char* level :
                     {"C:\\Apps\\", "C:\\Apps\\Synth\\", "C:\\Apps\\Synth\\Velmora\\"})
                    if (!scenario.earlier && now.disk.count(level) != 0)
                        expected.push_back(std::string("extra ") + level);
            }
            EXPECT_EQ(Differences(before.disk, now.disk), expected);
            // The registration, the application path, the shared lists and the shortcuts go
            // as the files do, on a first installation as well.
            EXPECT_EQ(now.registry, before.registry);
            EXPECT_EQ(now.systemIni, before.systemIni);
            // No replacement at the next start is left to name the driver copy that went.
            EXPECT_EQ(now.renames, before.renames);
            EXPECT_EQ(now.pending, before.pending);
            if (!scenario.earlier) {
                for (const auto& [entry, bytes] : Snapshot(p.files))
                    EXPECT_EQ(entry.find("\\Start Menu\\Programs\\Velmora"), std::string::npos)
                        << entry;
            }
            if (scenario.earlier) {
                EXPECT_EQ(p.files.readFile(scenario.target + kModule), "the user's own patch");
            }
            EXPECT_EQ(p.files.openStreamCount(), 0);
            if (result != Settled::kNothing) {
                EXPECT_FALSE(Notes.empty());
            }
            if (HasFailure()) return;
        }
    }
}

// Cut off the moment the new module is made, when the user's version waits only as a kept
// file: the next run settles first, and then goes on as over the machine before the cut-off
// run. One that fails leaves that machine; one that succeeds installs over it.
TEST_F(CutOffTest, TheRunAfterASettleStartsFromTheMachineBeforeTheCutOffOne) {
    for (const bool nt : {true, false})
        for (const bool fails : {true, false}) {
            const Scenario scenario{"reinstallation", "C:\\Program Files\\Velmora", true, nt};
            SCOPED_TRACE(std::string(nt ? "NT, " : "95/98/Me, ") +
                         (fails ? "a run that fails" : "a run that succeeds"));
            os::fake::FakePlatform p;
            Prepare(p, scenario);
            const Disk before = Snapshot(p.files);
            p.faults.cutOffOn("openStream", scenario.target + kModule);
            EXPECT_THROW(RunInstallation(), os::fake::RunCutOff);
            NewProcess(p, scenario);
            p.faults.revive();
            EXPECT_FALSE(p.files.exists(scenario.target + kModule));
            EXPECT_TRUE(p.files.exists(scenario.target + "\\" + kRunJournalName));
            Notes.clear();
            UseReporter(&notes);

            if (fails)
                p.faults.failOn("openStream", scenario.target + "\\Skins\\Dark\\skin.ini",
                                os::kErrorAccessDenied);
            EXPECT_EQ(RunInstallation(), fails ? kRunFailed : kRunDone);
            UseReporter(nullptr);
            // What the settle did, as an unattended run's log shows it.
            EXPECT_EQ(
                std::count(Notes.begin(), Notes.end(), "Putting back " + scenario.target + kModule),
                1);
            EXPECT_EQ(std::count(Notes.begin(), Notes.end(), "The run that was cut off was undone"),
                      1);
            if (fails) {
                EXPECT_EQ(Differences(before, Snapshot(p.files)), std::vector<std::string>{});
            } else {
                EXPECT_EQ(p.files.readFile(scenario.target + kModule), Text(12, 1));
                for (const std::string& entry : p.files.tree(scenario.target))
                    EXPECT_EQ(entry.find("_vlk"), std::string::npos) << entry;
                EXPECT_FALSE(p.files.exists(scenario.target + "\\" + kRunJournalName));
            }
        }
}

// A settle that is cut off in turn at each of its own calls leaves a journal that the next
// settle finishes: a file put back is never taken for one the cut-off run made.
TEST_F(CutOffTest, ASettleCutOffAnywhereIsFinishedByTheNext) {
    const Scenario scenario{"reinstallation, 95/98/Me", "C:\\Program Files\\Velmora", true, false};
    int calls = 0;
    for (int k = 1; k == 1 || k <= calls; ++k) {
        SCOPED_TRACE("settle cut off at call " + std::to_string(k));
        os::fake::FakePlatform p;
        Prepare(p, scenario);
        const Disk before = Snapshot(p.files);
        p.faults.cutOffOn("openStream", scenario.target + "\\Skins\\Dark\\skin.ini");
        EXPECT_THROW(RunInstallation(), os::fake::RunCutOff);
        NewProcess(p, scenario);
        p.faults.revive();
        if (k == 1) {
            // How many calls a whole settle makes, in a copy of this machine.
            os::fake::FakePlatform q;
            Prepare(q, scenario);
            q.faults.cutOffOn("openStream", scenario.target + "\\Skins\\Dark\\skin.ini");
            EXPECT_THROW(RunInstallation(), os::fake::RunCutOff);
            NewProcess(q, scenario);
            q.faults.revive();
            ASSERT_EQ(SettleCutOffRun(scenario.target.c_str(), nullptr), Settled::kUndone);
            calls = q.faults.cutPointsMade();
            ASSERT_GT(calls, 20);
        }
        p.faults.cutOffAt(k);
        EXPECT_THROW(SettleCutOffRun(scenario.target.c_str(), nullptr), os::fake::RunCutOff);
        p.faults.revive();
        EXPECT_NE(SettleCutOffRun(scenario.target.c_str(), nullptr), Settled::kLeft);
        EXPECT_EQ(Differences(before, Snapshot(p.files)), std::vector<std::string>{});
        EXPECT_EQ(p.files.readFile(scenario.target + kModule), "the user's own patch");
        if (HasFailure()) return;
    }
}

// A journal written by hand: only the steps inside the folder (with the levels above it and a
// driver copy in the system folder) are acted on, and a last line without its end is a record
// that was cut off while it was written, whose step was never taken.
TEST_F(CutOffTest, OnlyStepsOfTheFolderAreSettled) {
    const std::string t = "C:\\Velmora";
    const std::string sys = fake.files.systemFolder;
    for (const std::string& f :
         {t + "\\made.txt", t + "\\_vlk0001.tmp", t + "\\new.vmd", std::string("C:\\elsewhere.txt"),
          sys + "\\vemopi03.dll", sys + "\\other.dll", t + "\\cut.txt"})
        fake.files.writeFile(f, "x");
    fake.files.writeFile(t + "\\kept.vmd", "replaced");
    fake.files.writeFile(t + "\\_vlk0001.tmp", "the user's");
    fake.files.makeFolder(t + "\\Empty");
    fake.files.makeFolder("C:\\Other");
    WriteJournal(
        fake, t,
        {"D C:\\Other", "D " + t + "\\Empty", "F " + t + "\\made.txt", "F C:\\elsewhere.txt",
         "F " + t + "\\..\\elsewhere.txt", "F " + sys + "\\vemopi03.dll",
         "F " + sys + "\\other.dll", "K " + t + "\\kept.vmd|" + t + "\\_vlk0001.tmp",
         "F " + t + "\\kept.vmd", "X what no run writes", "F " + t + "\\cut.txt"},
        true);
    Notes.clear();
    EXPECT_EQ(SettleCutOffRun(t.c_str(), Note), Settled::kUndone);
    EXPECT_EQ(fake.files.tree(t), (std::vector<std::string>{"cut.txt", "kept.vmd", "new.vmd"}));
    EXPECT_EQ(fake.files.readFile(t + "\\kept.vmd"), "the user's");
    for (const std::string& stays :
         {std::string("C:\\elsewhere.txt"), sys + "\\other.dll", std::string("C:\\Other")})
        EXPECT_TRUE(fake.files.exists(stays)) << stays;
    EXPECT_FALSE(fake.files.exists(sys + "\\vemopi03.dll"));
    EXPECT_EQ(Notes.front(), "Settling the run that was cut off in " + t);
    // Settled once, the folder has no journal: the next settle finds nothing to do.
    EXPECT_EQ(SettleCutOffRun(t.c_str(), Note), Settled::kNothing);
}

// Outside the folder only the product's own keys, its driver's line and its shortcuts are acted
// on: a value the run replaced gets its earlier data back, one it added goes, a key it made goes
// when empty; a record naming anything else (another program's key, a file beside the Start-menu
// folder, another profile line) is skipped, however it got into the journal.
TEST_F(CutOffTest, OutsideTheFolderOnlyTheProductsOwnEntriesAreUndone) {
    fake.process.set9xFamily();
    const os::RegKey hklm = os::kHkeyLocalMachine;
    const std::string t = "C:\\Velmora";
    const std::string run = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    const std::string menu = fake.shell.programs + "\\Velmora";
    fake.files.makeFolder(t);
    fake.registry.setString(hklm, kProduct, "Earlier", "was here");
    fake.registry.setString(hklm, kAppPath, "Path", "C:\\Velmora");
    fake.registry.setString(hklm, run, "vl", "C:\\x.exe");
    fake.profiles.setLines("system.ini", "drivers", {"MIDIVelmora=vemopipe.drv", "wave=x.drv"});
    fake.files.writeFile(menu + "\\Velmora.lnk", "link");
    fake.files.writeFile(menu + "\\Other.lnk", "link");
    fake.files.writeFile(menu + "\\..\\Velmora.lnk", "link");
    const std::string appPath = kAppPath;
    WriteJournal(fake, t,
                 {"Y HKLM\\SOFTWARE\\Kestrin\\Velmora\\Sub", "Y HKLM\\" + appPath,
                  "W HKLM\\SOFTWARE\\Kestrin\\Velmora|Earlier|1:626F746800",
                  "V HKLM\\" + appPath + "|Path", "V HKLM\\" + run + "|vl", "Y HKLM\\" + run,
                  "W HKLM\\SOFTWARE\\Kestrin\\Velmora\\..\\..\\Other|x|1:00",
                  "I system.ini [drivers]|MIDIVelmora", "I system.ini [drivers]|wave",
                  "L " + menu + "\\Velmora.lnk", "L " + menu + "\\Other.lnk",
                  "L " + menu + "\\..\\Velmora.lnk"});
    os::RegKey made = 0;
    ASSERT_EQ(fake.registry.createKey(hklm, (std::string(kProduct) + "\\Sub").c_str(), made), 0);
    fake.registry.closeKey(made);
    EXPECT_EQ(SettleCutOffRun(t.c_str(), nullptr), Settled::kUndone);
    EXPECT_EQ(fake.registry.value(hklm, kProduct, "Earlier")->data, std::string("both\0", 5));
    // The setup makes no key below its own: a record of one is no record of the setup's.
    EXPECT_TRUE(fake.registry.keyExists(hklm, std::string(kProduct) + "\\Sub"));
    EXPECT_FALSE(fake.registry.keyExists(hklm, kAppPath));
    EXPECT_TRUE(fake.registry.value(hklm, run, "vl"));
    EXPECT_EQ(fake.profiles.lines("system.ini", "drivers"), std::vector<std::string>{"wave=x.drv"});
    EXPECT_FALSE(fake.files.exists(menu + "\\Velmora.lnk"));
    EXPECT_TRUE(fake.files.exists(menu + "\\Other.lnk"));
    EXPECT_TRUE(fake.files.exists(fake.shell.programs + "\\Velmora.lnk"));
}

// A journal with the commit record: the run was complete, so its kept files go and nothing it
// made is touched.
TEST_F(CutOffTest, ACommittedRunIsFinishedNotUndone) {
    const std::string t = "C:\\Velmora";
    fake.files.writeFile(t + "\\kept.vmd", "new");
    fake.files.writeFile(t + "\\_vlk0001.tmp", "old");
    WriteJournal(fake, t,
                 {"K " + t + "\\kept.vmd|" + t + "\\_vlk0001.tmp", "F " + t + "\\kept.vmd", "C"});
    EXPECT_EQ(SettleCutOffRun(t.c_str(), nullptr), Settled::kFinished);
    EXPECT_EQ(fake.files.tree(t), std::vector<std::string>{"kept.vmd"});
    EXPECT_EQ(fake.files.readFile(t + "\\kept.vmd"), "new");
}

// The uninstaller settles with itself running: the program at its name cannot be replaced, so
// the earlier copy that the cut-off run kept aside goes instead, and the rest is undone as for
// the setup, which puts the earlier copy back.
TEST_F(CutOffTest, TheRunningProgramStaysAndItsEarlierCopyGoes) {
    const std::string t = "C:\\Velmora";
    const std::string program = t + "\\_vlunins.exe";
    for (const bool uninstaller : {true, false}) {
        SCOPED_TRACE(uninstaller);
        fake.files.writeFile(program, "new");
        fake.files.writeFile(t + "\\_vlk0001.tmp", "old");
        fake.files.writeFile(t + "\\made.txt", "x");
        WriteJournal(
            fake, t,
            {"F " + t + "\\made.txt", "K " + program + "|" + t + "\\_vlk0001.tmp", "F " + program});
        EXPECT_EQ(SettleCutOffRun(t.c_str(), nullptr, uninstaller ? program.c_str() : nullptr),
                  Settled::kUndone);
        EXPECT_EQ(fake.files.tree(t), std::vector<std::string>{"_vlunins.exe"});
        EXPECT_EQ(fake.files.readFile(program), uninstaller ? "new" : "old");
    }
}

// Under cp932 a folder may end in a character whose second byte is '\\' (表, 95 5C) and a name
// may hold one whose second byte is the record's '|' (ポ, 83 7C): the settle reads both by
// character and finds every step inside the folder.
TEST_F(CutOffTest, ASettleReadsTheJournalByCharacter) {
    fake.codePage.useCp932();
    const std::string t = "C:\\\x97\x5C\x92\xE8\x95\x5C";  // C:\予定表
    const std::string po = "\x83\x7C";                     // ポ
    const std::string module = t + "\\" + po + "\\" + po + ".vmd";
    fake.files.makeFolder(t + "\\" + po);
    fake.files.writeFile(module, "new");
    fake.files.writeFile(t + "\\_vlk0001.tmp", "the user's");
    WriteJournal(fake, t,
                 {"D " + t + "\\" + po, "K " + module + "|" + t + "\\_vlk0001.tmp", "F " + module});
    EXPECT_EQ(SettleCutOffRun(t.c_str(), nullptr), Settled::kUndone);
    EXPECT_EQ(fake.files.readFile(module), "the user's");
    EXPECT_FALSE(fake.files.exists(t + "\\_vlk0001.tmp"));
    EXPECT_FALSE(fake.files.exists(t + "\\" + kRunJournalName));
}

// A journal cut off while its first line was written holds no step and goes; a file of that
// name that is no journal of the setup is left as it is, and the run does not go on over it.
TEST_F(CutOffTest, AFileThatIsNoJournalIsLeftAlone) {
    const std::string t = "C:\\Velmora";
    const std::string journal = t + "\\" + kRunJournalName;
    struct Case {
        std::string text;
        Settled result;
    };
    for (const Case& c : {Case{"", Settled::kUndone}, Case{"Velmora run jo", Settled::kUndone},
                          Case{"Another program's notes\n", Settled::kForeign}}) {
        SCOPED_TRACE(c.text);
        fake.files.writeFile(journal, c.text);
        EXPECT_EQ(SettleCutOffRun(t.c_str(), nullptr), c.result);
        EXPECT_EQ(fake.files.exists(journal), c.result == Settled::kForeign);
    }
    std::snprintf(State().targetFolder, kPathBufferSize, "%s", t.c_str());
    State().progressDialog = fake.windows.makeWindow("INSTALLING").handle();
    EXPECT_EQ(RunInstallation(), kRunFailed);
    EXPECT_EQ(fake.windows.messageTexts(),
              std::vector<std::string>{"Failed to create uninstall info. Aborting setup"});
    EXPECT_EQ(fake.files.readFile(journal), "Another program's notes\n");
}

}  // namespace
}  // namespace vl::testing
