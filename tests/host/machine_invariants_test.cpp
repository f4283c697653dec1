// What every run of either program keeps, on machines made from a seed rather than by hand: a
// selection of components, an earlier installation or none, the user's own files at random
// depths in the product's folders, a product file the user changed, deleted, holds open or made
// read-only, a run of the setup (with /S, or the installation run as the wizard starts it) or of
// the uninstaller cut off at a random call (a second program started meanwhile), then the next
// start of either program and the uninstaller again while it says something is left. Whatever
// the seed:
//   - no file of the user's is lost or changed; a product file the user changed is theirs until
//     a setup that completes replaces it (an uninstallation, once started, removes it as the
//     product's);
//   - the second program is refused with 1618 and changes nothing;
//   - an uninstallation that reports something left (4) keeps a log the next run reads and the
//     entry; one that reports nothing left (0) has taken the log and the entry;
//   - a setup cut off before its commit is settled (by the next start, or here at once) to the
//     machine before it: files, registry and profile files, the uninstall entry, the
//     application path and the Start-menu items included;
//   - the first one that reports nothing left leaves the machine as it was before the first
//     installation, with the user's files and the folders that hold them;
//   - with nothing held open, two uninstallations at most are needed.
// A failure names its seed; VL_INVARIANT_SEED=<seed> runs that one alone.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/common_dialog.h"
#include "dialogs/reporter.h"
#include "dialogs/run_lock.h"
#include "install/run_journal_name.h"
#include "runtime/windows_version.h"
#include "support/expected_keys.h"
#include "system/cut_off_run.h"
#include "system/installation_run.h"
#include "ui/setup_arguments.h"
#include "ui/setup_command_line.h"
#include "ui/setup_exit_codes.h"
#include "ui/unattended_setup.h"
#include "ui_setup_test_support.h"
#include "uninstall/uninstall_result.h"
#include "uninstall_support.h"

namespace vl::testing {
namespace {

constexpr char kUninstallerLog[] = "C:\\uninstall.log";

// The setup with /S, the installation run as the wizard starts it (without a command line, a
// reporter or its pages), or the uninstaller.
enum class Program { kSetup, kInstallationRun, kUninstaller };
const char* const kProgramNames[] = {"setup /S", "installation run", "uninstaller"};

const char* NameOf(Program program) {
    return kProgramNames[static_cast<int>(program)];
}
enum class Touch { kNone, kChanged, kDeleted, kHeldOpen, kHeldExclusively, kReadOnly };

const char* const kTouchNames[] = {
    "none", "changed", "deleted", "held open", "held open, unshared", "read-only"};

// One machine and what happens to it, all drawn from the seed.
struct MachineCase {
    unsigned seed = 0;
    bool nt = true;
    std::string components;               // the /COMPONENTS= list
    std::vector<int> chosen;              // the same, by component
    bool earlier = false;                 // an installation before the run that is cut off
    std::vector<std::string> usersFiles;  // below the installation folder
    Touch touch = Touch::kNone;           // one file of the earlier installation
    unsigned touched = 0;                 // which one, modulo the files there are
    Program cutOff = Program::kSetup;
    int cutAt = 1;  // the call that ends the run; a run with fewer calls completes
    // A setup cut off in its last steps (registration, shortcuts, driver, commit): cutAt is
    // then this far between the log's save and the run's end, as a rehearsal measures them.
    bool cutLate = false;
    double lateAt = 0;
    bool settleAtOnce = false;  // the settle runs alone before the next start
    bool secondProgram = false;
    Program second = Program::kSetup;
    Program next = Program::kSetup;
    bool uninstallAsks = false;  // the uninstaller asks, or runs with /S

