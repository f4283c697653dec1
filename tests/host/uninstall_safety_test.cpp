// What the uninstaller may touch: only the names the setup installs in its own folder, never
// through a link, in one spelling of the folder; and what it leaves, it keeps for another run.
#include <string>
#include <vector>

#include "uninstall/contained_path.h"
#include "uninstall/installed_names.h"
#include "uninstall/removal_plan.h"
#include "uninstall/uninstall_result.h"
#include "uninstall_support.h"

namespace vl::testing {
namespace {

using Renames = std::vector<std::pair<std::string, std::string>>;

// Names are relative to the installation folder and match only together with their kind and as a
// whole: "vl.ex" and "vl.exe\x" both fail although each shares its start with "vl.exe". The empty
// name fails too, so the folder itself can't pass as an installed file.
TEST(InstalledNamesTest, TheListIsTheManifestsFoldersAndFiles) {
    EXPECT_TRUE(IsInstalledName(InstalledName::kFile, "vl.exe"));
    EXPECT_TRUE(IsInstalledName(InstalledName::kFile, "VST\\velmora ECHO.dll"));
    EXPECT_TRUE(IsInstalledName(InstalledName::kFolder, "Standard\\Oscillators"));
    EXPECT_TRUE(IsInstalledName(InstalledName::kFile, "_vemop16.drv"));
    EXPECT_TRUE(IsInstalledName(InstalledName::kFile, "_vemop32.dll"));
    EXPECT_TRUE(IsInstalledName(InstalledName::kFolder, "Work"));
    EXPECT_FALSE(IsInstalledName(InstalledName::kFile, "Work"));  // the kind counts
    EXPECT_FALSE(IsInstalledName(InstalledName::kFolder, "vl.exe"));
    EXPECT_FALSE(IsInstalledName(InstalledName::kFile, "Work\\mine.vlp"));
    EXPECT_FALSE(IsInstalledName(InstalledName::kFile, "vl.ex"));
    EXPECT_FALSE(IsInstalledName(InstalledName::kFile, "vl.exe\\x"));
    EXPECT_FALSE(IsInstalledName(InstalledName::kFile, ""));
    int folders = 0, files = 0;
    // The table ends at an entry whose name is null, so it needs no separate count. The
    // conditional in the body picks one of the two counters and increments that one.
    for (const InstalledName* n = kInstalledNames; n->name != nullptr; ++n)
        ++(n->kind == InstalledName::kFolder ? folders : files);
    // The payload: 27 folders; 72 files logged on one family, plus the other family's driver
    // and the uninstaller itself.
    EXPECT_EQ(folders, 27);
    EXPECT_EQ(files, 74);
}

// Asks the plan alone what it would remove. The entries are only text here, so a case needs no
// file laid down on the fake machine.
class AllowlistTest : public FakeTest {
  protected:
    // Whether the plan for the folder removes the entry (true) or leaves it alone (false).
    bool removes(const char* folder, std::int32_t kind, const char* entry) {
        // A fresh log with this one entry for each call. The loop below relies on that: it takes a
        // step of the right kind as the answer without comparing its path with the entry, whose
        // spelling may differ.
        UninstallLog log;
        EXPECT_EQ(log.add(entry, kind), 1);
        PathBuffer logFile, program;
        CopyPath(logFile, folder);
        AppendPathComponent(logFile, "_vlunins.dat");
        CopyPath(program, folder);
        AppendPathComponent(program, "_vlunins.exe");
        RemovalPlan plan;
        EXPECT_EQ(plan.build(log, folder, logFile, program), 1);
        for (std::int32_t i = 0; i < plan.count; ++i) {
            const RemovalStep& s = plan.steps.at(i);
            // The log file's own step is passed over here. If the plan holds one whatever the
            // entry is, it would make every file case look removed.
            if (s.kind == kind && !s.notOurs && !SamePath(s.path, logFile)) return true;
            // The log file's step counts only when the entry itself names that file, which is the
            // "_vlunins.dat" case of the tables.
            if (s.kind == kind && !s.notOurs && kind == UninstallLog::kFile &&
                SamePath(s.path, logFile) && NamesPath(entry, logFile))
                return true;
        }
        return false;
    }
};

constexpr std::int32_t F = UninstallLog::kFile;
constexpr std::int32_t D = UninstallLog::kFolder;

// Dots are resolved before the folder is compared: "..\Velmora\vl.exe" comes back inside and is
// removed, while "Skins\..\..\vl.exe" ends as C:\Program Files\vl.exe and is not. "Velmora2"
// starts with the same text as the folder, so the comparison has to end at a separator.
TEST_F(AllowlistTest, ATamperedLogRemovesOnlyTheProductsNamesInItsFolder) {
    const struct {
        std::int32_t kind;
        const char* entry;
        bool removed;
    } cases[] = {
        {F, "C:\\Program Files\\Velmora\\vl.exe", true},
        {F, "c:/program files/VELMORA//standard/oscillators/SAW.VMD", true},
        {D, "C:\\Program Files\\Velmora\\Standard\\Oscillators", true},
        {F, "C:\\Program Files\\Velmora\\_vlunins.dat", true},
        {F, "C:\\Program Files\\Velmora\\_vlunins.txt", true},  // its own report
        {F, "C:\\Program Files\\Velmora\\..\\Velmora\\vl.exe", true},
        {F, "C:\\Program Files\\Velmora\\vl.exe.", true},  // the system drops the dot
        {F, "C:\\Program Files\\Velmora\\Standard\\Oscillators", false},  // a folder's name
        {D, "C:\\Program Files\\Velmora\\vl.exe", false},
        {F, "C:\\Program Files\\Velmora\\notes.txt", false},
        {F, "C:\\Program Files\\Velmora\\Work\\mine.vlp", false},
        {D, "C:\\Program Files\\Velmora\\Work\\Mine", false},
        {F, "C:\\Program Files\\Velmora\\Skins\\..\\..\\vl.exe", false},
        {F, "C:\\Program Files\\Velmora\\vl.exe:stream", false},
        {F, "C:\\Program Files\\Velmora2\\vl.exe", false},
        {F, "C:\\Program Files\\vl.exe", false},
        {F, "C:\\WINDOWS\\win.ini", false},
        {D, "C:\\WINDOWS", false},
        {F, "D:\\Program Files\\Velmora\\vl.exe", false},
        {F, "\\\\server\\share\\Velmora\\vl.exe", false},
        {F, "vl.exe", false},
        {F, "Velmora\\vl.exe", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(removes(kInstallFolder, c.kind, c.entry), c.removed) << c.entry;
}

TEST_F(AllowlistTest, AnInstallationIntoADriveRootDoesNotMakeTheDriveOurs) {
    const struct {
        std::int32_t kind;
        const char* entry;
        bool removed;
    } cases[] = {
        {F, "C:\\vl.exe", true},
        {D, "C:\\Standard", true},
        {F, "C:\\Standard\\Filters\\Highpass.vmd", true},
        {F, "C:\\_vlunins.dat", true},
        {F, "C:\\WINDOWS\\win.ini", false},
        {F, "C:\\WINDOWS\\system32\\vemopipe.dll", false},
        {D, "C:\\WINDOWS", false},
        {D, "C:\\Program Files", false},
        {F, "C:\\boot.ini", false},
        {F, "C:\\WINDOWS\\..\\vl.exe", true},
        {F, "D:\\vl.exe", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(removes("C:\\", c.kind, c.entry), c.removed) << c.entry;
}

class SafetyTest : public UninstallTest {
  protected:
    // Adds entries to the log that install() saved, so it must run after it. The log object is
    // shared with the setup and the uninstaller; it is cleared at the end so that the next run
    // starts from the file. A failed ASSERT leaves only this helper, not the test that called it.
    void tamper(const std::vector<std::pair<std::int32_t, std::string>>& entries) {
        UninstallLog& log = TheUninstallLog();
        ASSERT_EQ(log.load(logFile().c_str()), 1);
        for (const auto& [kind, path] : entries)
            log.add(path.c_str(), kind);
        ASSERT_EQ(log.save(logFile().c_str()), 1);
        log.clear();
    }
    // The text of the last box shown, or empty when there was none. Boxes pile up over runs, so a
    // test that uninstalls twice clears them in between, or it could read the earlier run's text.
    std::string message() const {
        return fake.windows.boxes.empty() ? "" : fake.windows.boxes.back().text;
    }
};

TEST_F(SafetyTest, IntoADriveRootATamperedLogDeletesNoSystemFile) {
    for (bool nt : {true, false}) {
        SCOPED_TRACE(nt ? "NT" : "9x");
        if (!nt) use9x();
        fake.files.writeFile("C:\\WINDOWS\\win.ini", "[windows]");
        fake.files.writeFile(fake.files.systemFolder + "\\kernel32.dll", "MZ");
        fake.files.writeFile("C:\\boot.ini", "[boot loader]");
        install("C:\\", false);
        tamper({{F, "C:\\WINDOWS\\win.ini"},
                {F, fake.files.systemFolder + "\\kernel32.dll"},
                {F, "C:\\boot.ini"},
                {D, fake.files.systemFolder},
                {D, "C:\\WINDOWS"}});
        fake.windows.boxes.clear();
        EXPECT_EQ(uninstall(), kUninstallDone);  // the system's files are not the installation's
        EXPECT_EQ(fake.files.readFile("C:\\WINDOWS\\win.ini"), "[windows]");
        EXPECT_EQ(fake.files.readFile(fake.files.systemFolder + "\\kernel32.dll"), "MZ");
        EXPECT_EQ(fake.files.readFile("C:\\boot.ini"), "[boot loader]");
        EXPECT_FALSE(fake.files.exists("C:\\vl.exe"));
        EXPECT_FALSE(fake.files.exists("C:\\Skins"));
        EXPECT_FALSE(fake.files.exists("C:\\_vlunins.dat"));
        EXPECT_NE(message().find("C:\\WINDOWS\\win.ini"), std::string::npos) << message();
        // Nothing else on the drive is taken for the user's files in the folder.
        EXPECT_EQ(message().find("not part of Velmora. They were kept"), std::string::npos)
            << message();
        finish();
    }
}

TEST_F(SafetyTest, StartedByItsShortPathItRemovesEverything) {
    const Machine before = machine();
    install();
    fake.process.programPath = "C:\\PROGRA~1\\Velmora\\_vlunins.exe";
    EXPECT_EQ(uninstall(), kUninstallDone);
    EXPECT_EQ(message(), "Velmora was removed from your computer.");
    EXPECT_EQ(fake.files.tree(kInstallFolder),
              (std::vector<std::string>{"_vlunins.exe", "_vlunins.jnl"}));
    finish();
    Machine expected = before;
    expected.files.push_back("WINDOWS\\TEMP\\vlu1A2B.tmp = the uninstaller");
    std::sort(expected.files.begin(), expected.files.end());
    expected.pending.push_back("C:\\WINDOWS\\TEMP\\vlu1A2B.tmp -> ");
    EXPECT_EQ(machine(), expected);
}

TEST_F(SafetyTest, ALogThatNamesAnotherFolderRemovesNothing) {
    install();
    // The program and its log, copied into another folder: the log names the first one.
    fake.files.writeFile("C:\\Copy\\_vlunins.exe", "the uninstaller");
    fake.files.writeFile("C:\\Copy\\_vlunins.dat", *fake.files.readFile(logFile()));
    fake.files.writeFile("C:\\Copy\\vl.exe", "a copy");
    // Taken after the copies are made, so the comparison at the end covers both folders.
    const Machine installed = machine();
    fake.process.programPath = "C:\\Copy\\_vlunins.exe";
    EXPECT_EQ(uninstall(), kUninstallNoLog);
    // The refusal comes before the question, so the user is never asked to confirm a removal that
    // won't happen.
    EXPECT_TRUE(fake.windows.dialogsShown.empty());
    EXPECT_EQ(message(),
              "The uninstall information in C:\\Copy does not belong to this folder.\n"
              "Nothing was removed.");
    EXPECT_EQ(machine(), installed);
}

// Both ways in which systems treat links: as the NT family does on Windows, and as Wine does
// with the Linux links of its prefix.
class LinkTest : public SafetyTest, public ::testing::WithParamInterface<bool> {
  protected:
    // Set in the constructor, so that the mode holds before the test makes its first link.
    LinkTest() { fake.files.linksAsWine = GetParam(); }
};

TEST_P(LinkTest, NothingIsRemovedThroughALinkAndTheLinksAreNamed) {
    install();
    fake.files.writeFile("C:\\Victims\\skin.ini", "keep me");
    fake.files.writeFile("C:\\Victims\\victim.txt", "keep me");
    fake.files.makeFolder("C:\\Victims\\Classic");
    // The folder "Skins\Classic" and the file "vl.hlp" replaced by links.
    fake.files.deleteFile(at("Skins\\Classic\\skin.ini").c_str());
    fake.files.removeFolder(at("Skins\\Classic").c_str());
    fake.files.makeLink(at("Skins\\Classic"), "C:\\Victims");
    fake.files.deleteFile(at("vl.hlp").c_str());
    fake.files.makeLink(at("vl.hlp"), "C:\\Victims\\victim.txt");
    // A link to a folder at the name of a folder inside the product's own.
    ASSERT_TRUE(fake.files.removeFolder(at("Work").c_str()));
    fake.files.makeLink(at("Work"), "C:\\Victims\\Classic");

    // What the links reach is not the installation's, and neither is a link that stays.
    EXPECT_EQ(uninstall(), kUninstallDone);
    EXPECT_EQ(fake.files.readFile("C:\\Victims\\skin.ini"), "keep me");
    EXPECT_EQ(fake.files.readFile("C:\\Victims\\victim.txt"), "keep me");
    EXPECT_TRUE(fake.files.isFolder("C:\\Victims\\Classic"));
    // As Windows does, a link at a logged name is opened as itself and goes alone; Wine offers no
    // way to remove a link of its prefix without its target, so there the links stay.
    const bool wine = GetParam();
    EXPECT_EQ(fake.files.isLink(at("vl.hlp")), wine);
    EXPECT_EQ(fake.files.isLink(at("Skins\\Classic")), wine);
    const std::string link = wine ? " (a link)" : " (a link: the link was removed)";
    for (const char* name : {"Skins\\Classic", "vl.hlp", "Work"})
        EXPECT_NE(message().find(at(name) + link), std::string::npos) << name << "\n" << message();
    // Reached through a link, an item is never opened for removal.
    EXPECT_NE(message().find(at("Skins\\Classic\\skin.ini") + " (a link)"), std::string::npos);
    // Everything else went.
    EXPECT_FALSE(fake.files.exists(at("vl.exe")));
    EXPECT_FALSE(fake.files.exists(at("_vlunins.dat")));
}

INSTANTIATE_TEST_SUITE_P(Systems, LinkTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Wine" : "Windows"; });

TEST_F(SafetyTest, WithoutRemovalThroughTheHandleItemsGoByTheirPath) {
    fake.files.removalThroughHandle = false;
    install();
    EXPECT_EQ(uninstall(), kUninstallDone);
    EXPECT_EQ(fake.files.tree(kInstallFolder),
              (std::vector<std::string>{"_vlunins.exe", "_vlunins.jnl"}));
}

TEST_F(SafetyTest, WhatCannotGoNowStaysInTheLogAndASecondRunFinishes) {
    const Machine before = machine();
    install();
    fake.files.setReadOnly(at("vl.exe"), true);
    fake.files.setReadOnly(at("Skins\\Classic\\skin.ini"), true);
    EXPECT_EQ(uninstall(), kUninstallIncomplete);
    EXPECT_NE(
        message().find("These items could not be removed:\n" + at("Skins\\Classic\\skin.ini") +
                       " (access denied)\n" + at("vl.exe") + " (access denied)"),
        std::string::npos)
        << message();
    EXPECT_NE(message().find("run the uninstaller again"), std::string::npos) << message();
    // The log holds what is left, the log file first; the uninstall entry and the program stay.
    UninstallLog log;
    ASSERT_EQ(log.load(logFile().c_str()), 1);
    std::vector<std::string> entries;
    for (const auto* n = log.entries.head; n != nullptr; n = n->next) {
        const LogEntry* e = n->item;
        entries.push_back((e->kind == F ? "F " : "D ") + std::string(e->path.get()));
    }
    EXPECT_EQ(entries, (std::vector<std::string>{
                           "F " + logFile(), "D " + at("Skins\\Classic"), "D " + at("Skins"),
                           "F " + at("Skins\\Classic\\skin.ini"), "F " + at("vl.exe")}));
    EXPECT_TRUE(fake.files.exists(program()));
    EXPECT_TRUE(fake.process.started.empty());  // no finisher: the program stays
    EXPECT_TRUE(fake.registry.value(
        hkcu, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora",
        "UninstallString"));

    fake.files.setReadOnly(at("vl.exe"), false);
    fake.files.setReadOnly(at("Skins\\Classic\\skin.ini"), false);
    fake.windows.boxes.clear();
    EXPECT_EQ(uninstall(), kUninstallDone);
    EXPECT_EQ(message(), "Velmora was removed from your computer.");
    finish();
    Machine expected = before;
    expected.files.push_back("WINDOWS\\TEMP\\vlu1A2B.tmp = the uninstaller");
    std::sort(expected.files.begin(), expected.files.end());
    expected.pending.push_back("C:\\WINDOWS\\TEMP\\vlu1A2B.tmp -> ");
    EXPECT_EQ(machine(), expected);
}

TEST_F(SafetyTest, AProductFileInUseGoesAtTheNextStartWithItsFolders) {
    install();
    fake.files.setInUse(at("Skins\\Classic\\skin.ini"), true);
    fake.files.pendingRenames.clear();
    // Until then it is left, and so are the log, the program and the entry for the run after.
    EXPECT_EQ(uninstall(1, 2), kUninstallIncomplete);
    EXPECT_EQ(fake.windows.dialogsShown, (std::vector<std::string>{"AskUninstall", "AskRestart"}));
    EXPECT_NE(message().find("They will be removed when Windows starts again:\n" +
                             at("Skins\\Classic\\skin.ini")),
              std::string::npos)
        << message();
    // The file, then its folders.
    EXPECT_EQ(fake.files.pendingRenames, (Renames{{at("Skins\\Classic\\skin.ini"), ""},
                                                  {at("Skins\\Classic"), ""},
                                                  {at("Skins"), ""}}));
    EXPECT_TRUE(fake.files.exists(program()));
    EXPECT_TRUE(fake.process.started.empty());
}

TEST_F(SafetyTest, TheUsersFilesAreNamedAndALongListPointsToTheFullReport) {
    install();
    // Nine files are more than the message lists, so it ends in "and 3 more". Files of the user
    // that stay don't make the run incomplete.
    for (int i = 0; i < 9; ++i)
        fake.files.writeFile(at("Work\\patch" + std::to_string(i) + ".vlp"), "mine");
    EXPECT_EQ(uninstall(), kUninstallDone);
    const std::string report = "C:\\WINDOWS\\TEMP\\Velmora uninstall report.txt";
    // The line break right after the name shows that no reason such as "(access denied)" follows
    // it.
    EXPECT_NE(message().find(at("Work\\patch0.vlp") + "\n"), std::string::npos) << message();
    EXPECT_NE(message().find("and 3 more\n"), std::string::npos) << message();
    EXPECT_NE(message().find("The full list is in " + report), std::string::npos) << message();
    const std::optional<std::string> full = fake.files.readFile(report);
    // Must stop the test here, as the loop below reads through the optional. The report ends its
    // lines with CR LF, the message with LF alone.
    ASSERT_TRUE(full.has_value());
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(full->find(at("Work\\patch" + std::to_string(i) + ".vlp") + "\r\n"),
                  std::string::npos)
            << i;
}

}  // namespace
}  // namespace vl::testing
