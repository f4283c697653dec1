// When an uninstallation is finished: nothing of the installation is left but the user's own
// files and the folders that hold them, at any depth, and the names that cut-off runs leave
// behind count as the installation's. Then the log, the program and the entry go and the exit
// code is 0; whatever of the installation is left keeps them, and the next run finishes.
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "dialogs/reporter.h"
#include "support/expected_keys.h"
#include "uninstall/uninstall_result.h"
#include "uninstall_support.h"

namespace vl::testing {
namespace {

constexpr const char* kRemovedExceptNamed =
    "Velmora was removed from your computer, except for what is named below.\n\n";
constexpr const char* kUsersFilesHeading =
    "These files and folders in the Velmora folder are not part of Velmora. They were kept, "
    "with the folders that hold them:\n";

// Installed as in UninstallTest, and with the folders of the library and a second skin, where a
// synthesizer's user keeps files of their own.
class FinishTest : public UninstallTest, public ::testing::WithParamInterface<bool> {
  protected:
    FinishTest() {
        if (!GetParam()) use9x();
    }

    void installWithLibrary() {
        install();
        UninstallLog& log = TheUninstallLog();
        ASSERT_EQ(log.load(logFile().c_str()), 1);
        for (const char* f : {"Library", "Library\\User", "Library\\Kestrin",
                              "Library\\Kestrin\\Voices", "Skins\\Graphite"}) {
            fake.files.makeFolder(at(f));
            log.add(at(f).c_str(), UninstallLog::kFolder);
        }
        for (const char* f :
             {"Library\\Kestrin\\Voices\\Fat Bass.vmd", "Skins\\Graphite\\skin.dll"}) {
            fake.files.writeFile(at(f), std::string("payload ") + f);
            log.add(at(f).c_str(), UninstallLog::kFile);
        }
        ASSERT_EQ(log.save(logFile().c_str()), 1);
        log.clear();
    }

    os::RegKey entryRoot() const { return nt() ? hkcu : hklm; }
    // The machine before the installation, with the user's files (relative to the installation
    // folder, each holding its own name) and the folders that hold them.
    Machine withUsersFiles(Machine m, const std::vector<std::string>& files) const {
        std::set<std::string> entries(m.files.begin(), m.files.end());
        const std::string base = "Program Files\\Velmora\\";
        for (const std::string& f : files) {
            entries.insert(base);
            for (std::size_t s = f.find('\\'); s != std::string::npos; s = f.find('\\', s + 1))
                entries.insert(base + f.substr(0, s + 1));
            entries.insert(base + f + " = " + f);
        }
        m.files.assign(entries.begin(), entries.end());
        return m;
    }

    // The log's entries, as "F path" and "D path", in any order.
    std::set<std::string> logged() const {
        UninstallLog log;
        EXPECT_EQ(log.load(logFile().c_str()), 1);
        std::set<std::string> out;
        for (const auto* n = log.entries.head; n != nullptr; n = n->next)
            out.insert((n->item->kind == UninstallLog::kFile ? "F " : "D ") +
                       std::string(n->item->path.get()));
        return out;
    }

    std::string message() const {
        return fake.windows.boxes.empty() ? "" : fake.windows.boxes.back().text;
    }