    std::string describe() const {
        std::ostringstream out;
        out << "seed " << seed << " (VL_INVARIANT_SEED=" << seed
            << "): " << (nt ? "NT" : "95/98/Me") << ", components " << components << ", "
            << (earlier ? "over an earlier installation" : "first installation") << ", touch "
            << kTouchNames[static_cast<int>(touch)] << " #" << touched << ", " << NameOf(cutOff)
            << " cut off at call " << cutAt << (cutLate ? " (in its last steps)" : "")
            << (settleAtOnce ? ", settled at once" : "");
        if (secondProgram) out << ", then the " << NameOf(second);
        out << ", next the " << NameOf(next);
        for (const std::string& f : usersFiles)
            out << "\n  the user's " << f;
        return out.str();
    }
};

// A few files of each package under the names the payload gives them: the uninstaller removes
// no other names, whatever its log says.
const std::map<PackageId, std::string>& Product() {
    static const std::map<PackageId, std::string> packages = [] {
        const std::string driver = std::string("MZ\x90\0", 4) +
                                   std::string("Velmora MIDI pipe driver\0", 25) +
                                   std::string(64, '\xCC');
        const TestPackage all[] = {
            {100, {}, {{"vl.exe", Text(900, 1)}}},
            {101, {}, {{"vl.hlp", Text(60, 2)}}},
            {102, {}, {{"vl.cnt", Text(30, 3)}}},
            {103, {"Work"}, {}},
            {104, {}, {{"vlcore.dll", Text(70, 4)}}},
            {105, {"VST"}, {{"VST\\Velmora Chorus.dll", Text(25, 5)}}},
            {200,
             {"Standard", "Standard\\Oscillators", "Standard\\Filters"},
             {{"Standard\\Oscillators\\Saw.vmd", Text(50, 7)},
              {"Standard\\Oscillators\\Square.vmd", ""},
              {"Standard\\Filters\\Highpass.vmd", Text(40, 8)}}},
            {300,
             {"Library", "Library\\Kestrin", "Library\\Kestrin\\Voices", "Library\\User"},
             {{"Library\\Kestrin\\Voices\\Fat Bass.vmd", Text(30, 9)},
              {"Library\\Kestrin\\Mod Wheel Map.vmd", Text(20, 15)}}},
            {400, {}, {{"_vemop16.drv", driver}}},
            {450, {}, {{"_vemop32.dll", driver}}},
            {500,
             {"Examples", "Examples\\Basics"},
             {{"Examples\\Basics\\First Patch.ven", Text(40, 10)}}},
            {600,
             {"Skins", "Skins\\Classic", "Skins\\Graphite"},
             {{"Skins\\Classic\\skin.dll", Text(20, 11)}}},
            {601,
             {"Skins", "Skins\\Classic", "Skins\\Graphite"},
             {{"Skins\\Classic\\skin.ini", Text(22, 12)},
              {"Skins\\Graphite\\skin.ini", Text(23, 16)}}},
            {1000, {}, {{"_vlunins.exe", Text(64, 13)}}},
            {1001,
             {},
             {{"Velmora Home Page.url", "[InternetShortcut]\r\nURL=http://velmora/\r\n"}}},
            {1002, {}, {{"Velmora License.txt", "VELMORA LICENSE AGREEMENT\r\n" + Text(80, 14)}}},
        };
        std::map<PackageId, std::string> out;
        for (const TestPackage& p : all)
            out[p.id] = WriteTestPackage(p);
        return out;
    }();
    return packages;
}

// The product's folders, where a user keeps files of their own.
const char* const kProductFolders[] = {"",
                                       "Work",
                                       "VST",
                                       "Standard",
                                       "Standard\\Oscillators",
                                       "Library",
                                       "Library\\User",
                                       "Library\\Kestrin\\Voices",
                                       "Examples\\Basics",
                                       "Skins",
                                       "Skins\\Graphite"};
const char* const kOwnFolders[] = {"Mine", "Bank A", "User", "Old", "Parts", "x"};
const char* const kOwnNames[] = {"My Bass.vmd", "notes.txt", "Lead 2.vpt",   "mine.ini",
                                 "knob.bmp",    "a",         "Pad (old).vmd"};

// A name of one to eight letters and digits, with a space inside now and then.
std::string RandomName(std::mt19937& rng) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name(std::uniform_int_distribution<std::size_t>(1, 8)(rng), 'x');
    for (char& ch : name)
        ch = kLetters[std::uniform_int_distribution<std::size_t>(0, sizeof kLetters - 2)(rng)];
    if (name.size() > 2 && std::bernoulli_distribution(0.3)(rng)) name[name.size() / 2] = ' ';
    return name;
}

template <typename T, std::size_t n>
const T& Pick(std::mt19937& rng, const T (&from)[n]) {
    return from[std::uniform_int_distribution<std::size_t>(0, n - 1)(rng)];
}
bool Chance(std::mt19937& rng, double p) {
    return std::bernoulli_distribution(p)(rng);
}

MachineCase MakeCase(unsigned seed) {
    std::mt19937 rng(seed);
    MachineCase c;
    c.seed = seed;
    c.nt = Chance(rng, 0.6);
    c.components = ComponentSwitchName(0);
    c.chosen = {0};
    for (int k = 1; *ComponentSwitchName(k) != 0; ++k)
        if (Chance(rng, 0.5)) {
            c.components += std::string(",") + ComponentSwitchName(k);
            c.chosen.push_back(k);
        }
    c.earlier = Chance(rng, 0.6);
    const int files = std::uniform_int_distribution<int>(0, 3)(rng);
    std::set<std::string> names;
    for (int f = 0; f < files; ++f) {
        std::string path = Pick(rng, kProductFolders);
        for (int depth = std::uniform_int_distribution<int>(0, 2)(rng); depth > 0; --depth)
            path += (path.empty() ? "" : "\\") +
                    (Chance(rng, 0.3) ? RandomName(rng) : std::string(Pick(rng, kOwnFolders)));
        path += (path.empty() ? "" : "\\") +
                (Chance(rng, 0.3) ? RandomName(rng) + ".vmd" : std::string(Pick(rng, kOwnNames)));
        // A file where another one of the user's is already a folder is not to be had.
        bool clash = false;
        for (const std::string& n : names)
            clash = clash || n.rfind(path + "\\", 0) == 0 || path.rfind(n + "\\", 0) == 0;
        if (!clash) names.insert(path);
    }
    c.usersFiles.assign(names.begin(), names.end());
    if (c.earlier) {
        c.touch = static_cast<Touch>(std::uniform_int_distribution<int>(0, 5)(rng));
        c.touched = static_cast<unsigned>(rng());
        c.cutOff = Chance(rng, 0.5) ? Program::kSetup : Program::kUninstaller;
    }
    if (c.cutOff == Program::kSetup && Chance(rng, 0.4)) c.cutOff = Program::kInstallationRun;
    c.cutAt = std::uniform_int_distribution<int>(1, 260)(rng);
    c.cutLate = c.cutOff != Program::kUninstaller && Chance(rng, 0.4);
    c.lateAt = std::uniform_real_distribution<double>(0, 1)(rng);
    c.settleAtOnce = Chance(rng, 0.5);
    c.secondProgram = Chance(rng, 0.3);
    c.second = Chance(rng, 0.5) ? Program::kSetup : Program::kUninstaller;
    c.next = Chance(rng, 0.5) ? Program::kSetup : Program::kUninstaller;
    if (c.next == Program::kSetup && Chance(rng, 0.4)) c.next = Program::kInstallationRun;
    c.uninstallAsks = Chance(rng, 0.3);
    return c;
}

// The machine as lines, each marked with what it is.
std::set<std::string> Lines(const Machine& m) {
    std::set<std::string> out;
    for (const std::string& f : m.files)
        out.insert("file " + f);
    for (const std::string& r : m.registry)
        out.insert("reg " + r);
    for (const auto& [section, lines] : m.profiles)
        for (const std::string& line : lines)
            out.insert("ini " + section + ": " + line);
    for (const std::string& p : m.pending)
        out.insert("next start " + p);
    return out;
}

// What one machine has that the other lacks, as "missing ..." and "extra ...".
std::vector<std::string> Differences(const Machine& expected, const Machine& actual) {
    const std::set<std::string> want = Lines(expected);
    const std::set<std::string> have = Lines(actual);
    std::vector<std::string> out;
    for (const std::string& line : want)
        if (have.count(line) == 0) out.push_back("missing " + line);
    for (const std::string& line : have)
        if (want.count(line) == 0) out.push_back("extra " + line);
    return out;
}

std::vector<unsigned> Seeds() {
    if (const char* one = std::getenv("VL_INVARIANT_SEED"))
        return {static_cast<unsigned>(std::strtoul(one, nullptr, 10))};
    std::vector<unsigned> seeds;
    for (unsigned s = 1; s <= 300; ++s)
        seeds.push_back(s);
    return seeds;
}

class MachineInvariantTest : public UninstallTest {
  protected:
    // What the machine holds before anything of the product: the family, and the registry keys
    // that the setup probes.
    void prepare(const MachineCase& c) {
        if (c.nt)
            fake.process.setNtFamily();
        else
            use9x();
        prepareSetupRun();
        pristine_ = look();
    }

