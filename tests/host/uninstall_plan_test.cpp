// The removal plan from an uninstall log: the one spelling of a path, the inside-the-folder
// rule, and the order of removal.
#include <string>
#include <vector>

#include "support/fake_test.h"
#include "uninstall/contained_path.h"
#include "uninstall/removal_plan.h"

namespace vl::testing {
namespace {

// The folder ends without a separator, and the log file and the program lie directly in it. A test
// of the beginning alone would therefore also take "C:\Program Files\Velmora2" for something
// inside, which the rows below rule out.
constexpr const char* kFolder = "C:\\Program Files\\Velmora";
constexpr const char* kLogFile = "C:\\Program Files\\Velmora\\_vlunins.dat";
constexpr const char* kProgram = "C:\\Program Files\\Velmora\\_vlunins.exe";

// A refusal is turned into text so that both outcomes fit one table column. The marker cannot be
// mistaken for a result, since Windows allows neither "<" nor ">" in a file name. The buffer is
// read only after NormaliseDrivePath has returned true.
std::string Normalised(const char* path) {
    PathBuffer out;
    return NormaliseDrivePath(path, out) ? std::string(out) : "<refused>";
}

TEST(UninstallPaths, OneSpellingOrRefused) {
    const struct {
        const char* path;
        const char* normalised;
    } cases[] = {
        {"C:\\Program Files\\Velmora", "C:\\Program Files\\Velmora"},
        {"c:/program files/velmora/", "c:\\program files\\velmora"},
        {"C:\\\\Program Files//Velmora\\\\Skins\\", "C:\\Program Files\\Velmora\\Skins"},
        {"C:/Program Files\\Velmora/Skins", "C:\\Program Files\\Velmora\\Skins"},
        {"D:\\", "D:\\"},
        {"D:/", "D:\\"},
        {"D://", "D:\\"},
        {"C:\\a b\\c.d", "C:\\a b\\c.d"},
        {"C:\\Velmora\\..\\Windows", "<refused>"},
        {"C:\\Velmora\\.\\x", "<refused>"},
        {"C:\\Velmora\\...\\x", "<refused>"},
        {"C:\\Velmora\\. .\\x", "<refused>"},
        {"C:\\Velmora\\.. ", "<refused>"},
        {"C:\\Velmora\\x:stream", "<refused>"},
        {"C:\\Velmora\\D:\\x", "<refused>"},
        {"\\\\server\\share\\x", "<refused>"},
        {"Velmora\\x", "<refused>"},
        {"C:Velmora", "<refused>"},
        {"", "<refused>"},
        {"C:\\Velmora\\..x\\x..", "C:\\Velmora\\..x\\x.."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Normalised(c.path), c.normalised) << c.path;

    // 259 characters fit, 260 do not; separators that go make room.
    const std::string longest = "C:\\" + std::string(256, 'a');
    // "C:\" and 256 letters make 3 + 256 = 259 characters.
    EXPECT_EQ(Normalised(longest.c_str()), longest);
    EXPECT_EQ(Normalised((longest + "a").c_str()), "<refused>");
    // This input has 260 characters, but its doubled separator shrinks to one and leaves 259. The
    // limit must therefore be applied to the result, not to the length of the input.
    EXPECT_EQ(Normalised(("C:\\\\" + std::string(256, 'a')).c_str()), longest);
}

TEST(UninstallPaths, BelowTheFolderOnly) {
    const struct {
        const char* path;
        bool below;
    } cases[] = {
        {"C:\\Program Files\\Velmora\\vl.exe", true},
        {"c:\\PROGRAM FILES\\velmora\\Skins\\Classic", true},
        {"C:\\Program Files\\Velmora", false},      // the folder itself
        {"C:\\Program Files\\Velmora2\\x", false},  // another folder with the same beginning
        {"C:\\Program Files\\Velmor", false},
        {"C:\\Program Files", false},
        {"D:\\Program Files\\Velmora\\vl.exe", false},
    };
    // Each path is normalised first, so that IsBelowFolder compares two paths with single
    // backslashes and no trailing one. What is left for it to handle is letter case and the end of
    // the folder's name.
    for (const auto& c : cases) {
        PathBuffer path;
        ASSERT_TRUE(NormaliseDrivePath(c.path, path)) << c.path;
        EXPECT_EQ(IsBelowFolder(kFolder, path), c.below) << c.path;
    }
    // A drive root already ends in its separator, unlike kFolder. Asking for another one after the
    // folder's text would miss "C:\x", while the root itself must still not count as below itself.
    EXPECT_TRUE(IsBelowFolder("C:\\", "C:\\x"));
    EXPECT_FALSE(IsBelowFolder("C:\\", "C:\\"));
    EXPECT_FALSE(IsBelowFolder("C:\\", "D:\\x"));
}

TEST(UninstallPaths, ParentsAndDepths) {
    PathBuffer parent;
    // The parent is the text before the last separator, except directly under the drive, where the
    // separator has to stay: "C:" alone would mean the current folder of that drive. A root has no
    // parent, so the call fails, and a climb from parent to parent ends there.
    ASSERT_TRUE(ParentFolder("C:\\Program Files\\Velmora\\_vlunins.exe", parent));
    EXPECT_STREQ(parent, kFolder);
    ASSERT_TRUE(ParentFolder("C:\\_vlunins.exe", parent));
    EXPECT_STREQ(parent, "C:\\");
    EXPECT_FALSE(ParentFolder("C:\\", parent));
    EXPECT_STREQ(LastComponent("C:\\a\\b.txt"), "b.txt");
    // The depth is the number of components after the drive. Counting separators would give 1 for
    // both "C:\" and "C:\a", so the root needs its own answer of 0.
    EXPECT_EQ(PathDepth("C:\\"), 0);
    EXPECT_EQ(PathDepth("C:\\a"), 1);
    EXPECT_EQ(PathDepth("C:\\a\\b\\c"), 3);
}

// A test fills log_ through file(), folder() or loadFile(), and build() turns the plan made from
// it into marked lines that can be compared as a whole. GoogleTest makes a new fixture for each
// test, so neither log nor plan carries over.
class RemovalPlanTest : public FakeTest {
  protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with the entry absent from the log.
    void log(const char* path, std::int32_t kind) { ASSERT_EQ(log_.add(path, kind), 1); }
    void file(const char* path) { log(path, UninstallLog::kFile); }
    void folder(const char* path) { log(path, UninstallLog::kFolder); }
    // A log file as a hand would write it: duplicates are taken as they stand.
    void loadFile(const std::vector<std::pair<std::int32_t, std::string>>& entries) {
        std::string bytes;
        // Writes the lowest byte first whatever the host's byte order: 0x0102 becomes 02 01 00 00.
        auto int32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes += static_cast<char>(v >> (8 * i));
        };
        int32(UninstallLog::kSignature);
        int32(UninstallLog::kVersion);
        int32(static_cast<std::uint32_t>(entries.size()));
        // Each entry is its kind, the length of its path and then the path's bytes without a
        // terminator. The length is thus the only thing that tells where the next entry begins.
        for (const auto& [kind, path] : entries) {
            int32(static_cast<std::uint32_t>(kind));
            int32(static_cast<std::uint32_t>(path.size()));
            bytes += path;
        }
        fake.files.writeFile("C:\\hand.dat", bytes);
        ASSERT_EQ(log_.load("C:\\hand.dat"), 1);
    }

    // "F path" or "D path" for the steps that remove, "- path" for those left alone.
    std::vector<std::string> build() {
        // EXPECT and not ASSERT, because GoogleTest's fatal checks can only be used in functions
        // that return void.
        EXPECT_EQ(plan_.build(log_, kFolder, kLogFile, kProgram), 1);
        std::vector<std::string> steps;
        for (std::int32_t i = 0; i < plan_.count; ++i) {
            const RemovalStep& s = plan_.steps.at(i);
            // notOurs is looked at before the kind, so a file and a folder that are left alone
            // both show as "- ".
            const char* mark = s.notOurs ? "- " : s.kind == UninstallLog::kFile ? "F " : "D ";
            steps.push_back(mark + std::string(s.path));
        }
        return steps;
    }

    UninstallLog log_;
    RemovalPlan plan_;
};

TEST_F(RemovalPlanTest, NewestFirstFilesBeforeTheirFoldersInnerBeforeOuter) {
    // Two runs into the folder, as the setup logs them: folders before what they hold.
    file(kLogFile);
    folder("C:\\Program Files\\Velmora\\Skins");
    folder("C:\\Program Files\\Velmora\\Skins\\Classic");
    file("C:\\Program Files\\Velmora\\Skins\\Classic\\skin.ini");
    file("C:\\Program Files\\Velmora\\vl.exe");
    folder("C:\\Program Files\\Velmora\\Work");
    // Written through "Work\..", this entry still ends inside the folder and is expected under the
    // path without that detour. The ".." entries of the test on outside paths lead out of the
    // folder and are left alone.
    file("C:\\Program Files\\Velmora\\Work\\..\\VST\\Velmora Echo.dll");
    // Files come in reverse order of logging, and the log file, logged first, is the last of them.
    // Folders go by depth before age: Classic, at depth 4, precedes Work and Skins at depth 3, and
    // of those two Work is the newer.
    EXPECT_EQ(build(), (std::vector<std::string>{
                           "F C:\\Program Files\\Velmora\\VST\\Velmora Echo.dll",
                           "F C:\\Program Files\\Velmora\\vl.exe",
                           "F C:\\Program Files\\Velmora\\Skins\\Classic\\skin.ini",
                           "F C:\\Program Files\\Velmora\\_vlunins.dat",
                           "D C:\\Program Files\\Velmora\\Skins\\Classic",
                           "D C:\\Program Files\\Velmora\\Work",
                           "D C:\\Program Files\\Velmora\\Skins",
                       }));
}

TEST_F(RemovalPlanTest, AnOrderDisturbedByHandStillRemovesContentsFirst) {
    file("C:\\Program Files\\Velmora\\Skins\\Classic\\skin.ini");
    folder("C:\\Program Files\\Velmora\\Skins\\Classic");
    folder("C:\\Program Files\\Velmora\\Skins");
    file(kLogFile);
    // Plain reverse order would try Skins before Classic, while Skins still held it. The depth
    // decides instead, and both wait for the files.
    EXPECT_EQ(build(), (std::vector<std::string>{
                           "F C:\\Program Files\\Velmora\\_vlunins.dat",
                           "F C:\\Program Files\\Velmora\\Skins\\Classic\\skin.ini",
                           "D C:\\Program Files\\Velmora\\Skins\\Classic",
                           "D C:\\Program Files\\Velmora\\Skins",
                       }));
}

TEST_F(RemovalPlanTest, EntriesOutsideTheFolderAreSetApartAsLogged) {
    file("C:\\Program Files\\Velmora\\..\\victim.txt");
    file("C:/Program Files/Velmora/Skins/../../victim.txt");
    file("C:\\Program Files\\Velmora2\\victim.txt");
    file("D:\\Program Files\\Velmora\\vl.exe");
    file("C:\\WINDOWS\\system.ini");
    folder("C:\\WINDOWS");
    file("\\\\server\\share\\victim.txt");
    file("Velmora\\victim.txt");
    folder("C:\\Program Files\\Velmora");  // the folder itself goes last, with the program
    file("C:\\Program Files\\Velmora\\_VLUNINS.EXE");  // the finisher's
    file("c:/PROGRAM FILES//velmora\\VL.EXE");
    const std::vector<std::string> steps = build();
    // Of the eleven entries, eight are left alone and keep the spelling of the log, newest first.
    // The folder itself and the program give no step at all, the program although its name is in
    // capitals. VL.EXE is inside and appears normalised, and the log file gets a step without
    // having been logged.
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "- Velmora\\victim.txt",
                         "- \\\\server\\share\\victim.txt",
                         "- C:\\WINDOWS",
                         "- C:\\WINDOWS\\system.ini",
                         "- D:\\Program Files\\Velmora\\vl.exe",
                         "- C:\\Program Files\\Velmora2\\victim.txt",
                         "- C:/Program Files/Velmora/Skins/../../victim.txt",
                         "- C:\\Program Files\\Velmora\\..\\victim.txt",
                         "F c:\\PROGRAM FILES\\velmora\\VL.EXE",
                         "F C:\\Program Files\\Velmora\\_vlunins.dat",
                     }));
}