    // A finished uninstallation: exit code 0, the message names only the user's files (by the
    // outermost item that is not the product's), the entry and the program go, and after the
    // next start the machine is the one before, with the user's files.
    void expectFinished(int code, const Machine& before, const std::vector<std::string>& files,
                        const std::vector<std::string>& named) {
        EXPECT_EQ(code, kUninstallDone) << message();
        std::string expected = "Velmora was removed from your computer.";
        if (!named.empty()) {
            expected = std::string(kRemovedExceptNamed) + kUsersFilesHeading;
            for (const std::string& n : named)
                expected += at(n) + (&n == &named.back() ? "" : "\n");
        }
        EXPECT_EQ(message(), expected);
        EXPECT_FALSE(fake.registry.keyExists(entryRoot(), kUninstall));
        EXPECT_FALSE(fake.registry.keyExists(hkcu, kProduct));
        EXPECT_FALSE(fake.files.exists(logFile()));
        finish();
        nextStart();
        EXPECT_EQ(machine(), withUsersFiles(before, files));
    }
};

struct Placement {
    const char* file;   // below the installation folder
    const char* named;  // the item the message names: the file, or the user's outermost folder
};

// Below the folder itself and one to three levels down in folders of the product, directly or
// in folders of the user's own.
const Placement kPlacements[] = {
    {"notes.txt", "notes.txt"},
    {"Work\\mine.vlp", "Work\\mine.vlp"},
    {"Library\\User\\My Bass.vmd", "Library\\User\\My Bass.vmd"},
    {"Skins\\Graphite\\notes.txt", "Skins\\Graphite\\notes.txt"},
    {"Library\\Kestrin\\Voices\\My Lead.vmd", "Library\\Kestrin\\Voices\\My Lead.vmd"},
    {"Library\\User\\Bank A\\Lead.vmd", "Library\\User\\Bank A"},
    {"Skins\\Classic\\Mine\\Parts\\knob.bmp", "Skins\\Classic\\Mine"},
    {"Library\\Mine\\Old\\Pad.vmd", "Library\\Mine"},
};

using UsersFileTest = FinishTest;

TEST_P(UsersFileTest, AFileOfTheUsersAtAnyDepthLetsTheUninstallFinishInOneRun) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.file);
        const Machine before = machine();
        installWithLibrary();
        fake.files.writeFile(at(p.file), p.file);
        fake.windows.boxes.clear();
        expectFinished(uninstall(), before, {p.file}, {p.named});
        // The next placement starts from the machine as it was.
        fake.files.deleteFile(at(p.file).c_str());
        for (std::string f = at(p.file); f.size() > std::string(kInstallFolder).size();) {
            f.erase(f.rfind('\\'));
            fake.files.removeFolder(f.c_str());
        }
        ASSERT_EQ(machine(), before);
    }
}

TEST_P(UsersFileTest, TheUsersFilesInSeveralFoldersAtOnce) {
    const Machine before = machine();
    installWithLibrary();
    std::vector<std::string> files;
    for (const Placement& p : kPlacements) {
        fake.files.writeFile(at(p.file), p.file);
        files.push_back(p.file);
    }
    const int code = uninstall();
    // Too many to name: the full list is in the temporary folder, which the comparison leaves
    // out.
    const std::string report = "C:\\WINDOWS\\TEMP\\Velmora uninstall report.txt";
    for (const Placement& p : kPlacements)
        EXPECT_NE(fake.files.readFile(report)->find(at(p.named) + "\r\n"), std::string::npos)
            << p.named;
    fake.files.deleteFile(report.c_str());
    EXPECT_EQ(code, kUninstallDone) << message();
    EXPECT_EQ(message().find("run the uninstaller again"), std::string::npos) << message();
    EXPECT_FALSE(fake.registry.keyExists(entryRoot(), kUninstall));
    finish();
    nextStart();
    EXPECT_EQ(machine(), withUsersFiles(before, files));
}

using LeftoverTest = FinishTest;

// Left by runs that were cut off: the log's new file and earlier copy, the journal, and files
// kept aside in any folder of the installation, numbered with gaps.
const char* const kLeftovers[] = {
    "_vlunins.new",
    "_VLUNINS.OLD",
    "_vlunins.jnl",
    "_vlk00AF.tmp",
    "Skins\\Classic\\_vlk0001.tmp",
    "Library\\Kestrin\\Voices\\_vlk0007.tmp",
    "Library\\User\\_vlk0002.tmp",
};

TEST_P(LeftoverTest, TheNamesThatRunsLeaveAreTheInstallationsOwn) {
    const Machine before = machine();
    installWithLibrary();
    for (const char* f : kLeftovers)
        fake.files.writeFile(at(f), "left by a run");
    fake.files.writeFile(at("Library\\User\\My Bass.vmd"), "Library\\User\\My Bass.vmd");
    expectFinished(uninstall(), before, {"Library\\User\\My Bass.vmd"},
                   {"Library\\User\\My Bass.vmd"});
}

TEST_P(LeftoverTest, ALogThatASaveLeftAsTheEarlierCopyOnlyIsReadAndRemoved) {
    const Machine before = machine();
    installWithLibrary();
    fake.files.writeFile(at("_vlunins.old"), *fake.files.readFile(logFile()));
    fake.files.deleteFile(logFile().c_str());
    expectFinished(uninstall(), before, {}, {});
}

