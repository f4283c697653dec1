// Registration against the real registry: what lands there, with its types and lengths.
#include "support/expected_keys.h"
#include "system/registration.h"
#include "win32/system_test_support.h"

namespace vl::testing {
namespace {

// Runs RegisterProduct with and without the program component and reads the values back from both
// registry roots. The fixture deletes the keys before and after each test, so whatever is found
// comes from the run being tested.
class RegistrationWin32Test : public SystemWin32Test {
  protected:
    RegistrationWin32Test() { removeAll(); }
    ~RegistrationWin32Test() override { removeAll(); }
    static void removeAll() {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            // Both roots are cleared because the family decides which one receives the uninstall
            // entry; a leftover under the other would break the check that it stays empty.
            RegDeleteKeyA(root, kUninstall);
            RegDeleteKeyA(root, kAppPath);
        }
        RegDeleteKeyA(HKEY_CURRENT_USER, kProduct);
        RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Kestrin");
    }
};

TEST_F(RegistrationWin32Test, EveryValueLandsUnderItsRootAsATerminatedString) {
    // The trailing backslash is deliberate: InstallDir must keep it, Path must lose it, and the
    // joined names must not double it.
    std::snprintf(State().targetFolder, sizeof State().targetFolder,
                  "C:\\Program Files\\Velmora\\");
    EXPECT_EQ(RegisterProduct(), 1);

    // The uninstall entry belongs to the user on the NT family, to the machine on the other.
    HKEY uninstallRoot = ExpectNtFamily ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    HKEY otherRoot = ExpectNtFamily ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    EXPECT_EQ(ReadString(uninstallRoot, kUninstall, "DisplayName"), "Velmora");
    EXPECT_EQ(ReadString(uninstallRoot, kUninstall, "UninstallString"),
              "C:\\Program Files\\Velmora\\_vlunins.exe");
    EXPECT_EQ(ReadString(uninstallRoot, kUninstall, "QuietUninstallString"),
              "\"C:\\Program Files\\Velmora\\_vlunins.exe\" /S");
    EXPECT_FALSE(ReadValue(otherRoot, kUninstall, "DisplayName").found);

    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kProduct, "InstallDir"),
              "C:\\Program Files\\Velmora\\");
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kProduct, "WorkDir"),
              "C:\\Program Files\\Velmora\\Work");
    // A null name reads the key's default value.
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kAppPath, nullptr),
              "C:\\Program Files\\Velmora\\vl.exe");
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kAppPath, "Path"), "C:\\Program Files\\Velmora");
    EXPECT_TRUE(windows.boxes.empty());
}

TEST_F(RegistrationWin32Test, WithoutTheProgramTheApplicationPathStaysAway) {
    State().selected[kProgramComponent] = 0;
    // The result is 0 here although InstallDir is still written, so 0 does not mean that the
    // registry was left untouched.
    EXPECT_EQ(RegisterProduct(), 0);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kProduct, "InstallDir"), "C:\\Program Files\\Velmora");
    EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, kProduct, "WorkDir").found);
    HKEY key;
    // The open is expected to fail, which shows that the whole key is absent and leaves no handle
    // to close.
    EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAppPath, 0, KEY_READ, &key), ERROR_SUCCESS);
}

}  // namespace
}  // namespace vl::testing