TEST_F(RemovalPlanTest, DuplicatesAppearOnceAtTheNewestPlace) {
    loadFile({{UninstallLog::kFile, "C:\\Program Files\\Velmora\\vl.exe"},
              {UninstallLog::kFile, "C:\\Program Files\\Velmora\\vl.hlp"},
              {UninstallLog::kFile, "c:\\program files\\velmora\\VL.EXE"},
              {UninstallLog::kFolder, "C:\\Program Files\\Velmora\\vl.exe"},
              {UninstallLog::kFolder, "C:\\Program Files\\Velmora\\Work"},
              {UninstallLog::kFile, "C:\\Program Files\\Velmora\\Work"}});
    // An entry counts as a duplicate when path, without regard to case, and kind both agree, so
    // "Work" appears once as a file and once as a folder. The file vl.exe stands before vl.hlp
    // because its newer entry, "VL.EXE", was logged after it; the oldest entry would have put it
    // behind.
    EXPECT_EQ(build(), (std::vector<std::string>{
                           // The setup makes neither a file "Work" nor a folder "vl.exe".
                           "- C:\\Program Files\\Velmora\\Work",
                           "- C:\\Program Files\\Velmora\\vl.exe",
                           "F C:\\Program Files\\Velmora\\vl.exe",  // the spelling met first
                           "F C:\\Program Files\\Velmora\\vl.hlp",
                           "F C:\\Program Files\\Velmora\\_vlunins.dat",
                           "D C:\\Program Files\\Velmora\\Work",
                       }));
    EXPECT_TRUE(plan_.removesFile("C:\\Program Files\\Velmora\\VL.HLP"));
    EXPECT_FALSE(plan_.removesFile("C:\\Program Files\\Velmora\\vl.cnt"));
}

