// The installation run over a small product with every package of the catalogue: the order of
// the packages, the saved log, each failure with its message, result and what stays on disk,
// the rollback after a failure at any write, open, close or time set, and a second
// installation into the same folder.
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "install/installation_run.h"
#include "install_test_packages.h"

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

// A failure of the run with components 0 and 1 chosen: its message, result, and what is on the
// disk afterwards besides what was there before.
struct RunFailure {
    const char* name;
    std::function<void(os::fake::FakePlatform&, Product&)> arrange;
    std::vector<std::string> messages;  // the target folder written as <T>
    int result;
    std::vector<std::string> chain;         // folders the target-folder chain made
    std::map<std::string, DiskEntry> left;  // what the rollback does not remove
};

void PrintTo(const RunFailure& c, std::ostream* out) {
    *out << c.name;
}

const std::string kT = "C:\\Program Files\\Velmora";
const std::string kLongTarget = "C:\\" + std::string(100, 'a') + "\\" + std::string(136, 'b');
const std::vector<std::string> kDefaultChain = {"C:\\Program Files\\", kT + "\\"};
const std::vector<std::string> kLongChain = {"C:\\" + std::string(100, 'a') + "\\",
                                             kLongTarget + "\\"};

std::string Replace(std::string text, const std::string& target) {
    const std::size_t at = text.find("<T>");
    return at == std::string::npos ? text : text.replace(at, 3, target);
}

class RunFailureTest : public RunTest, public ::testing::WithParamInterface<RunFailure> {};

TEST_P(RunFailureTest, IsShownOnceAndLeavesOnlyWhatTheRollbackMayNotRemove) {
    const RunFailure& c = GetParam();
    Select({kProgramComponent, kStandardModulesComponent});
    c.arrange(fake, product);
    serveAll();
    const Disk before = Snapshot(fake.files);

    EXPECT_EQ(RunInstallation(), c.result);
    std::vector<std::string> messages;
    for (const std::string& m : c.messages)
        messages.push_back(Replace(m, State().targetFolder));
    expectBoxes(messages);
    Disk expected = before;
    for (const std::string& level : c.chain)
        expected[level] = {};
    for (const auto& [path, entry] : c.left)
        expected[Replace(path, State().targetFolder)] = entry;
    EXPECT_EQ(Differences(expected, Snapshot(fake.files)), std::vector<std::string>{});
    EXPECT_TRUE(LogEntries().empty());
    EXPECT_EQ(fake.files.openStreamCount(), 0);
}

void Fail(os::fake::FakePlatform& p, const char* op, int nth) {
    p.faults.failNth(op, nth, os::kErrorAccessDenied);
}