TEST_P(LeftoverTest, AFileNamedLikeALeftoverInAFolderOfTheUsersIsTheirs) {
    const Machine before = machine();
    installWithLibrary();
    fake.files.writeFile(at("Library\\User\\Bank A\\_vlk0001.tmp"),
                         "Library\\User\\Bank A\\_vlk0001.tmp");
    fake.files.writeFile(at("Work\\_vlunins.new"), "Work\\_vlunins.new");
    expectFinished(uninstall(), before,
                   {"Library\\User\\Bank A\\_vlk0001.tmp", "Work\\_vlunins.new"},
                   {"Library\\User\\Bank A", "Work\\_vlunins.new"});
}

// A run cut off at any call (the power gone) leaves the log until everything else of the
// installation is gone, the driver and the registration among it: the next run reads it and
// finishes.
TEST_P(LeftoverTest, ARunCutOffAtAnyCallIsFinishedByTheNext) {
    const Machine before = machine();
    const std::string mine = "Library\\User\\My Bass.vmd";
    int finished = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("cut off at call " + std::to_string(k));
        installWithLibrary();
        fake.files.writeFile(at(mine), mine);
        // The first call beyond the run's last ends the loop: that cut-off is not reached.
        fake.faults.cutOffAt(k, os::fake::Firing::kMayNot);
        bool cut = false;
        try {
            uninstall();
        } catch (const os::fake::RunCutOff&) {
            cut = true;
            UseReporter(nullptr);
            TheUninstallLog().clear();
        }
        fake.faults.revive();
        if (!cut) break;
        fake.windows.boxes.clear();
        // A copy of the finisher cut off in the temporary folder harms nothing.
        for (const std::string& f : fake.files.tree(fake.files.tempFolder))
            fake.files.deleteFile((fake.files.tempFolder + f).c_str());
        // Cut off once the log was gone, the run had removed everything else and named the
        // user's file already: the next one takes the program.
        const bool logGone = !fake.files.exists(logFile());
        expectFinished(uninstall(), before, {mine},
                       logGone ? std::vector<std::string>{} : std::vector<std::string>{mine});
        if (HasFailure()) return;
        ++finished;
        // The next case starts from the machine as it was.
        fake.files.deleteFile(at(mine).c_str());
        for (const char* f : {"Library\\User", "Library", ""})
            fake.files.removeFolder(at(f).c_str());
        ASSERT_EQ(machine(), before);
    }
    EXPECT_GT(finished, 100);
}

// The program alone in its folder is finished only where a cut-off run's journal says it is all
// that run left: without the journal, or where the registration still names this folder (a log
// the user deleted), nothing is removed and the run says why.
TEST_P(LeftoverTest, TheProgramLeftAloneGoesOnlyWhereTheJournalSaysSo) {
    const std::string journal = at("_vlunins.jnl");
    const std::string removalDone = "Velmora run journal\nR " + program() + "\n";
    {
        SCOPED_TRACE("left by a removal");
        const Machine before = machine();
        fake.files.writeFile(program(), "the uninstaller");
        fake.files.writeFile(journal, removalDone);
        fake.files.writeFile(at("Library\\User\\My Bass.vmd"), "Library\\User\\My Bass.vmd");
        expectFinished(uninstall(), before, {"Library\\User\\My Bass.vmd"}, {});
        fake.files.deleteFile(at("Library\\User\\My Bass.vmd").c_str());
        for (const char* f : {"Library\\User", "Library", ""})
            fake.files.removeFolder(at(f).c_str());
    }
    for (const bool withJournal : {false, true}) {
        SCOPED_TRACE(withJournal ? "a log deleted by hand" : "no journal");
        install();
        fake.files.deleteFile(logFile().c_str());
        if (withJournal) fake.files.writeFile(journal, removalDone);
        const Machine left = machine();
        fake.windows.boxes.clear();
        EXPECT_EQ(uninstall(), kUninstallNoLog);
        EXPECT_NE(message().find("missing or damaged"), std::string::npos) << message();
        EXPECT_EQ(machine(), left);
        EXPECT_TRUE(fake.process.started.empty());
    }
}

// Something of the installation that cannot go now: the log keeps exactly that (and the folders
// on the way), the entry and the program stay, the exit code is 4, and once it is free the next
// run finishes, leaving the user's files.
using LeftForLaterTest = FinishTest;