    // The machine as the case describes it, up to the run that is cut off.
    void build(const MachineCase& c) {
        if (c.earlier) {
            const int code = start(Program::kSetup, c);
            ASSERT_TRUE(code == kExitInstalled || code == kExitRestartNeeded) << code;
        }
        for (const std::string& f : c.usersFiles) {
            fake.files.writeFile(at(f), "the user's own " + f);
            users_[f] = "the user's own " + f;
        }
        if (c.touch == Touch::kNone) return;
        std::vector<std::string> productFiles;
        for (const std::string& f : fake.files.tree(kInstallFolder))
            if (f.back() != '\\' && users_.count(f) == 0 && f.rfind("_vlunins", 0) != 0)
                productFiles.push_back(f);
        ASSERT_FALSE(productFiles.empty());
        touched_ = productFiles[c.touched % productFiles.size()];
        switch (c.touch) {
            case Touch::kChanged:
                fake.files.writeFile(at(touched_), "the user changed " + touched_);
                changed_ = touched_;
                break;
            case Touch::kDeleted:
                fake.files.deleteFile(at(touched_).c_str());
                break;
            case Touch::kHeldOpen:
                fake.files.setInUse(at(touched_), true);
                held_ = true;
                break;
            case Touch::kHeldExclusively:
                fake.files.setHeldExclusively(at(touched_), true);
                held_ = true;
                break;
            case Touch::kReadOnly:
                fake.files.setReadOnly(at(touched_), true);
                held_ = true;
                break;
            case Touch::kNone:
                break;
        }
    }