// Packages 100 to 105 hold 310 bytes.
INSTANTIATE_TEST_SUITE_P(
    RunTest, RunFailureTest,
    ::testing::Values(RunFailure{"TargetFolderNotCreated",
                                 [](os::fake::FakePlatform& p, Product&) {
                                     p.files.addDrive('D');
                                     p.files.setDriveReadOnly('D', true);
                                     std::snprintf(State().targetFolder, kPathBufferSize,
                                                   "D:\\Velmora");
                                 },
                                 {"Failed to create D:\\Velmora"},
                                 kRunFailed,
                                 {},
                                 {}},
                      RunFailure{"LogPathTooLong",
                                 [](os::fake::FakePlatform&, Product&) {
                                     std::snprintf(State().targetFolder, kPathBufferSize, "%s",
                                                   (kLongTarget + std::string(10, 'c')).c_str());
                                 },
                                 {"Failed to create uninstall info. Aborting setup"},
                                 kRunFailed,
                                 {kLongChain[0], kLongTarget + std::string(10, 'c') + "\\"},
                                 {}},
                      // Write 340 is saw.vmd's 30th byte: the 29 before it stay, and the
                      // folders that hold them.
                      RunFailure{
                          "WriteInPackage200",
                          [](os::fake::FakePlatform& p, Product&) { Fail(p, "putByte", 340); },
                          {"Failed to write <T>\\Standard\\Osc\\saw.vmd"},
                          kRunFailed,
                          kDefaultChain,
                          {{"<T>\\Standard\\", {}},
                           {"<T>\\Standard\\Osc\\", {}},
                           {"<T>\\Standard\\Osc\\saw.vmd", Untimed(Text(50, 7).substr(0, 29))}}},
                      // The user's own file in the Help folder: it and its folder stay.
                      RunFailure{"ReadOnlyTarget",
                                 [](os::fake::FakePlatform& p, Product&) {
                                     p.files.writeFile(kT + "\\Help\\index.txt", "mine");
                                     p.files.setReadOnly(kT + "\\Help\\index.txt", true);
                                 },
                                 {"Failed to write <T>\\Help\\index.txt"},
                                 kRunFailed,
                                 {},
                                 {}},
                      RunFailure{
                          "TimeNotSet",
                          [](os::fake::FakePlatform& p, Product&) { Fail(p, "setFileTimes", 3); },
                          {"Failed to write <T>\\Help\\index.txt"},
                          kRunFailed,
                          kDefaultChain,
                          {}},
                      // Log entries 1 to 3: the log file, vl.exe, vl.hlp. A file that is not
                      // logged stays.
                      RunFailure{
                          "LogEntryNotAdded",
                          [](os::fake::FakePlatform& p, Product&) { Fail(p, "allocate@1470", 3); },
                          {"Failed to write <T>\\vl.hlp"},
                          kRunFailed,
                          kDefaultChain,
                          {{"<T>\\vl.hlp", FileOnDisk(Text(60, 2), PackedFile{}.time)}}},
                      RunFailure{"ChecksumMismatch",
                                 [](os::fake::FakePlatform& p, Product& s) {
                                     // Package 102 lists core.vmd's checksum, the stream
                                     // holds other bytes.
                                     std::string listed = WriteTestPackage(s.at(102));
                                     TestPackage other = s.at(102);
                                     other.files[0].bytes[7] ^= 0x20;
                                     const std::string decoded = WriteTestPackage(other);
                                     std::string package = listed.substr(0, StreamOffset(listed)) +
                                                           decoded.substr(StreamOffset(decoded));
                                     StoreLe32(package.data(),
                                               static_cast<std::uint32_t>(package.size()));
                                     Reseal(package);
                                     s.erase(102);
                                     p.resources.add(kPackageResourceType, 102, package);
                                 },
                                 {"Failed to write <T>\\Modules\\core.vmd"},
                                 kRunFailed,
                                 kDefaultChain,
                                 {}},
                      RunFailure{"MissingPackage",
                                 [](os::fake::FakePlatform&, Product& s) { s.erase(105); },
                                 {"The Setup file is corrupt"},
                                 kRunCorrupt,
                                 kDefaultChain,
                                 {}},
                      // The log path fits, Presets\Bass\deep.vpr does not.
                      RunFailure{"PathTooLong",
                                 [](os::fake::FakePlatform&, Product&) {
                                     std::snprintf(State().targetFolder, kPathBufferSize, "%s",
                                                   kLongTarget.c_str());
                                 },
                                 {"The Setup failed"},
                                 kRunPathTooLong,
                                 kLongChain,
                                 {}},
                      RunFailure{"CancelInTheFirstPackage",
                                 [](os::fake::FakePlatform& p, Product& s) {
                                     s.at(100).files[0].bytes = Text(1000, 1);
                                     QueueCancel(p);
                                 },
                                 {},
                                 kRunFailed,
                                 kDefaultChain,
                                 {}},
                      // Packages 100 to 105 are too small for a progress call.
                      RunFailure{"CancelInALaterPackage",
                                 [](os::fake::FakePlatform& p, Product& s) {
                                     s.at(200).files[0].bytes = Text(1000, 7);
                                     QueueCancel(p);
                                 },
                                 {},
                                 kRunFailed,
                                 kDefaultChain,
                                 {}},
                      // The decode stops right after saw.vmd's last byte.
                      RunFailure{"CancelBetweenTwoFiles",
                                 [](os::fake::FakePlatform& p, Product& s) {
                                     s.at(200).files[0].bytes = Text(257, 7);
                                     QueueCancel(p);
                                 },
                                 {},
                                 kRunFailed,
                                 kDefaultChain,
                                 {}},
                      // The uninstall program is never logged: a rollback after package 1000
                      // leaves it.
                      RunFailure{
                          "LogNotSaved",
                          [](os::fake::FakePlatform& p, Product&) { Fail(p, "write", 2); },
                          {"Failed to create uninstall info. Aborting setup"},
                          kRunFailed,
                          kDefaultChain,
                          {{"<T>\\_vlunins.exe", FileOnDisk(Text(64, 13), PackedFile{}.time)}}}),
    [](const ::testing::TestParamInfo<RunFailure>& info) { return info.param.name; });

