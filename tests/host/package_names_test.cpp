// The rule of package names, and the header's readers that apply it: a name that could leave the
// target folder, and a negative count, make the header unsound wherever it is read.
#include <cstdint>
#include <string>

#include "package/header_reader.h"
#include "package/package_names.h"
#include "package/package_view.h"
#include "package_name_cases.h"
#include "package_test_support.h"
#include "support/fake_test.h"

namespace vl::testing {
namespace {

using PackageNamesTest = FakeTest;

NameFault Check(const std::string& name) {
    return CheckPackageName(name.data(), static_cast<std::int32_t>(name.size()));
}

// The package's header as the summary and the extraction's reader each judge it.
struct Judged {
    int summarySound = -1;
    int walked = 0;  // 1 when every entry was read
    NameFault fault = NameFault::kNameFine;
};

Judged Judge(const std::string& package) {
    Judged out;
    PackageView view;
    view.loadBytes(package.data(), static_cast<std::int32_t>(package.size()));
    if (view.data == nullptr) return out;
    PackageSummary summary;
    out.summarySound = view.summarize(summary, 32768);
    HeaderReader reader(view.data, view.size);
    std::int32_t folders = 0, files = 0;
    if (!ReadPackageCounts(reader, folders, files)) return out;
    FolderEntry folder;
    for (std::int32_t i = 0; i < folders; ++i) {
        if (!ReadFolderEntry(reader, folder)) {
            out.fault = folder.nameFault;
            return out;
        }
    }
    FileEntry file;
    for (std::int32_t i = 0; i < files; ++i) {
        if (!ReadFileEntry(reader, file)) {
            out.fault = file.nameFault;
            return out;
        }
    }
    out.walked = 1;
    return out;
}

TEST_F(PackageNamesTest, TheRuleNamesTheFaultOfEachBadName) {
    for (const BadName& bad : BadPackageNames())
        EXPECT_EQ(Check(bad.name), bad.fault) << bad.name;
    EXPECT_EQ(Check(std::string(260, 'n')), NameFault::kTooLong);
    for (const std::string& good : GoodPackageNames())
        EXPECT_EQ(Check(good), NameFault::kNameFine) << good;
    // Only the bytes counted are judged: the reader's names carry no terminator of their own.
    EXPECT_EQ(CheckPackageName("ok\\..", 2), NameFault::kNameFine);
}

TEST_F(PackageNamesTest, ABadFolderOrFileNameMakesTheHeaderUnsoundForEveryReader) {
    for (const BadName& bad : BadPackageNames()) {
        SCOPED_TRACE(bad.name);
        // As a folder, after a good one; as a file, after a good one, in a package whose stream
        // is beside the point: the header is judged before any stream is read.
        const Judged asFolder = Judge(PackageBytes({"Skins", bad.name}, {}));
        EXPECT_EQ(asFolder.summarySound, 0);
        EXPECT_EQ(asFolder.walked, 0);
        EXPECT_EQ(asFolder.fault, bad.fault);
        const Judged asFile =
            Judge(PackageBytes({}, {{1, 0, 0, "first.ini"}, {1, 0, 0, bad.name}}, "xy"));
        EXPECT_EQ(asFile.summarySound, 0);
        EXPECT_EQ(asFile.walked, 0);
        EXPECT_EQ(asFile.fault, bad.fault);
    }
    for (const std::string& good : GoodPackageNames()) {
        SCOPED_TRACE(good);
        const Judged judged = Judge(PackageBytes({good}, {{1, 0, 0, good}}, "x"));
        EXPECT_EQ(judged.summarySound, 1);
        EXPECT_EQ(judged.walked, 1);
    }
}

TEST_F(PackageNamesTest, ARefusedNameIsStillReadWholeSoThatItCanBeShown) {
    const std::string package = PackageBytes({"..\\up"}, {});
    HeaderReader reader(package.data(), static_cast<std::int32_t>(package.size()));
    std::int32_t folders = 0, files = 0;
    ASSERT_EQ(ReadPackageCounts(reader, folders, files), 1);
    FolderEntry folder;
    EXPECT_EQ(ReadFolderEntry(reader, folder), 0);
    EXPECT_EQ(folder.nameFault, NameFault::kDotComponent);
    EXPECT_STREQ(folder.name, "..\\up");
    EXPECT_EQ(reader.failed, 0);
    EXPECT_EQ(reader.cursor, reader.end);
}

TEST_F(PackageNamesTest, ANegativeCountIsDamageWhereverItIsRead) {
    struct Case {
        const char* what;
        std::int32_t folders;
        std::int32_t files;
    } cases[] = {
        {"negative folder count", -1, 0},
        {"the lowest folder count", INT32_MIN, 1},
        {"negative file count", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string package = PackageBytes({}, {});
        std::string counts;
        PutLe32(counts, static_cast<std::uint32_t>(c.folders));
        PutLe32(counts, static_cast<std::uint32_t>(c.files));
        package.replace(8, 8, counts);
        const Judged judged = Judge(package);
        EXPECT_EQ(judged.summarySound, 0);
        EXPECT_EQ(judged.walked, 0);
    }
}

}  // namespace
}  // namespace vl::testing