    // The calls the cut-off program makes on this machine without a cut: up to the log's save
    // (0 when it fails before), or to its end.
    int rehearse(const MachineCase& c, bool toTheSave) {
        if (toTheSave)
            fake.faults.cutOffOn("renameFile", at("_vlunins.new"), os::fake::Firing::kMayNot);
        const int base = fake.faults.cutPointsMade();
        try {
            start(c.cutOff, c);
        } catch (const os::fake::RunCutOff&) {
            UseReporter(nullptr);
            TheUninstallLog().clear();
            TheFileTable().resize(0);
            return fake.faults.cutPointsMade() - base;
        }
        return toTheSave ? 0 : fake.faults.cutPointsMade() - base;
    }

    // The run cut off, the second program, the next start, and the uninstaller while it says
    // something is left; the invariants after each.
    void runScenario(const MachineCase& c, int cutAt) {
        const Machine beforeCut = look();
        fake.faults.cutOffAt(cutAt, os::fake::Firing::kMayNot);
        bool cut = false;
        int code = 0;
        try {
            code = start(c.cutOff, c);
        } catch (const os::fake::RunCutOff&) {
            cut = true;
            // What the process held in memory goes with it.
            UseReporter(nullptr);
            TheUninstallLog().clear();
            TheFileTable().resize(0);
        }
        // A setup cut off after its installation was committed has replaced the files the user
        // changed: that run completed, though what came after it did not.
        const bool committed = cut && installationCommitted();
        if (c.cutOff != Program::kUninstaller && (!cut || committed)) changed_.clear();
        fake.faults.revive();
        // A cut-off before the first program took its lock is a start that never was.
        if (cut && c.secondProgram && !fake.process.heldLocks.empty()) secondProgramIsRefused(c);
        // The process is gone, and its lock with it.
        fake.process.heldLocks.clear();
        if (cut && c.cutOff != Program::kUninstaller && c.settleAtOnce)
            settleAlone(beforeCut, committed);
        if (!cut) afterRun(c.cutOff, code);
        if (c.cutOff == Program::kUninstaller) changed_.clear();
        // A changed file the cut-off run had moved aside waits in its kept file: the next start
        // puts it back.
        const std::string aside = changed_;
        changed_.clear();
        expectUsersFilesKept("after the run that was cut off");
        changed_ = aside;
        if (HasFatalFailure()) return;

        int uninstalls = 0;
        if (!cut && c.cutOff == Program::kUninstaller) {
            // Not cut off after all: it was the first uninstallation.
            ++uninstalls;
            if (code == kUninstallDone) return expectFinished();
            userRestarts();
        }
        Program next = c.next;
        if (next == Program::kUninstaller && !fake.files.exists(program())) next = Program::kSetup;
        code = start(next, c);
        afterRun(next, code);
        expectUsersFilesKept("after the next start");
        if (next == Program::kUninstaller) {
            ++uninstalls;
            if (code == kUninstallDone) return expectFinished();
            userRestarts();
        } else if (code != kExitFailed) {
            uninstalls = 0;  // a new installation
        }

        if (!installed()) {
            // Nothing of an installation is left to remove: one that completes, to end with.
            releaseHolds();
            code = start(Program::kSetup, c);
            ASSERT_TRUE(code == kExitInstalled || code == kExitRestartNeeded) << code;
            afterRun(Program::kSetup, code);
            uninstalls = 0;
        }
        const int most = held_ ? 3 : 2;
        while (true) {
            ASSERT_LT(uninstalls, most) << "still not finished after " << uninstalls << " runs";
            code = start(Program::kUninstaller, c);
            ++uninstalls;
            afterRun(Program::kUninstaller, code);
            expectUsersFilesKept("after uninstallation " + std::to_string(uninstalls));
            if (HasFatalFailure()) return;
            if (code == kUninstallDone) return expectFinished();
            ASSERT_EQ(code, kUninstallIncomplete);
            userRestarts();
        }
    }

