// The whole unattended installation and uninstallation on the fake under the Japanese code page
// (cp932), into folders whose names hold 表 (95 5C), a character whose second byte is '\': the
// product lands where the command line asked, the registration names that folder, and the
// uninstaller leaves the machine as it was before, apart from a parent folder the setup made.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/common_dialog.h"
#include "product/product.h"
#include "ui/page_templates.h"
#include "ui/unattended_setup.h"
#include "ui_setup_test_support.h"
#include "uninstall/uninstall_result.h"
#include "uninstall/uninstall_run.h"
#include "uninstall_support.h"

namespace vl::testing {
namespace {

const std::string kHyo = "\x95\x5C";            // 表
const std::string kYoTei = "\x97\x5C\x92\xE8";  // 予定

struct Target {
    const char* name;
    std::string folder;
    std::vector<std::string> madeAbove;  // the parent folders the setup makes and leaves
    bool nt;
};

// The packages of the test setup with names the uninstaller knows as the product's own.
std::vector<TestPackage> ProductWithInstalledNames() {
    std::vector<TestPackage> packages = SetupProduct();
    for (TestPackage& p : packages) {
        const std::string bytes = p.files.empty() ? "" : p.files[0].bytes;
        if (p.id == 105) p.files = {{"VST\\Velmora Chorus.dll", bytes}};
        if (p.id == 200) {
            p.folders = {"Standard", "Standard\\Filters"};
            p.files = {{"Standard\\Filters\\Highpass.vmd", bytes}};
        }
        if (p.id == 300) {
            p.folders = {"Library", "Library\\Kestrin"};
            p.files = {{"Library\\Kestrin\\Empty Module.vmd", bytes}};
        }
        if (p.id == 500) {
            p.folders = {"Examples", "Examples\\Sound Design"};
            p.files = {{"Examples\\Sound Design\\Metallic Bells.ven", bytes}};
        }
        if (p.id == 600 || p.id == 601) {
            p.folders = {"Skins", "Skins\\Graphite"};
            p.files = {
                {p.id == 600 ? "Skins\\Graphite\\skin.ini" : "Skins\\Graphite\\skin.dll", bytes}};
        }
    }
    return packages;
}

class CodePageInstallation : public UninstallTest, public ::testing::WithParamInterface<Target> {
  protected:
    CodePageInstallation() {
        PrepareSetupRun(fake, ProductWithInstalledNames());
        if (GetParam().nt)
            fake.process.setNtFamily();
        else
            use9x();
        State().backgroundWindow = nullptr;
        fake.codePage.useCp932();
    }
    ~CodePageInstallation() override { ResetPreInstallChecksForTesting(); }

    std::string value(os::RegKey root, const std::string& key, const char* name) const {
        const auto v = fake.registry.value(root, key, name);
        if (!v) return "<none>";
        return std::string(v->data.c_str());
    }
};

TEST_P(CodePageInstallation, InstallsIntoTheFolderAndUninstallsCleanly) {
    const std::string& folder = GetParam().folder;
    Machine before = machine();
    for (const std::string& made : GetParam().madeAbove)
        before.files.push_back(made);
    std::sort(before.files.begin(), before.files.end());

    SetupArguments arguments;
    ASSERT_TRUE(ParseSetupArguments(("/S /D=" + folder).c_str(), arguments));
    const int code = RunUnattendedSetup(arguments);
    EXPECT_TRUE(code == 0 || code == 3010) << code;

    // Everything below the folder, nothing beside it.
    for (const char* file :
         {"vl.exe", "_vlunins.exe", "_vlunins.dat", "Examples\\Sound Design\\Metallic Bells.ven"})
        EXPECT_TRUE(fake.files.exists(folder + "\\" + file)) << file;
    const std::string parent = folder.substr(0, folder.rfind("\\Program Files\\") + 14);
    for (const std::string& entry : fake.files.tree(parent)) {
        const std::string path = parent + "\\" + entry;
        EXPECT_TRUE(path.compare(0, folder.size(), folder) == 0 ||
                    folder.compare(0, path.size() - 1, path, 0, path.size() - 1) == 0)
            << path;
    }

    const os::RegKey list = nt() ? hkcu : hklm;
    EXPECT_EQ(value(list, product::kUninstallKey, "InstallLocation"), folder);
    EXPECT_EQ(value(list, product::kUninstallKey, "UninstallString"), folder + "\\_vlunins.exe");
    EXPECT_EQ(value(list, product::kUninstallKey, "QuietUninstallString"),
              "\"" + folder + "\\_vlunins.exe\" /S");
    EXPECT_EQ(value(hklm, product::kAppPathKey, "Path"), folder);
    EXPECT_EQ(value(hklm, product::kAppPathKey, ""), folder + "\\vl.exe");
    EXPECT_EQ(value(hkcu, product::kProductKey, product::kInstallDirValue), folder);
    EXPECT_EQ(fake.shell.shortcutTarget(fake.shell.programs + "\\Velmora\\Velmora.lnk"),
              folder + "\\vl.exe");

    State() = SetupState{};
    fake.process.programPath = folder + "\\_vlunins.exe";
    PrepareUninstallerState();
    fake.process.started.clear();
    EXPECT_EQ(UninstallerMain("/S"), kUninstallDone);
    finish();

    Machine after = machine();
    // The copy of the uninstaller that finished the removal stays in the temporary folder.
    const auto copy = std::find_if(after.files.begin(), after.files.end(), [](const auto& f) {
        return f.rfind("WINDOWS\\TEMP\\vlu", 0) == 0;
    });
    ASSERT_NE(copy, after.files.end());
    after.files.erase(copy);
    // The system deletes that copy at the next start, and nothing else waits for it.
    if (!nt()) {
        std::vector<std::string>& renames = after.profiles["wininit.ini rename"];
        EXPECT_EQ(renames, std::vector<std::string>{"NUL=C:\\WINDOWS\\TEMP\\vlu1A2B.tmp"});
        renames.clear();
    } else {
        EXPECT_EQ(after.pending, std::vector<std::string>{"C:\\WINDOWS\\TEMP\\vlu1A2B.tmp -> "});
        after.pending.clear();
    }
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, CodePageInstallation,
    ::testing::Values(
        Target{"EndingInTheCharacterNt", "C:\\Program Files\\" + kYoTei + kHyo, {}, true},
        Target{"EndingInTheCharacter9x", "C:\\Program Files\\" + kYoTei + kHyo, {}, false},
        Target{"InTheMiddleNt",
               "C:\\Program Files\\" + kHyo + "\\Velmora",
               {"Program Files\\" + kHyo + "\\"},
               true}),
    [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vl::testing