// The rollback after a failure at any single write, open, close or time set of a target file,
// over a payload of six packages, into a new folder and over an earlier installation.
struct Scenario {
    const char* name;
    std::string target;
    std::vector<std::string> chain;  // levels the run's chain makes
    bool earlier;
};

Product PropertyPayload() {
    Product s;
    s[200] = {200,
              {"Standard", "Standard\\Osc"},
              {{"Standard\\Osc\\saw.vmd", Text(12, 1)},
               {"Standard\\Osc\\empty.vmd", ""},
               {"Standard\\readme.txt", Text(9, 2)}}};
    s[600] = {600, {"Skins", "Skins\\Dark"}, {{"Skins\\Dark\\skin.ini", Text(7, 3)}}};
    s[601] = {601, {"Skins", "Skins\\Light"}, {{"Skins\\Light\\skin.ini", Text(6, 4)}}};
    s[1000] = {1000, {}, {{"_vlunins.exe", Text(8, 5)}}};
    s[1001] = {1001, {}, {{"Velmora Home Page.url", Text(5, 6)}}};
    s[1002] = {1002, {}, {{"Velmora License.txt", Text(10, 7)}}};
    return s;
}

struct Target {
    PackageId package;
    std::string path;
    std::string bytes;
    std::uint64_t time;
};

void Prepare(os::fake::FakePlatform& p, const Scenario& scenario,
             const std::map<PackageId, std::string>& packages) {
    State() = SetupState{};
    std::snprintf(State().caption, sizeof State().caption, "Velmora 2.21 Install");
    std::snprintf(State().targetFolder, kPathBufferSize, "%s", scenario.target.c_str());
    State().progressDialog = p.windows.makeWindow("INSTALLING").handle();
    Select({kStandardModulesComponent, kSkinsComponent});
    for (const auto& [id, bytes] : packages)
        p.resources.add(kPackageResourceType, static_cast<std::uint16_t>(id), bytes);
    if (!scenario.earlier) return;
    const std::string& t = scenario.target;
    p.files.writeFile(t + "\\old.exe", "the old program");
    p.files.writeFile(t + "\\Skins\\old.ini", "an old skin");
    p.files.writeFile(t + "\\notes.txt", "the user's own");
    p.files.writeFile(t + "\\_vlunins.dat", LogFileBytes({{0, t + "\\_vlunins.dat"},
                                                          {1, t + "\\Skins"},
                                                          {0, t + "\\old.exe"},
                                                          {0, t + "\\Skins\\old.ini"}}));
}

using InstallRollbackTest = FakeTest;