TEST_F(RemovalPlanTest, WhatRunsLeaveUnderNamesOfTheirOwnIsOurs) {
    // Logged (as a hand might), only the names where runs leave them are the installation's.
    for (const char* ours : {"_vlunins.new", "_VLUNINS.OLD", "_vlunins.jnl", "_vlk0001.tmp",
                             "Skins\\Classic\\_vlkFFFF.TMP", "Work\\x\\_vlk00a0.tmp"})
        file((std::string(kFolder) + "\\" + ours).c_str());
    // Each name misses by one point: the first two lie in a subfolder, the third has another
    // ending, and the rest do not have exactly four hexadecimal digits after "_vlk".
    for (const char* other : {"Work\\_vlunins.new", "Skins\\_vlunins.jnl", "_vlunins.tmp",
                              "_vlkXYZW.tmp", "_vlk00001.tmp", "_vlk001.tmp"})
        file((std::string(kFolder) + "\\" + other).c_str());
    folder("C:\\Program Files\\Velmora\\_vlk0002.tmp");  // a folder: never
    int ours = 0, others = 0;
    for (const std::string& step : build())
        ++(step[0] == 'F' ? ours : others);
    EXPECT_EQ(ours, 6 + 1);  // and the log file
    // The one beyond the six names is the folder "_vlk0002.tmp".
    EXPECT_EQ(others, 6 + 1);
}

