// The registry entries of registration and the Start-menu items, removed only where they name
// this installation, and the closing message that reports what stayed.
#include <string>
#include <vector>

#include "support/expected_keys.h"
#include "uninstall/registration_removal.h"
#include "uninstall/registry_cleanup.h"
#include "uninstall/shortcut_removal.h"
#include "uninstall_support.h"

namespace vl::testing {
namespace {

constexpr const char* kProgram = "C:\\Program Files\\Velmora\\_vlunins.exe";

class RegistrationRemovalTest : public UninstallTest {
  protected:
    // The report starts afresh on each call, so its count belongs to this removal alone.
    // Start-menu items are not touched here; the shortcut tests call RemoveStartMenuItems
    // themselves.
    void remove() {
        report = UninstallReport{};
        RemoveRegistration(kInstallFolder, kProgram, report);
    }
    std::string folder() const { return fake.shell.programs + "\\Velmora"; }

    UninstallReport report;
};

TEST_F(RegistrationRemovalTest, WhatRegistrationWroteGoesWithTheKeysItMade) {
    // The NT round comes first because use9x() changes the fake that both rounds share.
    for (bool ntFamily : {true, false}) {
        SCOPED_TRACE(ntFamily ? "NT" : "9x");
        if (!ntFamily) use9x();
        // The uninstall entry is per user on the NT family and per machine on 9x, whereas the App
        // Paths key is checked under HKEY_LOCAL_MACHINE in both rounds.
        const os::RegKey root = ntFamily ? hkcu : hklm;
        // The trailing separator must not make the installation look like another one: the removal
        // is given kInstallFolder and kProgram, not this text.
        CopyPath(State().targetFolder, "C:\\Program Files\\Velmora\\");  // as the user typed it
        State().selected[0] = 1;
        // Without this check, the tests for absent keys below would also pass if nothing had ever
        // been registered.
        ASSERT_EQ(RegisterProduct(), 1);
        EXPECT_FALSE(RegisteredElsewhere(kProgram));
        remove();
        EXPECT_EQ(report.notRemovedCount(), 0);
        EXPECT_FALSE(fake.registry.keyExists(root, kUninstall));
        EXPECT_FALSE(fake.registry.keyExists(hkcu, "SOFTWARE\\Kestrin"));
        EXPECT_FALSE(fake.registry.keyExists(hklm, kAppPath));
        // The per-user list is the setup's; the machine's list is the system's.
        EXPECT_FALSE(fake.registry.keyExists(
            hkcu, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
        EXPECT_TRUE(fake.registry.keyExists(
            hklm, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other"));
        EXPECT_TRUE(fake.registry.keyExists(
            hklm, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\x.exe"));
    }
}

TEST_F(RegistrationRemovalTest, EntriesOfAnotherInstallationStay) {
    // The registration names D:\Velmora while the removal runs for the program on C:, so
    // RegisteredElsewhere is true and the values read below have to survive.
    CopyPath(State().targetFolder, "D:\\Velmora");
    State().selected[0] = 1;
    RegisterProduct();
    EXPECT_TRUE(RegisteredElsewhere(kProgram));
    remove();
    EXPECT_TRUE(fake.registry.value(hkcu, kUninstall, "UninstallString"));
    EXPECT_TRUE(fake.registry.value(hkcu, kUninstall, "DisplayName"));
    EXPECT_TRUE(fake.registry.value(hkcu, kProduct, "InstallDir"));
    EXPECT_TRUE(fake.registry.value(hkcu, kProduct, "WorkDir"));
    EXPECT_TRUE(fake.registry.value(hklm, kAppPath, "Path"));
}

TEST_F(RegistrationRemovalTest, AKeyThatHoldsSomethingElseStays) {
    CopyPath(State().targetFolder, kInstallFolder);
    State().selected[0] = 1;
    RegisterProduct();
    // One foreign value and one foreign subkey: the first keeps the product key in place, the
    // second the key above it.
    fake.registry.setString(hkcu, kProduct, "Skin", "Dark");
    fake.registry.setString(hkcu, "SOFTWARE\\Kestrin\\Other", "x", "y");
    remove();
    // The setting, and the note that the setup made "SOFTWARE\Kestrin", which stays with it.
    const auto values = fake.registry.values(hkcu, kProduct);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].name, "Created SOFTWARE\\Kestrin");
    EXPECT_EQ(values[1].name, "Skin");
    EXPECT_TRUE(fake.registry.keyExists(hkcu, "SOFTWARE\\Kestrin\\Other"));
    // A key kept for what others put into it is no failure, so it is not reported.
    EXPECT_EQ(report.notRemovedCount(), 0);
}

TEST_F(RegistrationRemovalTest, AValueThatCannotBeDeletedIsReportedAndTheRestGoes) {
    CopyPath(State().targetFolder, kInstallFolder);
    State().selected[0] = 1;
    RegisterProduct();
    // A user without administrator rights cannot open the machine's keys for writing.
    fake.registry.protect(hklm, kAppPath);
    remove();
    // The protected key gives a single line in the report, with its reason. The removal carries on
    // past it, which the two per-user keys checked at the end show.
    EXPECT_EQ(report.notRemovedCount(), 1);
    char text[1024];
    report.format(text, sizeof text);
    EXPECT_EQ(std::string(text),
              "Velmora was removed from your computer, except for what is named below.\n\n"
              "These items could not be removed:\n"
              "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App "
              "Paths\\vl.exe (access denied)");
    EXPECT_FALSE(fake.registry.keyExists(hkcu, kUninstall));
    EXPECT_FALSE(fake.registry.keyExists(hkcu, kProduct));
}

TEST_F(RegistrationRemovalTest, NothingIsCreatedWhereNothingWas) {
    remove();
    // Counting the calls catches a key that is created and then deleted again, which the check on
    // the key below could not notice.
    EXPECT_EQ(fake.faults.callCount("createKey"), 0);
    EXPECT_FALSE(fake.registry.keyExists(hkcu, "SOFTWARE\\Kestrin"));
    EXPECT_EQ(report.notRemovedCount(), 0);
}

TEST_F(RegistrationRemovalTest, OnlyTheFiveShortcutsGoAndTheFolderWhenEmpty) {
    // The set of shortcuts depends on whether the program was selected, and in both cases the
    // folder must end up empty and go. The Programs folder above it is not the installation's and
    // stays.
    for (bool programSelected : {true, false}) {
        SCOPED_TRACE(programSelected);
        CopyPath(State().targetFolder, kInstallFolder);
        State().selected[0] = programSelected ? 1 : 0;
        ASSERT_EQ(CreateStartMenuShortcuts(), 1);
        report = UninstallReport{};
        RemoveStartMenuItems(report);
        EXPECT_EQ(report.notRemovedCount(), 0);
        EXPECT_FALSE(fake.files.exists(folder()));
        EXPECT_TRUE(fake.files.isFolder(fake.shell.programs));
    }
    ASSERT_EQ(CreateStartMenuShortcuts(), 1);
    fake.files.writeFile(folder() + "\\My Patches.lnk", "mine");
    RemoveStartMenuItems(report);
    // The user's own shortcut is the only item left, and the folder stays because of it.
    EXPECT_EQ(fake.files.tree(folder()), (std::vector<std::string>{"My Patches.lnk"}));
}

// A reinstallation that completed but could not delete an earlier shortcut it had kept aside
// (held open) leaves it under its kept name: the uninstaller takes it with the folder.
TEST_F(RegistrationRemovalTest, EarlierShortcutsKeptAsideGoAndTheUsersOwnStay) {
    CopyPath(State().targetFolder, kInstallFolder);
    ASSERT_EQ(CreateStartMenuShortcuts(), 1);
    for (const char* kept : {"_vlk0001.tmp", "_vlk0007.tmp"})
        fake.files.writeFile(folder() + "\\" + kept, "an earlier shortcut");
    RemoveStartMenuItems(report);
    EXPECT_EQ(report.notRemovedCount(), 0);
    EXPECT_FALSE(fake.files.exists(folder()));

    // The first removal took the folder away, so the shortcuts are made again before the second
    // case.
    ASSERT_EQ(CreateStartMenuShortcuts(), 1);
    fake.files.writeFile(folder() + "\\_vlk0002.tmp", "an earlier shortcut");
    // "_vlk.tmp" has no digits and so is not a kept name. The next file does have such a name but
    // lies in a subfolder, and the Start-menu removal takes kept names only directly in its own
    // folder.
    fake.files.writeFile(folder() + "\\_vlk.tmp", "mine");
    fake.files.writeFile(folder() + "\\Old\\_vlk0003.tmp", "mine, in a folder of mine");
    report = UninstallReport{};
    RemoveStartMenuItems(report);
    EXPECT_EQ(fake.files.tree(folder()),
              (std::vector<std::string>{"Old\\", "Old\\_vlk0003.tmp", "_vlk.tmp"}));
}

TEST(UninstallReportTest, NamesTheFirstItemsAndCountsTheRest) {
    UninstallReport report;
    // Ten items go in, six are named and the other four are only counted. Just the first has a
    // reason; a null reason leaves out the parentheses.
    for (int i = 0; i < 10; ++i)
        report.notRemoved(("C:\\V\\f" + std::to_string(i)).c_str(), i == 0 ? "in use" : nullptr);
    report.leftAlone("D:\\x");
    report.keptFolder();
    char text[4096];
    report.format(text, sizeof text);
    EXPECT_EQ(std::string(text),
              "Velmora was removed from your computer, except for what is named below.\n\n"
              "These items could not be removed:\n"
              "C:\\V\\f0 (in use)\nC:\\V\\f1\nC:\\V\\f2\nC:\\V\\f3\nC:\\V\\f4\nC:\\V\\f5\n"
              "and 4 more\n\n"
              "The uninstall information also names these items, which are not part of "
              "Velmora. They were left alone:\nD:\\x\n\n"
              "Folders that still hold other files were kept.");
    // A buffer too small cuts the text, never more.
    char small[16];
    // Sixteen bytes hold fifteen characters and the terminator, so the text ends after "Velmora
    // was rem".
    report.format(small, sizeof small);
    EXPECT_STREQ(small, "Velmora was rem");
}

}  // namespace
}  // namespace vl::testing