TEST_F(InstallRollbackTest, AFailureAtAnyTargetFileEventLeavesOnlyWhatMayStay) {
    const Product payload = PropertyPayload();
    std::map<PackageId, std::string> packages;
    for (const auto& [id, package] : payload)
        packages[id] = WriteTestPackage(package);
    const Scenario scenarios[] = {
        {"new folder",
         "C:\\Apps\\Synth\\Velmora",
         {"C:\\Apps\\", "C:\\Apps\\Synth\\", "C:\\Apps\\Synth\\Velmora\\"},
         false},
        {"earlier installation", "C:\\Program Files\\Velmora", {}, true},
    };
    int runs = 0;
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // The target files in the order the run makes them, and the folders it lists.
        std::vector<Target> files;
        for (PackageId id : {200, 600, 601, 1000, 1001, 1002})
            for (const PackedFile& f : payload.at(id).files)
                files.push_back({id, scenario.target + "\\" + f.name, f.bytes, f.time});

        // A run without faults shows which call of each operation reaches which target file.
        std::map<std::string, std::vector<std::string>> calls;
        {
            os::fake::FakePlatform p;
            Prepare(p, scenario, packages);
            ASSERT_EQ(RunInstallation(), kRunDone);
            for (const char* op : {"putByte", "openStream", "closeStream", "openExistingForWrite"})
                calls[op] = p.faults.arguments(op);
            TheUninstallLog().clear();
        }
        // setFileTimes names host paths; each follows the openExistingForWrite of its file.
        calls["setFileTimes"] = calls["openExistingForWrite"];
        calls.erase("openExistingForWrite");

        for (const auto& [op, arguments] : calls) {
            std::map<std::string, int> seen;  // earlier calls per file
            for (std::size_t n = 1; n <= arguments.size(); ++n) {
                const std::string& path = arguments[n - 1];
                const int offset = seen[path]++;
                std::size_t failing = 0;
                while (failing < files.size() && files[failing].path != path)
                    ++failing;
                if (failing == files.size()) continue;  // the log file's own opens and closes
                SCOPED_TRACE(op + " " + std::to_string(n) + " (" + path + ")");

                os::fake::FakePlatform p;
                Prepare(p, scenario, packages);
                Disk expected = Snapshot(p.files);
                p.faults.failNth(op, static_cast<int>(n), os::kErrorWriteFault);
                ++runs;
                EXPECT_EQ(RunInstallation(), kRunFailed);
                EXPECT_EQ(p.windows.messageTexts(),
                          std::vector<std::string>{"Failed to write " + path});

                for (const std::string& level : scenario.chain)
                    expected[level] = {};
                // Files of the uninstall program made before the failure are not logged; the
                // failing file stays as far as it was written unless it was logged.
                std::vector<std::pair<std::string, DiskEntry>> kept;
                for (std::size_t i = 0; i < failing; ++i)
                    if (files[i].package == kUninstallProgramPackage)
                        kept.push_back({files[i].path, FileOnDisk(files[i].bytes, files[i].time)});
                const Target& f = files[failing];
                if (op == "putByte")
                    kept.push_back({f.path, Untimed(f.bytes.substr(0, offset))});
                else if (op == "closeStream")
                    kept.push_back({f.path, Untimed(f.bytes)});
                else if (op == "setFileTimes" && f.package == kUninstallProgramPackage)
                    kept.push_back({f.path, Untimed(f.bytes)});
                for (const auto& [path, entry] : kept) {
                    expected[path] = entry;
                    // With the folders that hold it.
                    for (std::size_t cut = path.rfind('\\'); cut > scenario.target.size();
                         cut = path.rfind('\\', cut - 1))
                        expected[path.substr(0, cut + 1)] = {};
                }
                EXPECT_EQ(Differences(expected, Snapshot(p.files)), std::vector<std::string>{});
                EXPECT_TRUE(LogEntries().empty());
                TheFileTable().resize(0);
            }
        }
    }
    EXPECT_EQ(runs, 2 * (57 + 3 * 8));  // every byte, and each file's open, close and time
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