TEST_F(RemovalPlanTest, FoundLeftoversGoFirstAndTheJournalAfterTheLog) {
    file("C:\\Program Files\\Velmora\\vl.exe");
    folder("C:\\Program Files\\Velmora\\Work");
    build();
    UninstallLog found;
    for (const char* f :
         {"C:\\Program Files\\Velmora\\_vlunins.jnl",
          "C:\\Program Files\\Velmora\\Work\\_vlk0001.tmp",
          "C:\\Program Files\\Velmora\\_vlunins.new", "C:\\Program Files\\Velmora\\vl.exe"})
        ASSERT_EQ(found.add(f, UninstallLog::kFile), 1);
    // addFound extends the plan that build() made, so build() has to run first. The found files
    // keep the order in which they were found, but the journal, found first, moves behind the log
    // file, and vl.exe, already planned, gets no second step.
    ASSERT_EQ(plan_.addFound(found, kFolder, kLogFile, kProgram), 1);
    std::vector<std::string> steps;
    for (std::int32_t i = 0; i < plan_.count; ++i)
        steps.push_back(plan_.steps.at(i).path);
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "C:\\Program Files\\Velmora\\Work\\_vlk0001.tmp",
                         "C:\\Program Files\\Velmora\\_vlunins.new",
                         "C:\\Program Files\\Velmora\\vl.exe",  // once, found as well
                         "C:\\Program Files\\Velmora\\_vlunins.dat",
                         "C:\\Program Files\\Velmora\\_vlunins.jnl",
                         "C:\\Program Files\\Velmora\\Work",
                     }));
}

TEST_F(RemovalPlanTest, NoMemoryMeansNoPlan) {
    file(kLogFile);
    fake.faults.failNth("allocate@805", 1, os::kErrorNotEnoughMemory);
    EXPECT_EQ(plan_.build(log_, kFolder, kLogFile, kProgram), 0);
    // A failed build leaves no partial plan, so a loop up to count does nothing.
    EXPECT_EQ(plan_.count, 0);
}

}  // namespace
}  // namespace vl::testing