  private:
    // What the next start does first, alone: a run that had not committed leaves the machine
    // before it, but for the empty levels of the folder made before its journal could name
    // them.
    void settleAlone(const Machine& before, bool committed) {
        SCOPED_TRACE("the settle alone");
        const bool journal = fake.files.exists(at(kRunJournalName));
        const Settled settled = SettleCutOffRun(kInstallFolder, nullptr);
        EXPECT_TRUE(journal ? settled == (committed ? Settled::kFinished : Settled::kUndone)
                            : settled == Settled::kNothing);
        if (committed) return;
        std::vector<std::string> left;
        const std::string folder = std::string(kInstallFolder).substr(3) + "\\";
        for (const std::string& d : Differences(before, look()))
            if (d != "extra file " + folder && d != "extra file Program Files\\") left.push_back(d);
        EXPECT_EQ(left, std::vector<std::string>{});
    }

    // A program from its start to its end, when its lock goes with it; a run cut off throws
    // through, still holding the lock.
    int start(Program program, const MachineCase& c) {
        const int code = program == Program::kSetup             ? startSetup(c)
                         : program == Program::kInstallationRun ? startInstallationRun(c)
                                                                : startUninstaller(c.uninstallAsks);
        fake.process.heldLocks.clear();
        return code;
    }

