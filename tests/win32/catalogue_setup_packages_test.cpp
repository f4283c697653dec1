// The packages of the real setup.exe, read with FindResourceA from the file loaded as a data
// module: every one is there, passes the verification and measures what the setup's figures
// say; a copy with one byte of one package changed fails.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "package/package_layout.h"
#include "platform/platform.h"
#include "runtime/windows_version.h"
#include "win32/test_options.h"

namespace vl::testing {
namespace {

constexpr std::int32_t kSpaceMargin = 51200;  // what the system-drive check adds to the driver

// The platform's resource calls, aimed at a module that the test loaded rather than at the
// program itself; each id looked up is recorded.
class ModuleResources final : public os::Resources {
  public:
    explicit ModuleResources(HMODULE module) : module_(module) {}
    os::ResourceRef find(std::uint16_t id, std::uint16_t type) override {
        lookups.push_back(id);
        return FindResourceA(module_, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
    }
    os::ResourceHandle load(os::ResourceRef found) override {
        return LoadResource(module_, static_cast<HRSRC>(found));
    }
    std::uint32_t sizeOf(os::ResourceRef found) override {
        return SizeofResource(module_, static_cast<HRSRC>(found));
    }
    const void* lock(os::ResourceHandle loaded) override {
        return LockResource(static_cast<HGLOBAL>(loaded));
    }
    void free(os::ResourceHandle loaded) override { FreeResource(static_cast<HGLOBAL>(loaded)); }
    std::vector<std::uint16_t> lookups;

  private:
    HMODULE module_;
};

// A setup program loaded as data, with the resource calls of the seam pointed at it while the
// object lives.
class LoadedSetup {
  public:
    explicit LoadedSetup(const std::string& path)
        : module_(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)),
          resources_(module_) {
        os::Services services = os::Installed();
        services.resources = &resources_;
        previous_ = os::Install(services);
    }
    ~LoadedSetup() {
        os::Install(previous_);
        if (module_ != nullptr) FreeLibrary(module_);
    }
    LoadedSetup(const LoadedSetup&) = delete;
    LoadedSetup& operator=(const LoadedSetup&) = delete;

    HMODULE module() const { return module_; }
    const std::vector<std::uint16_t>& lookups() const { return resources_.lookups; }
    // The bytes of a package as the module holds them; empty when it has none.
    std::string package(std::uint16_t id) const {
        HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(1000));
        if (found == nullptr) return {};
        const char* data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
        return {data, SizeofResource(module_, found)};
    }