TEST_P(LeftForLaterTest, AFileInUseGoesAtTheNextStartAndTheNextRunFinishes) {
    const Machine before = machine();
    installWithLibrary();
    const std::string held = at("Library\\Kestrin\\Voices\\Fat Bass.vmd");
    fake.files.setInUse(held, true);
    fake.files.writeFile(at("Skins\\Graphite\\notes.txt"), "Skins\\Graphite\\notes.txt");
    fake.files.pendingRenames.clear();
    EXPECT_EQ(uninstall(1, 2), kUninstallIncomplete);
    EXPECT_NE(message().find("They will be removed when Windows starts again:\n" + held),
              std::string::npos)
        << message();
    EXPECT_NE(message().find("run the uninstaller again"), std::string::npos) << message();
    EXPECT_TRUE(fake.registry.keyExists(entryRoot(), kUninstall));
    EXPECT_TRUE(fake.files.exists(program()));
    EXPECT_TRUE(fake.process.started.empty());
    // The user's file and the folders that hold it are in the log as well: should the user
    // take the file away, the next run takes the folders.
    EXPECT_EQ(logged(), (std::set<std::string>{"F " + logFile(), "F " + held,
                                               "D " + at("Library\\Kestrin\\Voices"),
                                               "D " + at("Library\\Kestrin"), "D " + at("Library"),
                                               "D " + at("Skins\\Graphite"), "D " + at("Skins")}));

    fake.files.setInUse(held, false);
    nextStart();
    fake.windows.boxes.clear();
    expectFinished(uninstall(), before, {"Skins\\Graphite\\notes.txt"},
                   {"Skins\\Graphite\\notes.txt"});
}

TEST_P(LeftForLaterTest, AFileThatCannotGoNowWaitsForTheNextRun) {
    const Machine before = machine();
    installWithLibrary();
    fake.files.setReadOnly(at("vl.exe"), true);
    fake.files.writeFile(at("_vlk0003.tmp"), "left by a run");  // the installation's as well
    fake.files.writeFile(at("_vlunins.new"), "a save cut off");
    fake.files.setReadOnly(at("_vlk0003.tmp"), true);
    fake.files.writeFile(at("Library\\User\\My Bass.vmd"), "Library\\User\\My Bass.vmd");
    EXPECT_EQ(uninstall(), kUninstallIncomplete);
    EXPECT_TRUE(fake.registry.keyExists(entryRoot(), kUninstall));
    EXPECT_TRUE(fake.files.exists(program()));
    // The log kept in place of the old one, through a new file of its own: none is left.
    EXPECT_FALSE(fake.files.exists(at("_vlunins.new")));
    EXPECT_EQ(logged(), (std::set<std::string>{"F " + logFile(), "F " + at("vl.exe"),
                                               "F " + at("_vlk0003.tmp"),
                                               "D " + at("Library\\User"), "D " + at("Library")}));
    // The run said what it could not do; a run while it still cannot says so again.
    EXPECT_NE(message().find(at("vl.exe") + " (access denied)"), std::string::npos) << message();
    fake.windows.boxes.clear();
    EXPECT_EQ(uninstall(), kUninstallIncomplete);
    EXPECT_NE(message().find(at("vl.exe") + " (access denied)"), std::string::npos) << message();

    fake.files.setReadOnly(at("vl.exe"), false);
    fake.files.setReadOnly(at("_vlk0003.tmp"), false);
    fake.windows.boxes.clear();
    expectFinished(uninstall(), before, {"Library\\User\\My Bass.vmd"},
                   {"Library\\User\\My Bass.vmd"});
}

// The log goes last; when it cannot go, the program stays beside it, for a run that can.
TEST_P(LeftForLaterTest, ALogThatCannotGoKeepsTheProgramForAnotherRun) {
    const Machine before = machine();
    installWithLibrary();
    fake.files.setReadOnly(logFile(), true);
    EXPECT_EQ(uninstall(), kUninstallIncomplete);
    EXPECT_TRUE(fake.files.exists(logFile()));
    EXPECT_TRUE(fake.files.exists(program()));
    EXPECT_TRUE(fake.process.started.empty());
    EXPECT_NE(message().find(logFile() + " (access denied)"), std::string::npos) << message();

    fake.files.setReadOnly(logFile(), false);
    fake.windows.boxes.clear();
    expectFinished(uninstall(), before, {}, {});
}

const auto kFamilies = ::testing::Values(true, false);
std::string FamilyName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "NT" : "Win9x";
}
INSTANTIATE_TEST_SUITE_P(Families, UsersFileTest, kFamilies, FamilyName);
INSTANTIATE_TEST_SUITE_P(Families, LeftoverTest, kFamilies, FamilyName);
INSTANTIATE_TEST_SUITE_P(Families, LeftForLaterTest, kFamilies, FamilyName);

}  // namespace
}  // namespace vl::testing