    // The setup's entry with /S into the installation folder.
    // A fresh run of the setup, as PrepareSetupRun makes it, with this product.
    void prepareSetupRun() {
        State() = SetupState{};
        std::strcpy(State().caption, "Velmora 2.21 Install");
        ResetCatalogueForTesting();
        ResetPreInstallChecksForTesting();
        DirectoryPage() = DirectoryPageValues{};
        for (const auto& [id, bytes] : Product())
            fake.resources.add(kPackageResourceType, static_cast<std::uint16_t>(id), bytes);
        for (const char* path : {"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                                 "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32"})
            fake.registry.setString(os::kHkeyLocalMachine, path, "probe", "");
    }

    int startSetup(const MachineCase& c) {
        prepareSetupRun();
        fake.process.startedWith = "setup.exe /S /COMPONENTS=" + c.components;
        SetupArguments arguments;
        const int refused = TakeCommandLine(arguments);
        if (refused != kRunTheSetup) return refused;
        if (!TakeTheRunLock(arguments)) return kExitAnotherRun;
        return RunUnattendedSetup(arguments);
    }

    // The wizard's start up to its Installing page, then the run itself; its result as the
    // setup's exit code.
    int startInstallationRun(const MachineCase& c) {
        prepareSetupRun();
        if (IsWindowsNT()) UseNtPipePackage();  // as the wizard's sequence chooses it
        std::snprintf(State().targetFolder, kPathBufferSize, "%s", kInstallFolder);
        State().progressDialog = fake.windows.makeWindow("INSTALLING").handle();
        for (int k : c.chosen)
            State().selected[k] = 1;
        if (!TakeTheRunLock(SetupArguments{})) return kExitAnotherRun;
        return RunInstallation() == kRunDone ? kExitInstalled : kExitFailed;
    }

    // The uninstaller's entry; asking, it is answered Yes and declines a restart.
    int startUninstaller(bool asks) {
        State() = SetupState{};
        PrepareUninstallerState();
        fake.windows.endCodes = {1, 2};
        fake.windows.boxes.clear();
        fake.process.started.clear();
        fake.files.deleteFile(kUninstallerLog);  // what a run cut off may have left
        const std::string line = std::string("/S /LOG=") + kUninstallerLog;
        const char* switches = asks ? "" : line.c_str();
        SetupArguments arguments;
        ParseSetupArguments(switches, arguments);
        const int refused = AdmitTheRun(arguments, kUninstallBadCommandLine);
        return refused != kRunAdmitted ? refused : UninstallerMain(switches);
    }

    // Started while the first program still holds the lock, at the state where it was cut off.
    void secondProgramIsRefused(const MachineCase& c) {
        SCOPED_TRACE("the second program");
        // Its log, a new file, is the one thing it writes.
        fake.files.deleteFile(kUninstallerLog);
        const Machine before = machine();
        EXPECT_EQ(start(c.second, c), kExitAnotherRun);
        fake.files.deleteFile(kUninstallerLog);
        EXPECT_EQ(Differences(before, machine()), std::vector<std::string>{});
    }

    // What each run says matches what it left.
    void afterRun(Program program, int code) {
        if (program != Program::kUninstaller) {
            if (code == kExitInstalled || code == kExitRestartNeeded) changed_.clear();
            EXPECT_TRUE(code == kExitInstalled || code == kExitRestartNeeded || code == kExitFailed)
                << "setup " << code;
            return;
        }
        changed_.clear();
        const std::string said = message();
        const bool again = said.find("run the uninstaller again") != std::string::npos;
        const bool entry =
            fake.registry.keyExists(hkcu, kUninstall) || fake.registry.keyExists(hklm, kUninstall);
        if (code == kUninstallDone) {
            EXPECT_FALSE(entry);
            EXPECT_FALSE(fake.files.exists(logFile()));
            EXPECT_FALSE(fake.registry.keyExists(hkcu, kProduct));
            EXPECT_NE(said.find("Velmora was removed from your computer"), std::string::npos)
                << said;
            EXPECT_FALSE(again) << said;
        } else if (code == kUninstallIncomplete) {
            EXPECT_TRUE(entry);
            EXPECT_TRUE(again) << said;
            UninstallLog log;
            EXPECT_EQ(log.load(logFile().c_str()), 1) << "the next run cannot read the log";
            log.clear();
        } else {
            ADD_FAILURE() << "uninstaller " << code;
        }
    }

    // The uninstaller's last message: its box, or under /S the line of its log.
    std::string message() {
        const std::optional<std::string> log = fake.files.readFile(kUninstallerLog);
        fake.files.deleteFile(kUninstallerLog);
        if (!log) return fake.windows.boxes.empty() ? "" : fake.windows.boxes.back().text;
        const std::size_t from = log->rfind("Message: ");
        return from == std::string::npos ? "" : log->substr(from);
    }

    // The installation run's journal holds its commit record, or the run deleted it.
    bool installationCommitted() const {
        const std::string journal = at(kRunJournalName);
        if (const std::optional<std::string> text = fake.files.readFile(journal))
            return text->find("\nC\n") != std::string::npos;
        const std::vector<std::string> deleted = fake.faults.arguments("deleteFile");
        return std::find(deleted.begin(), deleted.end(), journal) != deleted.end();
    }

    bool installed() const {
        return fake.files.exists(logFile()) || fake.registry.keyExists(hkcu, kUninstall) ||
               fake.registry.keyExists(hklm, kUninstall);
    }

    // After a run that left something: the user closes what they held and restarts the
    // system, as the run offered.
    void userRestarts() {
        releaseHolds();
        nextStart();
    }

    void releaseHolds() {
        if (touched_.empty()) return;
        fake.files.setInUse(at(touched_), false);
        fake.files.setHeldExclusively(at(touched_), false);
        fake.files.setReadOnly(at(touched_), false);
    }

    void expectUsersFilesKept(const std::string& when) {
        for (const auto& [file, bytes] : users_)
            EXPECT_EQ(fake.files.readFile(at(file)), bytes) << when << ": the user's " << file;
        if (!changed_.empty()) {
            EXPECT_EQ(fake.files.readFile(at(changed_)), "the user changed " + changed_)
                << when << ": the module the user changed";
        }
    }

    // The finisher ran and the system started again: the machine before the first
    // installation, with the user's files and the folders that hold them.
    void expectFinished() {
        finish();
        nextStart();
        Machine expected = pristine_;
        std::set<std::string> entries(expected.files.begin(), expected.files.end());
        const std::string base = std::string(kInstallFolder).substr(3) + "\\";
        for (const auto& [file, bytes] : users_) {
            entries.insert(base);
            for (std::size_t s = file.find('\\'); s != std::string::npos;
                 s = file.find('\\', s + 1))
                entries.insert(base + file.substr(0, s + 1));
            entries.insert(base + file + " = " + bytes);
        }
        expected.files.assign(entries.begin(), entries.end());
        EXPECT_EQ(Differences(expected, look()), std::vector<std::string>{});
    }

    // The machine without the temporary folder, which holds the finisher's copy and the report
    // of a long list of kept files.
    Machine look() const {
        Machine m = machine();
        const std::string temp = std::string(fake.files.tempFolder).substr(3);
        m.files.erase(std::remove_if(m.files.begin(), m.files.end(),
                                     [&](const std::string& f) { return f.rfind(temp, 0) == 0; }),
                      m.files.end());
        return m;
    }

    Machine pristine_;
    std::map<std::string, std::string> users_;
    std::string touched_;
    std::string changed_;  // while it is still the user's
    bool held_ = false;
};

// One machine of its own for each case, inside the one test that runs them all.
class InvariantCase final : public MachineInvariantTest {
  public:
    void TestBody() override {}
    void run(const MachineCase& c, int cutAt) {
        prepare(c);
        build(c);
        if (HasFatalFailure()) return;
        runScenario(c, cutAt);
    }
    // The calls of the cut-off program up to the log's save, or to its end, as run() would
    // start it.
    int measure(const MachineCase& c, bool toTheSave) {
        prepare(c);
        build(c);
        return rehearse(c, toTheSave);
    }
};

TEST(MachineInvariants, HoldOnEveryGeneratedMachine) {
    for (unsigned seed : Seeds()) {
        const MachineCase c = MakeCase(seed);
        SCOPED_TRACE(c.describe());
        int cutAt = c.cutAt;
        if (c.cutLate) {
            int calls[2] = {};
            for (const bool toTheSave : {true, false}) {
                InvariantCase rehearsal;
                calls[toTheSave ? 0 : 1] = rehearsal.measure(c, toTheSave);
            }
            cutAt = calls[0] + 1 + static_cast<int>(c.lateAt * (calls[1] - calls[0]));
        }
        SCOPED_TRACE("cut off at call " + std::to_string(cutAt));
        {
            InvariantCase test;
            test.run(c, cutAt);
        }
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
}  // namespace vl::testing
