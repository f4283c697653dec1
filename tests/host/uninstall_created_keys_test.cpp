// The shared keys and the section the setup made: noted by the setup, removed by the uninstaller
// once empty, and only those; what was there before the installation stays, empty or not.
#include <string>
#include <vector>

#include "support/expected_keys.h"
#include "system/created_keys.h"
#include "uninstall/uninstall_result.h"
#include "uninstall_support.h"

namespace vl::testing {
namespace {

constexpr const char* kUninstallList = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr const char* kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
constexpr const char* kVendor = "SOFTWARE\\Kestrin";

class CreatedKeysTest : public UninstallTest {
  protected:
    // The notes of a product key: name and data, as stored.
    std::vector<std::string> notes(os::RegKey root) const {
        std::vector<std::string> out;
        for (const auto& v : fake.registry.values(root, kProduct))
            if (v.name.rfind("Created ", 0) == 0)
                out.push_back(v.name + " = " + v.data.substr(0, v.data.size() - 1));
        return out;
    }
    void makeEmptyKey(os::RegKey root, const char* path) {
        os::RegKey key = 0;
        ASSERT_EQ(fake.registry.createKey(root, path, key), 0);
        fake.registry.closeKey(key);
    }
    void removeKey(os::RegKey root, const char* path) {
        ASSERT_EQ(fake.registry.deleteKey(root, path), 0) << path;
    }
    bool hasDriversSection() const { return !ProfileSectionMissing("drivers", "system.ini"); }
    void uninstallAndFinish(int expected = kUninstallDone) {
        EXPECT_EQ(uninstall(), expected);
        finish();
    }
    void emptyListsStay(bool ntFamily);
    // The machine as it was, with the finisher's copy that only the next start takes away.
    Machine withCopy(Machine m) const {
        m.files.push_back("WINDOWS\\TEMP\\vlu1A2B.tmp = the uninstaller");
        std::sort(m.files.begin(), m.files.end());
        if (!nt())
            m.profiles["wininit.ini rename"] = {"NUL=C:\\WINDOWS\\TEMP\\vlu1A2B.tmp"};
        else
            m.pending.push_back("C:\\WINDOWS\\TEMP\\vlu1A2B.tmp -> ");
        return m;
    }
};

TEST_F(CreatedKeysTest, TheSetupNotesTheSharedKeysItMakesAndNothingThatWasThere) {
    install();
    // Wine's fresh machine, as the fixture's, lacks the per-user list of uninstall entries,
    // the shared-file counts and the driver descriptions; the other lists are there.
    EXPECT_EQ(notes(hkcu), (std::vector<std::string>{
                               "Created SOFTWARE\\Kestrin = SOFTWARE\\Kestrin",
                               "Created Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall = "
                               "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                           }));
    EXPECT_EQ(notes(hklm),
              (std::vector<std::string>{
                  "Created SOFTWARE\\Kestrin = SOFTWARE\\Kestrin",
                  "Created SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\drivers."
                  "desc = SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\drivers.desc",
                  "Created Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs = "
                  "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
              }));
}

TEST_F(CreatedKeysTest, The9xFamilyNotesTheDriversSectionItMakes) {
    use9x();
    ASSERT_FALSE(hasDriversSection());
    install();
    EXPECT_EQ(notes(hkcu),
              (std::vector<std::string>{"Created SOFTWARE\\Kestrin = SOFTWARE\\Kestrin"}));
    EXPECT_EQ(notes(hklm), (std::vector<std::string>{
                               "Created SOFTWARE\\Kestrin = SOFTWARE\\Kestrin",
                               "Created Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs = "
                               "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                               "Created system.ini [drivers] = ",
                           }));
}

// Installed and uninstalled on a machine that has every list already, some of them empty: they
// all stay, and so does the empty "drivers" section.
void CreatedKeysTest::emptyListsStay(bool ntFamily) {
    if (!ntFamily) {
        use9x();
        fake.profiles.setLines("system.ini", "drivers", {});
    }
    for (os::RegKey root : {hkcu, hklm}) {
        makeEmptyKey(root, kUninstallList);
        makeEmptyKey(root, kVendor);
    }
    makeEmptyKey(hklm, kShared);
    makeEmptyKey(hklm, kDescriptions);
    makeEmptyKey(hklm, kAppPaths);
    const Machine before = machine();
    install();
    EXPECT_EQ(notes(hkcu), std::vector<std::string>{});
    EXPECT_EQ(notes(hklm), std::vector<std::string>{});
    uninstallAndFinish();
    EXPECT_EQ(machine(), withCopy(before));
    if (!ntFamily) {
        EXPECT_TRUE(hasDriversSection());
    }
}

TEST_F(CreatedKeysTest, EmptyListsThatWereThereStayOnTheNtFamily) {
    emptyListsStay(true);
}

TEST_F(CreatedKeysTest, EmptyListsThatWereThereStayOnThe9xFamily) {
    emptyListsStay(false);
}

// The lists the setup made go again, and the parents it made on the way with them.
TEST_F(CreatedKeysTest, WhatTheSetupMadeGoesDownToTheParentsItMade) {
    os::RegKey key = 0;
    ASSERT_EQ(fake.registry.openKey(hklm, kDrivers32, os::kKeyAllAccess, key), 0);
    fake.registry.deleteValue(key, "wave");
    fake.registry.closeKey(key);
    removeKey(hklm, kDrivers32);
    removeKey(hklm, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
    removeKey(hklm, "SOFTWARE\\Microsoft\\Windows NT");
    const Machine before = machine();
    install();
    const std::vector<std::string> made = notes(hklm);
    EXPECT_NE(std::find(made.begin(), made.end(),
                        "Created SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32 = "
                        "SOFTWARE\\Microsoft\\Windows NT"),
              made.end());
    uninstallAndFinish();
    EXPECT_EQ(machine(), withCopy(before));
}

// An installation from before the setup noted anything: nothing tells the lists it made from
// the ones that were there, so every empty list stays. The product's own keys go.
TEST_F(CreatedKeysTest, WithoutNotesEveryEmptyListStays) {
    for (bool ntFamily : {true, false}) {
        SCOPED_TRACE(ntFamily ? "NT" : "9x");
        if (!ntFamily) use9x();
        install();
        for (os::RegKey root : {hkcu, hklm}) {
            os::RegKey key = 0;
            ASSERT_EQ(fake.registry.openKey(root, kProduct, os::kKeyAllAccess, key), 0);
            for (const auto& v : fake.registry.values(root, kProduct))
                if (v.name.rfind("Created ", 0) == 0)
                    fake.registry.deleteValue(key, v.name.c_str());
            fake.registry.closeKey(key);
        }
        uninstallAndFinish();
        EXPECT_FALSE(fake.registry.keyExists(hkcu, kProduct));
        EXPECT_FALSE(fake.registry.keyExists(hklm, kProduct));
        EXPECT_FALSE(fake.registry.keyExists(ntFamily ? hkcu : hklm, kUninstall));
        EXPECT_TRUE(fake.registry.keyExists(hkcu, kVendor));
        EXPECT_TRUE(fake.registry.keyExists(hklm, kVendor));
        EXPECT_TRUE(fake.registry.keyExists(hklm, kShared));
        EXPECT_EQ(fake.registry.values(hklm, kShared).size(), 0u);
        if (ntFamily) {
            EXPECT_TRUE(fake.registry.keyExists(hkcu, kUninstallList));
            EXPECT_TRUE(fake.registry.keyExists(hklm, kDescriptions));
        } else {
            EXPECT_TRUE(hasDriversSection());
            EXPECT_EQ(fake.profiles.lines("system.ini", "drivers"), std::vector<std::string>{});
        }
        // Cleared for the next family, as a machine without the installation.
        for (os::RegKey root : {hkcu, hklm})
            removeKey(root, kVendor);
        fake.files.deleteFile("C:\\WINDOWS\\TEMP\\vlu1A2B.tmp");
    }
}

// A list the setup made that another program has put its entries into since stays with them;
// the note goes with the product's last entry there, and the product key with it.
TEST_F(CreatedKeysTest, AListThatOthersFilledSinceStays) {
    install();
    fake.registry.setDword(hklm, kShared, "C:\\Other\\other.dll", 1);
    fake.registry.setString(hkcu, std::string(kUninstallList) + "\\Other", "DisplayName", "Other");
    uninstallAndFinish();
    EXPECT_EQ(fake.registry.values(hklm, kShared).size(), 1u);
    EXPECT_TRUE(fake.registry.keyExists(hkcu, std::string(kUninstallList) + "\\Other"));
    EXPECT_FALSE(fake.registry.keyExists(hkcu, kVendor));
    EXPECT_FALSE(fake.registry.keyExists(hklm, kVendor));
    EXPECT_FALSE(fake.registry.keyExists(hklm, kDescriptions));
}

// While another installation still counts on the driver, the notes of its lists stay for it.
TEST_F(CreatedKeysTest, TheNotesStayWhileAnotherInstallationUsesTheLists) {
    install();
    fake.files.addDrive('D');
    install("D:\\Velmora");
    const std::vector<std::string> machineNotes = notes(hklm);
    fake.process.programPath = std::string(kInstallFolder) + "\\_vlunins.exe";
    uninstallAndFinish();
    EXPECT_EQ(notes(hklm), machineNotes);
    EXPECT_TRUE(fake.registry.keyExists(hkcu, kUninstall));  // the other installation's
    fake.process.programPath = "D:\\Velmora\\_vlunins.exe";
    fake.files.deleteFile("C:\\WINDOWS\\TEMP\\vlu1A2B.tmp");
    uninstallAndFinish();
    for (os::RegKey root : {hkcu, hklm})
        EXPECT_FALSE(fake.registry.keyExists(root, kVendor));
    EXPECT_FALSE(fake.registry.keyExists(hklm, kShared));
    EXPECT_FALSE(fake.registry.keyExists(hklm, kDescriptions));
    EXPECT_FALSE(fake.registry.keyExists(hkcu, kUninstallList));
}

// A note changed by hand names the key itself at most: it widens nothing.
TEST_F(CreatedKeysTest, ANoteNamesOnlyTheKeyOrAParentOnItsPath) {
    struct Case {
        const char* data;
        const char* topmost;
    } cases[] = {
        {"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
         "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"},
        {"software\\microsoft", "software\\microsoft"},
        {"Software\\Micro", kShared},
        {"SYSTEM", kShared},
        {"", kShared},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs\\More", kShared},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        fake.registry.setString(hklm, kProduct, std::string("Created ") + kShared, c.data);
        PathBuffer topmost;
        ASSERT_TRUE(ReadCreatedKey(hklm, kShared, topmost));
        EXPECT_STREQ(topmost, c.topmost);
    }
    PathBuffer topmost;
    EXPECT_FALSE(ReadCreatedKey(hklm, kDescriptions, topmost));
}

// Section names that do not fit the buffer may hide the section: it is not taken as missing.
TEST_F(CreatedKeysTest, ASectionListCutShortCountsTheSectionAsThere) {
    EXPECT_TRUE(ProfileSectionMissing("drivers", "system.ini"));
    for (int i = 0; i < 3000; ++i)
        fake.profiles.setLines("system.ini", "section" + std::to_string(i), {"a=b"});
    EXPECT_FALSE(ProfileSectionMissing("drivers", "system.ini"));
}

}  // namespace
}  // namespace vl::testing
