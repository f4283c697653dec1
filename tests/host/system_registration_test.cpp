// The uninstall entry, the product key and the application path entry.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/component_catalogue.h"
#include "support/expected_keys.h"
#include "support/fake_test.h"
#include "system/registration.h"

namespace vl::testing {
namespace {

// The lists the registration adds to, each with another program's entry: there is nothing for
// the setup to note as made by it (the record has tests of its own).
void GiveTheSharedKeys(os::fake::FakePlatform& p) {
    // Both roots get the neighbours because the uninstall entry goes under the current user on the
    // NT family and under the local machine on 9x, so either parent key may be the one added to.
    for (os::RegKey root : {os::kHkeyCurrentUser, os::kHkeyLocalMachine}) {
        p.registry.setString(root, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other",
                             "DisplayName", "Other");
        p.registry.setString(root, "SOFTWARE\\Kestrin\\Other", "x", "y");
    }
    // Only the machine root needs a neighbour here, since the application path entry is written
    // there on both families.
    p.registry.setString(os::kHkeyLocalMachine,
                         "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\x.exe", "",
                         "C:\\x.exe");
}

// Gives each test a platform on which a full installation is about to be registered, and readers
// that check how a value is stored as well as what it holds. The family is NT until a test calls
// set9xFamily.
class RegistrationTest : public FakeTest {
  protected:
    RegistrationTest() {
        // The trailing separator matters to the expectations: InstallDir keeps it, while Path and
        // InstallLocation lose it.
        CopyPath(State().targetFolder, "D:\\Apps\\Velmora\\");
        for (int k = 0; k < kComponentCount; ++k)
            State().selected[k] = 1;
        GiveTheSharedKeys(fake);
    }
    // The string as stored: REG_SZ, its terminator counted in the length.
    std::optional<std::string> text(os::RegKey root, const char* key, const std::string& name) {
        auto v = fake.registry.value(root, key, name);
        // A missing value comes back as nullopt, which never equals a string, so one comparison
        // covers both presence and content. Tests can also compare with nullopt to require
        // absence.
        if (!v) return std::nullopt;
        EXPECT_EQ(v->type, os::kRegSz) << name;
        EXPECT_TRUE(!v->data.empty() && v->data.back() == '\0') << name;
        // The expectations above do not stop the function. With empty data the length wraps round
        // to the largest size, and substr then still gives an empty string.
        return v->data.substr(0, v->data.size() - 1);
    }
    // The number as stored: REG_DWORD, four bytes.
    std::optional<std::uint32_t> number(os::RegKey root, const char* key, const std::string& name) {
        auto v = fake.registry.value(root, key, name);
        if (!v) return std::nullopt;
        EXPECT_EQ(v->type, os::kRegDword) << name;
        // The size is checked before the copy because memcpy reads four bytes whatever the data
        // holds. A wrong size is reported once here, and the caller's comparison then fails on
        // nullopt.
        if (v->data.size() != 4) {
            ADD_FAILURE() << name << " holds " << v->data.size() << " bytes";
            return std::nullopt;
        }
        std::uint32_t n = 0;
        std::memcpy(&n, v->data.data(), 4);
        return n;
    }
};

// Beside DisplayName and UninstallString, the values the system's list of programs shows.
constexpr int kProgramListValues = 8;

TEST_F(RegistrationTest, EveryValueIsWrittenInOrderOnTheNtFamily) {
    // The result is 1 only when the application path entry was wanted and everything was written;
    // the tests below get 0 for a failure and also for a setup without the program.
    EXPECT_EQ(RegisterProduct(), 1);
    const os::RegKey hkcu = os::kHkeyCurrentUser, hklm = os::kHkeyLocalMachine;
    EXPECT_EQ(text(hkcu, kUninstall, "DisplayName"), "Velmora");
    EXPECT_EQ(text(hkcu, kUninstall, "UninstallString"), "D:\\Apps\\Velmora\\_vlunins.exe");
    EXPECT_EQ(text(hkcu, kUninstall, "QuietUninstallString"),
              "\"D:\\Apps\\Velmora\\_vlunins.exe\" /S");
    EXPECT_EQ(text(hkcu, kProduct, "InstallDir"), "D:\\Apps\\Velmora\\");
    EXPECT_EQ(text(hkcu, kProduct, "WorkDir"), "D:\\Apps\\Velmora\\Work");
    // The empty name is the key's default value, where Windows looks up the full path of the
    // program. Path beside it names the folder to search for its libraries.
    EXPECT_EQ(text(hklm, kAppPath, ""), "D:\\Apps\\Velmora\\vl.exe");
    EXPECT_EQ(text(hklm, kAppPath, "Path"), "D:\\Apps\\Velmora");
    EXPECT_FALSE(fake.registry.keyExists(hklm, kUninstall));
    EXPECT_FALSE(fake.registry.keyExists(hklm, kProduct));

    // The whole call list is compared, so an extra, missing or reordered key fails. The neighbours
    // set up by the fixture went straight into the registry and do not appear among the recorded
    // calls.
    EXPECT_EQ(fake.faults.arguments("createKey"),
              (std::vector<std::string>{kUninstall, kProduct, kAppPath}));
    EXPECT_EQ(fake.faults.arguments("setValue"),
              (std::vector<std::string>{
                  "DisplayName", "UninstallString", "QuietUninstallString", "DisplayVersion",
                  "Publisher", "DisplayIcon", "InstallLocation", "EstimatedSize", "URLInfoAbout",
                  "NoModify", "NoRepair", "InstallDir", "WorkDir", "", "Path"}));
    // Each key that was opened must have been closed again by the time RegisterProduct returns.
    EXPECT_EQ(fake.registry.openKeyCount(), 0);
    EXPECT_TRUE(fake.windows.boxes.empty());
}

TEST_F(RegistrationTest, TheUninstallEntryShowsVersionPublisherIconFolderSizeAndHomePage) {
    // Disk totals per component, in catalogue order: the entry gives their sum in whole KB.
    const std::int32_t clusters[kComponentCount] = {3 * 32768, 32768, 2 * 32768, 32768,
                                                    32768,     32768, 32768 + 1};
    for (int k = 0; k < kComponentCount; ++k)
        SizesOf(k).clusterBytes = clusters[k];
    // NT has to come first, as the switch to 9x is not undone. Both passes share one registry but
    // read different roots, so the second cannot pass on values left by the first.
    for (bool ntFamily : {true, false}) {
        SCOPED_TRACE(ntFamily ? "NT" : "9x");
        if (!ntFamily) fake.process.set9xFamily();
        const os::RegKey root = ntFamily ? os::kHkeyCurrentUser : os::kHkeyLocalMachine;
        EXPECT_EQ(RegisterProduct(), 1);
        EXPECT_EQ(text(root, kUninstall, "DisplayVersion"), "2.21");
        EXPECT_EQ(text(root, kUninstall, "Publisher"), "Kestrin");
        EXPECT_EQ(text(root, kUninstall, "DisplayIcon"), "D:\\Apps\\Velmora\\vl.exe");
        EXPECT_EQ(text(root, kUninstall, "InstallLocation"), "D:\\Apps\\Velmora");
        EXPECT_EQ(text(root, kUninstall, "URLInfoAbout"), "http://www.kestrin.example/velmora/");
        // The clusters add up to 10 of 32 KB, which is 320 KB, and the one stray byte rounds the
        // sum up to 321.
        EXPECT_EQ(number(root, kUninstall, "EstimatedSize"), 10u * 32 + 1);
        EXPECT_EQ(number(root, kUninstall, "NoModify"), 1u);
        EXPECT_EQ(number(root, kUninstall, "NoRepair"), 1u);
        EXPECT_EQ(fake.registry.values(root, kUninstall).size(), 3u + kProgramListValues);
    }
}

// The kilobytes are rounded once, on the sum. With everything chosen, 28 KB and 6 bytes give 29;
// rounding each component by itself would give 34.
TEST_F(RegistrationTest, TheEstimatedSizeCountsTheChosenComponentsAsTheCustomizePageDoes) {
    struct Case {
        const char* what;
        std::vector<int> chosen;  // among 0 to 5
        std::uint32_t kilobytes;
    } cases[] = {
        // Component k takes k + 1 KB and 1 byte; the always-installed files 7 KB.
        // The six stray bytes make one more kilobyte, rounded up.
        {"everything", {0, 1, 2, 3, 4, 5}, (1 + 2 + 3 + 4 + 5 + 6 + 7) + 1},
        {"the program alone, with the always-installed files", {0}, 1 + 7 + 1},
        {"the examples alone", {4}, 5 + 7 + 1},
        {"nothing: the always-installed files do not count", {}, 0},
    };
    for (int k = 0; k < kComponentCount; ++k)
        SizesOf(k).clusterBytes = (k + 1) * 1024 + (k < kOptionalComponentCount ? 1 : 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the optional components are cleared. The always-installed one stays selected, so
        // the empty case shows that it is left out of the size when nothing else is chosen.
        for (int k = 0; k < kOptionalComponentCount; ++k)
            State().selected[k] = 0;
        for (int k : c.chosen)
            State().selected[k] = 1;
        // The result is not checked because it differs between the cases: without the program it
        // is 0. Each pass overwrites the size written by the one before.
        RegisterProduct();
        EXPECT_EQ(number(os::kHkeyCurrentUser, kUninstall, "EstimatedSize"), c.kilobytes);
    }
}

// DisplayIcon normally points at vl.exe, which is not installed here, so the entry falls back to a
// file that is.
TEST_F(RegistrationTest, WithoutTheProgramTheUninstallerGivesTheEntryItsIcon) {
    State().selected[kProgramComponent] = 0;
    EXPECT_EQ(RegisterProduct(), 0);
    EXPECT_EQ(text(os::kHkeyCurrentUser, kUninstall, "DisplayIcon"),
              "D:\\Apps\\Velmora\\_vlunins.exe");
}

TEST_F(RegistrationTest, The9xFamilyListsTheUninstallerForTheMachine) {
    fake.process.set9xFamily();
    EXPECT_EQ(RegisterProduct(), 1);
    EXPECT_EQ(text(os::kHkeyLocalMachine, kUninstall, "UninstallString"),
              "D:\\Apps\\Velmora\\_vlunins.exe");
    // The entry must be under one root only, or the program would be listed twice.
    EXPECT_FALSE(fake.registry.keyExists(os::kHkeyCurrentUser, kUninstall));
    // The product key stays with the user on both families.
    EXPECT_EQ(text(os::kHkeyCurrentUser, kProduct, "InstallDir"), "D:\\Apps\\Velmora\\");
    EXPECT_FALSE(fake.registry.keyExists(os::kHkeyLocalMachine, kProduct));
}

TEST_F(RegistrationTest, WithoutTheProgramOnlyTheUninstallEntryAndTheFolderAreWritten) {
    State().selected[kProgramComponent] = 0;
    EXPECT_EQ(RegisterProduct(), 0);
    EXPECT_EQ(text(os::kHkeyCurrentUser, kUninstall, "DisplayName"), "Velmora");
    EXPECT_EQ(text(os::kHkeyCurrentUser, kProduct, "InstallDir"), "D:\\Apps\\Velmora\\");
    // The product key is still made, but with InstallDir alone; WorkDir depends on the program
    // being chosen.
    EXPECT_EQ(text(os::kHkeyCurrentUser, kProduct, "WorkDir"), std::nullopt);
    EXPECT_FALSE(fake.registry.keyExists(os::kHkeyLocalMachine, kAppPath));
}

// Two rules meet here. Path drops trailing separators of either kind but stops at the root, so
// "C:\\" becomes "C:\". File names are joined to the folder as given, with a backslash added only
// when it ends in no separator.
TEST_F(RegistrationTest, PathLosesTrailingSeparatorsDownToTheDriveRoot) {
    struct Case {
        const char* target;
        const char* path;
        const char* uninstaller;
        const char* program;
    } cases[] = {
        {"D:\\Apps\\Velmora\\", "D:\\Apps\\Velmora", "D:\\Apps\\Velmora\\_vlunins.exe",
         "D:\\Apps\\Velmora\\vl.exe"},
        {"D:/Apps/", "D:/Apps", "D:/Apps/_vlunins.exe", "D:/Apps/vl.exe"},
        {"C:\\Velmora", "C:\\Velmora", "C:\\Velmora\\_vlunins.exe", "C:\\Velmora\\vl.exe"},
        {"C:\\Velmora\\/", "C:\\Velmora", "C:\\Velmora\\/_vlunins.exe", "C:\\Velmora\\/vl.exe"},
        {"C:\\", "C:\\", "C:\\_vlunins.exe", "C:\\vl.exe"},
        {"C:\\\\", "C:\\", "C:\\\\_vlunins.exe", "C:\\\\vl.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        CopyPath(State().targetFolder, c.target);
        EXPECT_EQ(RegisterProduct(), 1);
        // InstallDir is stored exactly as the folder was given, doubled or mixed separators
        // included.
        EXPECT_EQ(text(os::kHkeyCurrentUser, kProduct, "InstallDir"), c.target);
        EXPECT_EQ(text(os::kHkeyLocalMachine, kAppPath, "Path"), c.path);
        EXPECT_EQ(text(os::kHkeyCurrentUser, kUninstall, "UninstallString"), c.uninstaller);
        EXPECT_EQ(text(os::kHkeyLocalMachine, kAppPath, ""), c.program);
    }
}

TEST_F(RegistrationTest, AKeyThatFailsSkipsOnlyItsOwnValues) {
    const char* keys[] = {kUninstall, kProduct, kAppPath};
    for (int failing = 1; failing <= 3; ++failing) {
        SCOPED_TRACE(failing);
        // A fresh platform for each pass takes the place of the fixture's for RegisterProduct, so
        // values and call counts start from nothing and the failing call number is counted within
        // this pass.
        os::fake::FakePlatform platform;
        GiveTheSharedKeys(platform);
        platform.faults.failNth("createKey", failing, os::kErrorAccessDenied);
        EXPECT_EQ(RegisterProduct(), 0);
        const os::RegKey roots[] = {os::kHkeyCurrentUser, os::kHkeyCurrentUser,
                                    os::kHkeyLocalMachine};
        // The keys are made in the order of the array, so call number k + 1 belongs to keys[k].
        // When the second fails, the counts are 11, 0 and 2.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(platform.registry.values(roots[k], keys[k]).size(),
                      k + 1 == failing ? 0u
                      : k == 0         ? 3u + kProgramListValues
                                       : 2u)
                << keys[k];
        // A failed key is silent: the user sees no message box, and only the result tells of it.
        EXPECT_TRUE(platform.windows.boxes.empty());
        EXPECT_EQ(platform.registry.openKeyCount(), 0);
    }
}

TEST_F(RegistrationTest, AUserWithoutRightsToTheMachineKeysStillGetsTheUserKeys) {
    fake.registry.protect(os::kHkeyLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion");
    fake.registry.protect(os::kHkeyLocalMachine,
                          "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths");
    // The machine entry cannot be made, which turns the result to 0 without undoing what was
    // written for the user.
    EXPECT_EQ(RegisterProduct(), 0);
    EXPECT_EQ(fake.registry.values(os::kHkeyCurrentUser, kUninstall).size(),
              3u + kProgramListValues);
    EXPECT_EQ(fake.registry.values(os::kHkeyCurrentUser, kProduct).size(), 2u);
    EXPECT_FALSE(fake.registry.keyExists(os::kHkeyLocalMachine, kAppPath));
}

TEST_F(RegistrationTest, AFailedValueIsSkippedAndTheNextIsStillWritten) {
    // The 7 are DisplayName, UninstallString and QuietUninstallString, two values of the product
    // key and two of the application path, making 15 in all.
    const int values = 7 + kProgramListValues;
    for (int failing = 1; failing <= values; ++failing) {
        SCOPED_TRACE(failing);
        os::fake::FakePlatform platform;
        GiveTheSharedKeys(platform);
        platform.faults.failNth("setValue", failing, os::kErrorAccessDenied);
        EXPECT_EQ(RegisterProduct(), 0);
        // All 15 writes are still tried, neither stopping at the failure nor repeating it, and 14
        // values remain in the three keys together.
        EXPECT_EQ(platform.faults.callCount("setValue"), values);
        EXPECT_EQ(platform.registry.values(os::kHkeyCurrentUser, kUninstall).size() +
                      platform.registry.values(os::kHkeyCurrentUser, kProduct).size() +
                      platform.registry.values(os::kHkeyLocalMachine, kAppPath).size(),
                  static_cast<std::size_t>(values - 1));
    }
}

TEST_F(RegistrationTest, ATargetFolderTooLongForTheFileNamesLeavesTheRegistryAlone) {
    // 247 characters: "\_vlunins.exe" would end at 260.
    CopyPath(State().targetFolder, ("C:\\" + std::string(244, 'v')).c_str());
    EXPECT_EQ(RegisterProduct(), 0);
    // The length is checked before the first key is made, so a refused folder leaves no partial
    // entry behind.
    EXPECT_EQ(fake.faults.callCount("createKey"), 0);
    // One character less fits every name.
    CopyPath(State().targetFolder, ("C:\\" + std::string(243, 'v')).c_str());
    // 246 characters and the 13 of the separator and file name make 259, which with the terminator
    // just fills the 260 of a Windows path.
    EXPECT_EQ(RegisterProduct(), 1);
}

}  // namespace
}  // namespace vl::testing