  private:
    HMODULE module_;
    ModuleResources resources_;
    os::Services previous_;
};

// As the setup starts: fresh sizes, the family's driver package, then the verification.
int VerifyAsTheSetupDoes() {
    State() = SetupState{};
    ResetCatalogueForTesting();
    if (IsWindowsNT()) UseNtPipePackage();
    return VerifyAllPackages();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

BOOL CALLBACK CollectId(HMODULE, LPCSTR, LPSTR name, LONG_PTR ids) {
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<int>*>(ids)->push_back(
            static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
    return TRUE;
}

TEST(CatalogueSetupPackages, SetupExeCarriesTheSixteenPackages) {
    LoadedSetup setup(VL_SETUP_EXE);
    ASSERT_NE(setup.module(), nullptr) << VL_SETUP_EXE;
    std::vector<int> ids;
    EnumResourceNamesA(setup.module(), MAKEINTRESOURCEA(kPackageResourceType), CollectId,
                       reinterpret_cast<LONG_PTR>(&ids));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{100, 101, 102, 103, 104, 105, 200, 300, 400, 450, 500, 600,
                                     601, 1000, 1001, 1002}));
}

TEST(CatalogueSetupPackages, EveryPackageIsVerifiedAndMeasuresTheShippedFigures) {
    ASSERT_EQ(IsWindowsNT(), ExpectNtFamily);
    LoadedSetup setup(VL_SETUP_EXE);
    ASSERT_NE(setup.module(), nullptr) << VL_SETUP_EXE;
    ASSERT_EQ(VerifyAsTheSetupDoes(), 1);

    const std::uint16_t driver = ExpectNtFamily ? 450 : 400;
    EXPECT_EQ(setup.lookups(),
              (std::vector<std::uint16_t>{100, 101, 102, 103, 104, 105, 200, 300, driver, 500, 600,
                                          601, 1000, 1001, 1002}));
    // The space the system drive needs: the driver's clusters and the margin.
    const std::int32_t required = SizesOf(kPipeDriverComponent).clusterBytes + kSpaceMargin;
    EXPECT_EQ(required, ExpectNtFamily ? 116736 : 83968);
    EXPECT_EQ((required + 1023) / 1024, ExpectNtFamily ? 114 : 82);
    EXPECT_EQ(SizesOf(kPipeDriverComponent).contentBytes, ExpectNtFamily ? 45056 : 4501);
    EXPECT_EQ(State().longestName, 41);
    // The folder-only package of the program component adds nothing; the payload has about
    // 1.2 MB in all (1.3 MB on the NT family, with the uninstaller's sections padded to pages,
    // and the icon's images for every density in vl.exe and in both groups of the uninstaller).
    std::int32_t content = 0;
    for (int k = 0; k < kComponentCount; ++k) {
        EXPECT_GT(SizesOf(k).contentBytes, 0) << k;
        content += SizesOf(k).contentBytes;
    }
    EXPECT_GT(content, 1100000);
    EXPECT_LT(content, 1450000);
    std::printf("content %d bytes; component sizes (content, clusters, longest name):",
                static_cast<int>(content));
    for (int k = 0; k < kComponentCount; ++k)
        std::printf(" %d/%d/%d", static_cast<int>(SizesOf(k).contentBytes),
                    static_cast<int>(SizesOf(k).clusterBytes),
                    static_cast<int>(SizesOf(k).longestName));
    std::printf("\n");
}

// One byte changed in a copy of setup.exe, in a package's header, in the middle of a stream or
// in a package's last byte: the verification fails at that package.
TEST(CatalogueSetupPackages, ACopyWithOneByteOfOnePackageChangedFailsTheVerification) {
    const std::string original = ReadFile(VL_SETUP_EXE);
    ASSERT_FALSE(original.empty());
    struct Case {
        std::uint16_t id;
        int at;  // offset in the package; negative counts from its end
    };
    const std::uint16_t driver = ExpectNtFamily ? 450 : 400;
    for (const Case& c : {Case{100, 12}, Case{500, 20000}, Case{driver, -1}, Case{1002, -1}}) {
        SCOPED_TRACE(c.id);
        std::string package;
        {
            LoadedSetup setup(VL_SETUP_EXE);
            package = setup.package(c.id);
        }
        ASSERT_GT(package.size(), 16u);
        const std::size_t where = original.find(package);
        ASSERT_NE(where, std::string::npos);
        ASSERT_EQ(original.find(package, where + 1), std::string::npos) << "found twice";
        std::string copy = original;
        const std::size_t offset = c.at >= 0 ? static_cast<std::size_t>(c.at)
                                             : package.size() - static_cast<std::size_t>(-c.at);
        copy[where + offset] ^= 0x20;

        char folder[MAX_PATH];
        ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
        const std::string path = std::string(folder) + "setup-changed.exe";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(copy.data(), static_cast<std::streamsize>(copy.size()));
            ASSERT_TRUE(out.good());
        }
        {
            LoadedSetup changed(path);
            ASSERT_NE(changed.module(), nullptr);
            EXPECT_EQ(VerifyAsTheSetupDoes(), 0);
            ASSERT_FALSE(changed.lookups().empty());
            EXPECT_EQ(changed.lookups().back(), c.id);
        }
        DeleteFileA(path.c_str());
    }
}

}  // namespace
}  // namespace vl::testing
