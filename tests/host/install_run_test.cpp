// The installation run over a small product with every package of the catalogue: the order of
// the packages, the saved log, each failure with its message and result and the disk as it was
// before, the rollback after a failure at any write, open, close, time set or rename, and a
// second installation into the same folder.
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "install/extract_package.h"
#include "install/kept_aside.h"
#include "install_test_packages.h"
#include "system/installation_run.h"

namespace vl::testing {
namespace {

using Product = std::map<PackageId, TestPackage>;

const std::string kDriver = std::string("MZ\x90\0", 4) +
                            std::string("Velmora MIDI pipe driver\0", 25) + std::string(64, '\xCC');

// Every package of the catalogue, small. Package 104 holds an empty file, 103 folders only,
// and 600 and 601 share the folder Skins.
Product SmallProduct() {
    const TestPackage all[] = {
        {100, {}, {{"vl.exe", Text(120, 1)}, {"vl.hlp", Text(60, 2)}}},
        {101, {"Help"}, {{"Help\\index.txt", Text(30, 3)}}},
        {102, {"Modules"}, {{"Modules\\core.vmd", Text(40, 4)}}},
        {103, {"Work"}, {}},
        {104, {}, {{"Velmora.ini", ""}}},
        {105,
         {"Presets", "Presets\\Bass"},
         {{"Presets\\Bass\\deep.vpr", Text(25, 5)}, {"Presets\\lead.vpr", Text(35, 6)}}},
        {200,
         {"Standard", "Standard\\Osc"},
         {{"Standard\\Osc\\saw.vmd", Text(50, 7)}, {"Standard\\Osc\\sine.vmd", Text(45, 8)}}},
        {300, {"Library"}, {{"Library\\reverb.vmd", Text(30, 9)}}},
        {400, {}, {{"_vemop16.drv", kDriver}}},
        {450, {}, {{"_vemop32.dll", kDriver}}},
        {500, {"Examples"}, {{"Examples\\first.vpt", Text(40, 10)}}},
        {600, {"Skins", "Skins\\Dark"}, {{"Skins\\Dark\\skin.ini", Text(20, 11)}}},
        {601, {"Skins", "Skins\\Light"}, {{"Skins\\Light\\skin.ini", Text(22, 12)}}},
        {1000, {}, {{"_vlunins.exe", Text(64, 13)}}},
        {1001, {}, {{"Velmora Home Page.url", "[InternetShortcut]\r\nURL=http://velmora/\r\n"}}},
        {1002, {}, {{"Velmora License.txt", Text(80, 14)}}},
    };
    Product product;
    for (const TestPackage& s : all)
        product[s.id] = s;
    return product;
}

void Serve(os::fake::FakePlatform& platform, const Product& product) {
    for (const auto& [id, package] : product)
        platform.resources.add(kPackageResourceType, static_cast<std::uint16_t>(id),
                               WriteTestPackage(package));
}

void Select(std::initializer_list<int> components) {
    for (int k = 0; k < kComponentCount; ++k)
        State().selected[k] = 0;
    for (int k : components)
        State().selected[k] = 1;
}

std::vector<PackageId> ChosenPackages() {
    std::vector<PackageId> ids;
    for (int k = 0; k < kComponentCount; ++k)
        if (State().selected[k] != 0 || k == kAlwaysInstalledComponent)
            for (const PackageId* id = PackagesOf(k); *id >= 0; ++id)
                ids.push_back(*id);
    return ids;
}

// The log an installation of the packages into the folder writes: the log file, then each
// package's folders and files, each entry once, the uninstall program's files left out.
std::vector<LoggedEntry> ExpectedLog(const std::string& folder, const Product& product,
                                     const std::vector<PackageId>& ids,
                                     std::vector<LoggedEntry> earlier = {}) {
    std::vector<LoggedEntry> log = std::move(earlier);
    auto add = [&](std::int32_t kind, const std::string& path) {
        for (const LoggedEntry& e : log) {
            if (e.kind != kind || e.path.size() != path.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < path.size(); ++i)
                same = same && std::tolower(static_cast<unsigned char>(e.path[i])) ==
                                   std::tolower(static_cast<unsigned char>(path[i]));
            if (same) return;
        }
        log.push_back({kind, path});
    };
    add(UninstallLog::kFile, folder + "\\_vlunins.dat");
    for (PackageId id : ids) {
        for (const std::string& f : product.at(id).folders)
            add(UninstallLog::kFolder, folder + "\\" + f);
        if (id == kUninstallProgramPackage) continue;
        for (const PackedFile& f : product.at(id).files)
            add(UninstallLog::kFile, folder + "\\" + f.name);
    }
    return log;
}

class RunTest : public InstallTest {
  protected:
    RunTest() : product(SmallProduct()) {}
    void serveAll() { Serve(fake, product); }
    std::string logFile() const { return std::string(State().targetFolder) + "\\_vlunins.dat"; }
    void expectBoxes(const std::vector<std::string>& texts) {
        EXPECT_EQ(fake.windows.messageTexts(), texts);
        for (const os::fake::MessageBoxRecord& box : fake.windows.boxes) {
            EXPECT_EQ(box.owner, dialog->handle());
            EXPECT_EQ(box.title, "Velmora 2.21 Install");
            EXPECT_EQ(box.flags, os::kMbOk);
        }
    }
    Product product;
};

TEST_F(RunTest, AFullInstallationLogsTheLogFileEveryFolderAndEveryFileButTheUninstallProgram) {
    UseNtPipePackage();
    Select({0, 1, 2, 3, 4, 5});
    serveAll();
    EXPECT_EQ(RunInstallation(), kRunDone);
    expectBoxes({});
    EXPECT_EQ(State().selected[kAlwaysInstalledComponent], 1);

    const std::vector<PackageId> order = {100, 101, 102, 103, 104,  105,  200, 300,
                                          450, 500, 600, 601, 1000, 1001, 1002};
    EXPECT_EQ(std::vector<PackageId>(fake.resources.lookups.begin(), fake.resources.lookups.end()),
              order);
    const std::string folder = "C:\\Program Files\\Velmora";
    EXPECT_EQ(ParseLogFile(fake.files.readFile(logFile())), ExpectedLog(folder, product, order));
    for (PackageId id : order)
        for (const PackedFile& f : product.at(id).files) {
            if (id == kPipeDriverNtPackage) continue;  // moved into the system folder
            EXPECT_EQ(fake.files.readFile(folder + "\\" + f.name), f.bytes) << f.name;
            EXPECT_EQ(fake.files.times(folder + "\\" + f.name)->creation, f.time) << f.name;
        }
    EXPECT_TRUE(fake.files.isFolder(folder + "\\Work"));
    EXPECT_EQ(fake.files.readFile(fake.files.systemFolder + "\\vemopipe.dll"), kDriver);
    EXPECT_EQ(fake.faults.callCount("createShortcut"), 5);
    EXPECT_TRUE(
        fake.registry.value(os::kHkeyCurrentUser, "SOFTWARE\\Kestrin\\Velmora", "InstallDir"));
    int bytes = 0;
    for (PackageId id : order)
        for (const PackedFile& f : product.at(id).files)
            bytes += static_cast<int>(f.bytes.size());
    EXPECT_EQ(State().progressBytes, bytes);
}

TEST_F(RunTest, WithOnlyExamplesThePackagesAre500AndTheAlwaysInstalledOnes) {
    Select({kExamplesComponent});
    serveAll();
    EXPECT_EQ(RunInstallation(), kRunDone);
    EXPECT_EQ(std::vector<PackageId>(fake.resources.lookups.begin(), fake.resources.lookups.end()),
              (std::vector<PackageId>{500, 1000, 1001, 1002}));
    EXPECT_EQ(State().selected[kAlwaysInstalledComponent], 1);
    EXPECT_EQ(fake.faults.callCount("systemDirectory"), 0);  // no pipe driver
}

TEST_F(RunTest, RegistrationFailuresAreSilent) {
    Select({kProgramComponent});
    serveAll();
    fake.faults.failAlways("createKey", os::kErrorAccessDenied);
    EXPECT_EQ(RunInstallation(), kRunDone);
    expectBoxes({});
}

TEST_F(RunTest, ShortcutOrDriverFailuresKeepTheFilesAndTheLog) {
    UseNtPipePackage();
    Select({kProgramComponent, kPipeDriverComponent});
    serveAll();
    fake.faults.failNth("createShortcut", 2, os::kErrorAccessDenied);
    EXPECT_EQ(RunInstallation(), kRunFailed);
    expectBoxes({"Failed to create the Start Menu items"});
    EXPECT_EQ(fake.faults.callCount("systemDirectory"), 0);  // the driver comes after them
    EXPECT_EQ(ParseLogFile(fake.files.readFile(logFile())),
              ExpectedLog(State().targetFolder, product, ChosenPackages()));
    EXPECT_EQ(fake.files.readFile("C:\\Program Files\\Velmora\\vl.exe"), Text(120, 1));

    fake.windows.boxes.clear();
    fake.faults.failNth("systemDirectory", 1, os::kErrorAccessDenied);
    EXPECT_EQ(RunInstallation(), kRunFailed);
    expectBoxes({"Failed to install the Vemo Pipe driver"});
    EXPECT_EQ(fake.faults.callCount("createShortcut"), 7);
    EXPECT_EQ(fake.files.readFile("C:\\Program Files\\Velmora\\vl.exe"), Text(120, 1));
    EXPECT_TRUE(fake.files.exists(logFile()));
}

// A failure of the run with components 0 and 1 chosen: its message and result. Afterwards the
// disk is as it was before, the target folder that the run made gone as well.
struct RunFailure {
    const char* name;
    std::function<void(os::fake::FakePlatform&, Product&)> arrange;
    std::vector<std::string> messages;  // the target folder written as <T>
    int result;
    bool undoneBeforeTheMessage;  // the disk is as before when the message appears
};

void PrintTo(const RunFailure& c, std::ostream* out) {
    *out << c.name;
}

const std::string kT = "C:\\Program Files\\Velmora";
const std::string kLongTarget = "C:\\" + std::string(100, 'a') + "\\" + std::string(136, 'b');

std::string Replace(std::string text, const std::string& target) {
    const std::size_t at = text.find("<T>");
    return at == std::string::npos ? text : text.replace(at, 3, target);
}

class RunFailureTest : public RunTest, public ::testing::WithParamInterface<RunFailure> {};

TEST_P(RunFailureTest, IsShownOnceAndLeavesTheDiskAsItWas) {
    const RunFailure& c = GetParam();
    Select({kProgramComponent, kStandardModulesComponent});
    c.arrange(fake, product);
    serveAll();
    const Disk before = Snapshot(fake.files);
    std::optional<Disk> atTheMessage;
    fake.windows.onMessageBox = [&](const os::fake::MessageBoxRecord&) {
        if (!atTheMessage) atTheMessage = Snapshot(fake.files);
        return os::kIdOk;
    };

    EXPECT_EQ(RunInstallation(), c.result);
    std::vector<std::string> messages;
    for (const std::string& m : c.messages)
        messages.push_back(Replace(m, State().targetFolder));
    expectBoxes(messages);
    EXPECT_EQ(Differences(before, Snapshot(fake.files)), std::vector<std::string>{});
    if (c.undoneBeforeTheMessage) {
        ASSERT_TRUE(atTheMessage);
        EXPECT_EQ(Differences(before, *atTheMessage), std::vector<std::string>{});
    }
    EXPECT_TRUE(LogEntries().empty());
    EXPECT_EQ(fake.files.openStreamCount(), 0);
}

void Fail(os::fake::FakePlatform& p, const char* op, int nth) {
    p.faults.failNth(op, nth, os::kErrorAccessDenied);
}

// Packages 100 to 105 hold 310 bytes.
INSTANTIATE_TEST_SUITE_P(
    RunTest, RunFailureTest,
    ::testing::Values(
        RunFailure{"TargetFolderNotCreated",
                   [](os::fake::FakePlatform& p, Product&) {
                       p.files.addDrive('D');
                       p.files.setDriveReadOnly('D', true);
                       std::snprintf(State().targetFolder, kPathBufferSize, "D:\\Velmora");
                   },
                   {"Failed to create D:\\Velmora"},
                   kRunFailed,
                   true},
        // The first level is made, the second refused: the first goes again.
        RunFailure{"TargetFolderHalfMade",
                   [](os::fake::FakePlatform& p, Product&) { Fail(p, "createFolder", 2); },
                   {"Failed to create <T>"},
                   kRunFailed,
                   true},
        RunFailure{"LogPathTooLong",
                   [](os::fake::FakePlatform&, Product&) {
                       std::snprintf(State().targetFolder, kPathBufferSize, "%s",
                                     (kLongTarget + std::string(10, 'c')).c_str());
                   },
                   {"Failed to create uninstall info. Aborting setup"},
                   kRunFailed,
                   true},
        // Write 340 is saw.vmd's 30th byte: the 29 before it, and the folders that hold
        // them, go with the rest.
        RunFailure{"WriteInPackage200",
                   [](os::fake::FakePlatform& p, Product&) { Fail(p, "putByte", 340); },
                   {"Failed to write <T>\\Standard\\Osc\\saw.vmd"},
                   kRunFailed,
                   false},
        // The user's own file in the Help folder: it and its folder stay.
        RunFailure{"ReadOnlyTarget",
                   [](os::fake::FakePlatform& p, Product&) {
                       p.files.writeFile(kT + "\\Help\\index.txt", "mine");
                       p.files.setReadOnly(kT + "\\Help\\index.txt", true);
                   },
                   {"Failed to write <T>\\Help\\index.txt"},
                   kRunFailed,
                   false},
        RunFailure{"TimeNotSet",
                   [](os::fake::FakePlatform& p, Product&) { Fail(p, "setFileTimes", 3); },
                   {"Failed to write <T>\\Help\\index.txt"},
                   kRunFailed,
                   false},
        // Log entries 1 to 3: the log file, vl.exe, vl.hlp. The file that is not logged goes
        // all the same.
        RunFailure{"LogEntryNotAdded",
                   [](os::fake::FakePlatform& p, Product&) { Fail(p, "allocate@1470", 3); },
                   {"Failed to write <T>\\vl.hlp"},
                   kRunFailed,
                   false},
        RunFailure{"ChecksumMismatch",
                   [](os::fake::FakePlatform& p, Product& s) {
                       // Package 102 lists core.vmd's checksum, the stream holds other bytes.
                       std::string listed = WriteTestPackage(s.at(102));
                       TestPackage other = s.at(102);
                       other.files[0].bytes[7] ^= 0x20;
                       const std::string decoded = WriteTestPackage(other);
                       std::string package = listed.substr(0, StreamOffset(listed)) +
                                             decoded.substr(StreamOffset(decoded));
                       StoreLe32(package.data(), static_cast<std::uint32_t>(package.size()));
                       Reseal(package);
                       s.erase(102);
                       p.resources.add(kPackageResourceType, 102, package);
                   },
                   {"Failed to write <T>\\Modules\\core.vmd"},
                   kRunFailed,
                   false},
        RunFailure{"MissingPackage",
                   [](os::fake::FakePlatform&, Product& s) { s.erase(105); },
                   {"The Setup file is corrupt"},
                   kRunCorrupt,
                   true},
        // The log path fits, Presets\Bass\deep.vpr does not.
        RunFailure{"PathTooLong",
                   [](os::fake::FakePlatform&, Product&) {
                       std::snprintf(State().targetFolder, kPathBufferSize, "%s",
                                     kLongTarget.c_str());
                   },
                   {"The Setup failed"},
                   kRunPathTooLong,
                   true},
        RunFailure{"CancelInTheFirstPackage",
                   [](os::fake::FakePlatform& p, Product& s) {
                       s.at(100).files[0].bytes = Text(1000, 1);
                       QueueCancel(p);
                   },
                   {},
                   kRunFailed,
                   false},
        // Packages 100 to 105 are too small for a progress call.
        RunFailure{"CancelInALaterPackage",
                   [](os::fake::FakePlatform& p, Product& s) {
                       s.at(200).files[0].bytes = Text(1000, 7);
                       QueueCancel(p);
                   },
                   {},
                   kRunFailed,
                   false},
        // The decode stops right after saw.vmd's last byte.
        RunFailure{"CancelBetweenTwoFiles",
                   [](os::fake::FakePlatform& p, Product& s) {
                       s.at(200).files[0].bytes = Text(257, 7);
                       QueueCancel(p);
                   },
                   {},
                   kRunFailed,
                   false},
        // The decode stops right after the last byte of package 200 (212 and 45 bytes): every
        // file of it is complete, and the later packages are too small for a progress call,
        // so only the run itself can notice the Cancel.
        RunFailure{"CancelAtTheLastByteOfAPackage",
                   [](os::fake::FakePlatform& p, Product& s) {
                       s.at(200).files[0].bytes = Text(212, 7);
                       QueueCancel(p);
                   },
                   {},
                   kRunFailed,
                   false},
        RunFailure{
            "LogNotSaved",
            [](os::fake::FakePlatform& p,
               Product&) { p.faults.failOn("write", kT + "\\_vlunins.new", os::kErrorWriteFault); },
            {"Failed to create uninstall info. Aborting setup"},
            kRunFailed,
            false}),
    [](const ::testing::TestParamInfo<RunFailure>& info) { return info.param.name; });

// The rollback after a failure at any single call of the run that writes, opens, closes, times
// or renames, over a payload of six packages: into a new folder, and as a second installation
// over a first one in which the user changed a Standard module, in both families (the log is
// put in place by one replacing move on NT, by renames on 95/98/Me).
struct Scenario {
    const char* name;
    std::string target;
    bool earlier;
    bool nt;
};

Product PropertyPayload() {
    Product s;
    s[200] = {200,
              {"Standard", "Standard\\Osc"},
              {{"Standard\\Osc\\saw.vmd", Text(12, 1)},
               {"Standard\\Osc\\empty.vmd", ""},
               {"Standard\\readme.txt", Text(9, 2)}}};
    s[600] = {600, {"Skins", "Skins\\Dark"}, {{"Skins\\Dark\\skin.ini", Text(7, 3)}}};
    // Package 601 lists Skins\Dark as well, which holds a file that 600 moved aside.
    s[601] = {
        601, {"Skins", "Skins\\Dark", "Skins\\Light"}, {{"Skins\\Light\\skin.ini", Text(6, 4)}}};
    s[1000] = {1000, {}, {{"_vlunins.exe", Text(8, 5)}}};
    s[1001] = {1001, {}, {{"Velmora Home Page.url", Text(5, 6)}}};
    s[1002] = {1002, {}, {{"Velmora License.txt", Text(10, 7)}}};
    return s;
}

void StartRun(os::fake::FakePlatform& p, const Scenario& scenario) {
    State() = SetupState{};
    std::snprintf(State().caption, sizeof State().caption, "Velmora 2.21 Install");
    std::snprintf(State().targetFolder, kPathBufferSize, "%s", scenario.target.c_str());
    State().progressDialog = p.windows.makeWindow("INSTALLING").handle();
    Select({kStandardModulesComponent, kSkinsComponent});
}

// The machine before the run: for a second installation, the first one made by the run itself,
// then a module the user changed and a file of the user's own; the fault plan starts counting
// afresh.
void Prepare(os::fake::FakePlatform& p, const Scenario& scenario,
             const std::map<PackageId, std::string>& packages) {
    if (scenario.nt)
        p.process.setNtFamily();
    else
        p.process.set9xFamily();
    for (const auto& [id, bytes] : packages)
        p.resources.add(kPackageResourceType, static_cast<std::uint16_t>(id), bytes);
    if (scenario.earlier) {
        StartRun(p, scenario);
        ASSERT_EQ(RunInstallation(), kRunDone);
        TheUninstallLog().clear();
        const std::string module = scenario.target + "\\Standard\\Osc\\saw.vmd";
        p.files.writeFile(module, "the user's own patch");
        ASSERT_EQ(SetFileTimes(module.c_str(), 0x01D0000000000000ull), 1);
        p.files.writeFile(scenario.target + "\\Skins\\notes.txt", "the user's own");
    }
    StartRun(p, scenario);
    p.faults.clear();
    p.windows.boxes.clear();
}

using InstallRollbackTest = FakeTest;

TEST_F(InstallRollbackTest, AFailureAtAnyCallOfTheRunLeavesTheMachineAsItWas) {
    const Product payload = PropertyPayload();
    std::map<PackageId, std::string> packages;
    for (const auto& [id, package] : payload)
        packages[id] = WriteTestPackage(package);
    const Scenario scenarios[] = {
        {"new folder", "C:\\Apps\\Synth\\Velmora", false, true},
        {"second installation, NT", "C:\\Program Files\\Velmora", true, true},
        {"second installation, 95/98/Me", "C:\\Program Files\\Velmora", true, false},
    };
    const std::vector<std::string> ops = {"putByte",     "write",        "openStream",
                                          "closeStream", "setFileTimes", "openExistingForWrite",
                                          "closeHandle", "renameFile",   "moveFile",
                                          "flushStream"};
    int runs = 0;
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // A run without faults shows which calls of each operation reach into the target
        // folder (named as the program does, or as its host path).
        std::map<std::string, std::vector<std::string>> calls;
        std::map<std::string, std::size_t> journalBeforeSave;
        std::string host;
        {
            os::fake::FakePlatform p;
            Prepare(p, scenario, packages);
            ASSERT_EQ(RunInstallation(), kRunDone);
            for (const std::string& op : ops)
                calls[op] = p.faults.arguments(op);
            // The journal's records up to the log's save, whose last step renames the new log
            // into place: the run is complete after it, whatever the later steps give.
            for (const std::string& call :
                 p.faults.sequence({"write", "flushStream", "renameFile"})) {
                if (call == "renameFile " + scenario.target + "\\_vlunins.new") break;
                for (const char* op : {"write", "flushStream"})
                    if (call == std::string(op) + " " + scenario.target + "\\_vlunins.jnl")
                        ++journalBeforeSave[op];
            }
            host = p.files.hostPath(scenario.target);
            TheUninstallLog().clear();
        }
        auto inTarget = [&](const std::string& argument) {
            return argument.rfind(scenario.target + "\\", 0) == 0 ||
                   (argument.size() > host.size() && argument.rfind(host + "/", 0) == 0 &&
                    argument.find(host) == 0);
        };
        if (scenario.earlier) {
            // Each earlier file moved aside, and in both families the log's two renames (the
            // earlier log waits aside until the run is complete); the earlier shortcuts wait
            // aside in the Start menu.
            std::set<std::string> renamed;
            for (const std::string& from : calls["renameFile"])
                if (inTarget(from)) renamed.insert(from);
            EXPECT_EQ(renamed.size(), 10u);
        }
        // The opens that read the earlier log come first; one that fails finds no earlier log,
        // as on a first installation.
        std::size_t loadOpens = 0;
        for (const std::string& a : calls["openStream"]) {
            if (a != scenario.target + "\\_vlunins.dat" && a != scenario.target + "\\_vlunins.old")
                break;
            ++loadOpens;
        }
        ASSERT_EQ(loadOpens, scenario.earlier ? 1u : 2u);
        for (const auto& [op, arguments] : calls)
            for (std::size_t n = op == "openStream" ? loadOpens + 1 : 1; n <= arguments.size();
                 ++n) {
                if (!inTarget(arguments[n - 1])) continue;  // the shortcuts, after the log
                // Closing the earlier log after reading it: nothing was written.
                if (op == "closeStream" && arguments[n - 1] == scenario.target + "\\_vlunins.dat")
                    continue;
                // Closing the journal, whose records were written through before, and its
                // records after the log's save (the registration's, the shortcuts', the
                // driver's and the commit): the run is complete without them (its kept files
                // then stay, under names the uninstaller knows).
                const std::string journal = scenario.target + "\\_vlunins.jnl";
                if (arguments[n - 1] == journal &&
                    (op == "closeStream" ||
                     ((op == "write" || op == "flushStream") && n > journalBeforeSave[op])))
                    continue;
                SCOPED_TRACE(op + " " + std::to_string(n) + " " + arguments[n - 1]);
                os::fake::FakePlatform p;
                Prepare(p, scenario, packages);
                const Disk before = Snapshot(p.files);
                p.faults.failNth(op, static_cast<int>(n), os::kErrorWriteFault);
                ++runs;
                EXPECT_EQ(RunInstallation(), kRunFailed);
                const std::vector<std::string> texts = p.windows.messageTexts();
                ASSERT_EQ(texts.size(), 1u);
                EXPECT_TRUE(texts[0].rfind("Failed to write " + scenario.target, 0) == 0 ||
                            texts[0] == "Failed to create uninstall info. Aborting setup")
                    << texts[0];
                EXPECT_EQ(Differences(before, Snapshot(p.files)), std::vector<std::string>{});
                EXPECT_TRUE(LogEntries().empty());
                EXPECT_EQ(p.files.openStreamCount(), 0);
                TheFileTable().resize(0);
            }
    }
    EXPECT_GT(runs, 3 * 57);  // at least every byte of every scenario
}

// Kept names that no journal holds are left alone by a run (one may be the only copy of a
// user's file); the run takes the next free name beside them.
TEST_F(InstallRollbackTest, KeptFilesThatNoJournalNamesStayAsTheyAre) {
    const Product payload = PropertyPayload();
    std::map<PackageId, std::string> packages;
    for (const auto& [id, package] : payload)
        packages[id] = WriteTestPackage(package);
    const Scenario scenario{"second installation", "C:\\Program Files\\Velmora", true, true};
    Prepare(fake, scenario, packages);
    const std::string& t = scenario.target;
    const std::vector<std::string> left = {t + "\\Standard\\Osc\\_vlk0001.tmp",
                                           t + "\\Skins\\_vlk0007.tmp"};
    for (const std::string& path : left)
        fake.files.writeFile(path, "an earlier file");
    ASSERT_EQ(RunInstallation(), kRunDone);
    for (const std::string& path : left)
        EXPECT_EQ(fake.files.readFile(path), "an earlier file") << path;
    EXPECT_FALSE(fake.files.exists(t + "\\Standard\\Osc\\_vlk0002.tmp"));
    EXPECT_EQ(fake.files.readFile(t + "\\Standard\\Osc\\saw.vmd"), Text(12, 1));
    EXPECT_FALSE(fake.files.exists(t + "\\_vlunins.jnl"));
}

TEST(KeptAsideNames, ArePatternedAndFitWhereverTheirOriginalFits) {
    for (const char* name : {"_vlk0001.tmp", "_VLK00AF.TMP", "_vlkffff.tmp"})
        EXPECT_TRUE(IsKeptAsideName(name)) << name;
    for (const char* name : {"_vlk001.tmp", "_vlk00001.tmp", "_vlk00g1.tmp", "_vlk0001.tmpx",
                             "vlk00001.tmp", "_vlunins.dat", "_vlk0001.dat", ""})
        EXPECT_FALSE(IsKeptAsideName(name)) << name;
    PathBuffer kept;
    ASSERT_TRUE(KeptAsidePath("C:\\T\\Skins\\skin.ini", "C:\\T", 0x2B, kept));
    EXPECT_STREQ(kept, "C:\\T\\Skins\\_vlk002B.tmp");
    // A file of 255 characters whose folder leaves no room for the kept name beside it: the
    // installation folder takes the kept file.
    const std::string top = "C:\\" + std::string(100, 't');
    const std::string deep = top + "\\" + std::string(147, 'd') + "\\a.b";
    ASSERT_EQ(deep.size(), 255u);
    ASSERT_TRUE(KeptAsidePath(deep.c_str(), top.c_str(), 1, kept));
    EXPECT_EQ(std::string(kept), top + "\\_vlk0001.tmp");
    const std::string tooDeep = "C:\\" + std::string(248, 'd') + "\\a.b";
    EXPECT_FALSE(KeptAsidePath(tooDeep.c_str(), tooDeep.c_str(), 1, kept));
}

// A file in a folder so deep that no kept name fits beside it: its earlier version waits in the
// installation folder, a failed run puts it back, a complete one replaces it.
TEST_F(RunTest, AFileWhoseKeptNameDoesNotFitBesideItIsKeptInTheInstallationFolder) {
    const std::string deep = std::string(245, 'd');
    product.at(200) = {200, {deep}, {{deep + "\\a.b", Text(20, 7)}}};
    target("C:\\T");
    Select({kStandardModulesComponent});
    serveAll();
    ASSERT_EQ(RunInstallation(), kRunDone);
    const std::string file = "C:\\T\\" + deep + "\\a.b";
    ASSERT_EQ(file.size(), 254u);  // a kept name beside it would need 263 characters
    fake.files.writeFile(file, "the user's");

    fake.faults.failOn("openStream", "C:\\T\\Velmora License.txt", os::kErrorAccessDenied);
    EXPECT_EQ(RunInstallation(), kRunFailed);
    EXPECT_EQ(fake.files.readFile(file), "the user's");
    fake.faults.clear();
    fake.windows.boxes.clear();
    EXPECT_EQ(RunInstallation(), kRunDone);
    expectBoxes({});
    EXPECT_EQ(fake.files.readFile(file), Text(20, 7));
    for (const std::string& entry : fake.files.tree("C:\\T"))
        EXPECT_EQ(entry.find("_vlk"), std::string::npos) << entry;
}

TEST_F(RunTest, ASecondInstallationAddsOnlyWhatIsNewToTheFirstOnesLog) {
    Select({kStandardModulesComponent});
    serveAll();
    ASSERT_EQ(RunInstallation(), kRunDone);
    const std::vector<LoggedEntry> first = *ParseLogFile(fake.files.readFile(logFile()));
    EXPECT_EQ(first, ExpectedLog(kT, product, ChosenPackages()));

    // The same folder and package 200 spelt in other letter cases, and one file more.
    std::snprintf(State().targetFolder, kPathBufferSize, "c:\\program files\\VELMORA");
    TestPackage& p200 = product.at(200);
    p200.folders = {"STANDARD", "standard\\OSC"};
    p200.files[0].name = "STANDARD\\osc\\SAW.VMD";
    p200.files.push_back({"Standard\\Osc\\square.vmd", Text(33, 20)});
    fake.resources.remove(kPackageResourceType, 200);
    serve(p200);
    Select({kStandardModulesComponent, kSkinsComponent});
    ASSERT_EQ(RunInstallation(), kRunDone);

    const std::string t = State().targetFolder;
    std::vector<LoggedEntry> expected = first;
    for (const LoggedEntry& e : std::vector<LoggedEntry>{{0, t + "\\Standard\\Osc\\square.vmd"},
                                                         {1, t + "\\Skins"},
                                                         {1, t + "\\Skins\\Dark"},
                                                         {0, t + "\\Skins\\Dark\\skin.ini"},
                                                         {1, t + "\\Skins\\Light"},
                                                         {0, t + "\\Skins\\Light\\skin.ini"}})
        expected.push_back(e);
    EXPECT_EQ(ParseLogFile(fake.files.readFile(logFile())), expected);
    EXPECT_EQ(fake.files.readFile(kT + "\\Standard\\Osc\\saw.vmd"), Text(50, 7));
}

}  // namespace
}  // namespace vl::testing
