// The uninstall entry, the product key and the application path entry.
#include <optional>
#include <string>
#include <vector>

#include "support/expected_keys.h"
#include "support/fake_test.h"
#include "system/registration.h"

namespace vl::testing {
namespace {

// The lists the registration adds to, each with another program's entry: there is nothing for
// the setup to note as made by it (the record has tests of its own).
void GiveTheSharedKeys(os::fake::FakePlatform& p) {
    for (os::RegKey root : {os::kHkeyCurrentUser, os::kHkeyLocalMachine}) {
        p.registry.setString(root, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other",
                             "DisplayName", "Other");
        p.registry.setString(root, "SOFTWARE\\Kestrin\\Other", "x", "y");
    }
    p.registry.setString(os::kHkeyLocalMachine,
                         "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\x.exe", "",
                         "C:\\x.exe");
}

class RegistrationTest : public FakeTest {
  protected:
    RegistrationTest() {
        CopyPath(State().targetFolder, "D:\\Apps\\Velmora\\");
        for (int k = 0; k < kComponentCount; ++k)
            State().selected[k] = 1;
        GiveTheSharedKeys(fake);
    }
    // The string as stored: REG_SZ, its terminator counted in the length.
    std::optional<std::string> text(os::RegKey root, const char* key, const std::string& name) {
        auto v = fake.registry.value(root, key, name);
        if (!v) return std::nullopt;
        EXPECT_EQ(v->type, os::kRegSz) << name;
        EXPECT_TRUE(!v->data.empty() && v->data.back() == '\0') << name;
        return v->data.substr(0, v->data.size() - 1);
    }
};

TEST_F(RegistrationTest, EveryValueIsWrittenInOrderOnTheNtFamily) {
    EXPECT_EQ(RegisterProduct(), 1);
    const os::RegKey hkcu = os::kHkeyCurrentUser, hklm = os::kHkeyLocalMachine;
    EXPECT_EQ(text(hkcu, kUninstall, "DisplayName"), "Velmora");
    EXPECT_EQ(text(hkcu, kUninstall, "UninstallString"), "D:\\Apps\\Velmora\\_vlunins.exe");
    EXPECT_EQ(text(hkcu, kUninstall, "QuietUninstallString"),
              "\"D:\\Apps\\Velmora\\_vlunins.exe\" /S");
    EXPECT_EQ(text(hkcu, kProduct, "InstallDir"), "D:\\Apps\\Velmora\\");
    EXPECT_EQ(text(hkcu, kProduct, "WorkDir"), "D:\\Apps\\Velmora\\Work");
    EXPECT_EQ(text(hklm, kAppPath, ""), "D:\\Apps\\Velmora\\vl.exe");
    EXPECT_EQ(text(hklm, kAppPath, "Path"), "D:\\Apps\\Velmora");
    EXPECT_FALSE(fake.registry.keyExists(hklm, kUninstall));
    EXPECT_FALSE(fake.registry.keyExists(hklm, kProduct));

    EXPECT_EQ(fake.faults.arguments("createKey"),
              (std::vector<std::string>{kUninstall, kProduct, kAppPath}));
    EXPECT_EQ(fake.faults.arguments("setValue"),
              (std::vector<std::string>{"DisplayName", "UninstallString", "QuietUninstallString",
                                        "InstallDir", "WorkDir", "", "Path"}));
    EXPECT_EQ(fake.registry.openKeyCount(), 0);
    EXPECT_TRUE(fake.windows.boxes.empty());
}

TEST_F(RegistrationTest, The9xFamilyListsTheUninstallerForTheMachine) {
    fake.process.set9xFamily();
    EXPECT_EQ(RegisterProduct(), 1);
    EXPECT_EQ(text(os::kHkeyLocalMachine, kUninstall, "UninstallString"),
              "D:\\Apps\\Velmora\\_vlunins.exe");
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
    EXPECT_EQ(text(os::kHkeyCurrentUser, kProduct, "WorkDir"), std::nullopt);
    EXPECT_FALSE(fake.registry.keyExists(os::kHkeyLocalMachine, kAppPath));
}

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
        os::fake::FakePlatform platform;
        GiveTheSharedKeys(platform);
        platform.faults.failNth("createKey", failing, os::kErrorAccessDenied);
        EXPECT_EQ(RegisterProduct(), 0);
        const os::RegKey roots[] = {os::kHkeyCurrentUser, os::kHkeyCurrentUser,
                                    os::kHkeyLocalMachine};
        const std::size_t written[] = {3, 2, 2};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(platform.registry.values(roots[k], keys[k]).size(),
                      k + 1 == failing ? 0u : written[k])
                << keys[k];
        EXPECT_TRUE(platform.windows.boxes.empty());
        EXPECT_EQ(platform.registry.openKeyCount(), 0);
    }
}

TEST_F(RegistrationTest, AUserWithoutRightsToTheMachineKeysStillGetsTheUserKeys) {
    fake.registry.protect(os::kHkeyLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion");
    fake.registry.protect(os::kHkeyLocalMachine,
                          "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths");
    EXPECT_EQ(RegisterProduct(), 0);
    EXPECT_EQ(fake.registry.values(os::kHkeyCurrentUser, kUninstall).size(), 3u);
    EXPECT_EQ(fake.registry.values(os::kHkeyCurrentUser, kProduct).size(), 2u);
    EXPECT_FALSE(fake.registry.keyExists(os::kHkeyLocalMachine, kAppPath));
}

TEST_F(RegistrationTest, AFailedValueIsSkippedAndTheNextIsStillWritten) {
    for (int failing = 1; failing <= 7; ++failing) {
        SCOPED_TRACE(failing);
        os::fake::FakePlatform platform;
        GiveTheSharedKeys(platform);
        platform.faults.failNth("setValue", failing, os::kErrorAccessDenied);
        EXPECT_EQ(RegisterProduct(), 0);
        EXPECT_EQ(platform.faults.callCount("setValue"), 7);
        EXPECT_EQ(platform.registry.values(os::kHkeyCurrentUser, kUninstall).size() +
                      platform.registry.values(os::kHkeyCurrentUser, kProduct).size() +
                      platform.registry.values(os::kHkeyLocalMachine, kAppPath).size(),
                  6u);
    }
}

TEST_F(RegistrationTest, ATargetFolderTooLongForTheFileNamesLeavesTheRegistryAlone) {
    // 247 characters: "\_vlunins.exe" would end at 260.
    CopyPath(State().targetFolder, ("C:\\" + std::string(244, 'v')).c_str());
    EXPECT_EQ(RegisterProduct(), 0);
    EXPECT_EQ(fake.faults.callCount("createKey"), 0);
    // One character less fits every name.
    CopyPath(State().targetFolder, ("C:\\" + std::string(243, 'v')).c_str());
    EXPECT_EQ(RegisterProduct(), 1);
}

}  // namespace
}  // namespace vl::testing
