// The start-up verification over packages that the writer builds: sizes per component, the
// longest name, the family's driver package, and where a bad package stops the walk.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "catalogue/component_catalogue.h"
#include "package/crc32.h"
#include "package/package_layout.h"
#include "package_name_cases.h"
#include "support/fake_test.h"
#include "tools/vlpack/package_writer.h"

namespace vl::testing {
namespace {

// Name and size are enough to describe a file, because Package() makes up its contents from these
// two. The name carries its folders, as in VST\Velmora Echo.dll, and is measured at that full
// length.
struct SampleFile {
    std::string name;
    std::uint32_t size;
};
// Folders are listed parents first, and a package may have folders without files, as 103 does, or
// files without folders, as 100 does.
struct SamplePackage {
    std::vector<std::string> folders;
    std::vector<SampleFile> files;
};

// A payload in the catalogue's shape, with sizes around the cluster edges: 1, 32768 and 32769
// bytes take one, one and two clusters. The longest name (41 bytes) is in Examples; folder
// names are longer still, and do not count.
const std::map<PackageId, SamplePackage>& SamplePayload() {
    // Built on the first call and shared by the tests, which is why it is const. A test that needs
    // a damaged package changes the copy held by the fake's resources, never this map.
    static const std::map<PackageId, SamplePackage> payload = {
        {100, {{}, {{"vl.exe", 40000}}}},
        {101, {{}, {{"vl.hlp", 1}}}},
        {102, {{}, {{"vl.cnt", 32768}}}},
        {103, {{"Work"}, {}}},
        {104, {{}, {{"vlcore.dll", 32769}}}},
        {105, {{"VST"}, {{"VST\\Velmora Chorus.dll", 10}, {"VST\\Velmora Echo.dll", 20}}}},
        {200,
         {{"Standard", "Standard\\Oscillators"},
          {{"Standard\\Oscillators\\Saw.vmd", 5000}, {"Standard\\Oscillators\\Sine.vmd", 6000}}}},
        {300, {{"Library"}, {{"Library\\Pad.vmd", 70000}}}},
        {400, {{}, {{"_vemop16.drv", 4501}}}},
        {450, {{}, {{"_vemop32.dll", 45056}}}},
        {500,
         {{"Examples", "Examples\\Sound Design",
           "Examples\\Sound Design\\A folder name longer than any file name"},
          {{"Examples\\Sound Design\\Granular Clouds.ven", 3000}}}},
        {600, {{"Skins", "Skins\\Classic"}, {{"Skins\\Classic\\skin.dll", 3584}}}},
        {601, {{"Skins", "Skins\\Classic"}, {{"Skins\\Classic\\skin.ini", 1200}}}},
        {1000, {{}, {{"_vlunins.exe", 3072}}}},
        {1001, {{}, {{"Velmora Home Page.url", 53}}}},
        {1002, {{}, {{"Velmora License.txt", 4400}}}},
    };
    return payload;
}

// What the verification must measure, per component; component 3 depends on the family.
ComponentSizes Expected(int component, bool nt) {
    // The figures are worked out by hand, not computed from the payload, so that a mistake in the
    // measuring cannot repeat itself here. Each file is rounded up to whole clusters on its own:
    // 70000 bytes in case 2 need three clusters, since two hold 65536. The default case is
    // component 6, packages 1000 to 1002, where 3072 + 53 + 4400 = 7525 bytes take one cluster per
    // file.
    switch (component) {
        case 0:  // 40000 + 1 + 32768 + 32769 + 10 + 20 bytes, 2 + 1 + 1 + 2 + 1 + 1 clusters
            return {105568, 8 * 32768, 22};
        case 1:
            return {11000, 2 * 32768, 29};
        case 2:
            return {70000, 3 * 32768, 15};
        case 3:
            return nt ? ComponentSizes{45056, 2 * 32768, 12} : ComponentSizes{4501, 32768, 12};
        case 4:
            return {3000, 32768, 41};
        case 5:
            return {4784, 2 * 32768, 22};
        default:
            return {7525, 3 * 32768, 21};
    }
}

// Runs the real package writer, so the stored length and checksum are right for whatever names it
// is given, even names that the reader must refuse. The contents step by 7 modulo 251 and start
// from the name's length: the one byte of vl.hlp is 6. Two files of the same size but with names
// of different lengths therefore differ.
std::string Package(const SamplePackage& sample) {
    pack::PackageContents contents;
    contents.folders = sample.folders;
    for (const SampleFile& file : sample.files) {
        std::vector<std::uint8_t> bytes(file.size);
        for (std::uint32_t i = 0; i < file.size; ++i)
            bytes[i] = static_cast<std::uint8_t>((i * 7 + file.name.size()) % 251);
        contents.files.push_back({file.name, bytes, 0x01C2FC5AB7E1C000ull});
    }
    const std::vector<std::uint8_t> bytes = pack::WritePackage(contents, pack::PackMode::kFast);
    return {bytes.begin(), bytes.end()};
}

// Gives the expected ids the element type of the recorded lookups, so that the two vectors can be
// compared directly.
std::vector<std::uint16_t> Ids(std::initializer_list<std::uint16_t> ids) {
    return ids;
}

// The constructor registers the whole sample payload, both driver packages included, so a test
// starts from a set that verifies and changes only what it is about.
class CatalogueVerificationTest : public FakeTest {
  protected:
    CatalogueVerificationTest() {
        for (const auto& [id, sample] : SamplePayload())
            fake.resources.add(kPackageResourceType, static_cast<std::uint16_t>(id),
                               Package(sample));
    }
    // Returns the stored bytes themselves, not a copy: a change through this reference is what the
    // next verification reads. The package must be present, because the pointer is dereferenced
    // unchecked.
    std::string& bytes(PackageId id) {
        return *fake.resources.bytes(kPackageResourceType, static_cast<std::uint16_t>(id));
    }
    void expectSizes(int component, const ComponentSizes& expected) {
        EXPECT_EQ(SizesOf(component).contentBytes, expected.contentBytes) << component;
        EXPECT_EQ(SizesOf(component).clusterBytes, expected.clusterBytes) << component;
        EXPECT_EQ(SizesOf(component).longestName, expected.longestName) << component;
    }
};

TEST_F(CatalogueVerificationTest, TheWriterMakesTheDocumentedFolderOnlyPackage) {
    // The bytes are little-endian fields: length 24, the checksum, one folder, no files, a name
    // length of 4, then the name without a final zero. Nothing follows for the contents, as there
    // are no files. The bytes from 0x80 up are written as character literals, because such a
    // number in a list of char would be a narrowing conversion where char is signed.
    const std::string work = {0x18, 0, 0, 0, 0x02, '\x8F', '\xFE', '\xC5', 1,   0,   0,   0,
                              0,    0, 0, 0, 4,    0,      0,      0,      'W', 'o', 'r', 'k'};
    EXPECT_EQ(bytes(103), work);
}

// Each family verifies and measures its own driver package and never looks the other one up:
// the other one is damaged here, and the verification still passes.
TEST_F(CatalogueVerificationTest, EachFamilyMeasuresEveryComponentWithItsOwnDriver) {
    for (bool nt : {false, true}) {
        SCOPED_TRACE(nt ? "NT family" : "95/98/Me family");
        // The two rounds share one fixture, so the state left by the first has to go before the
        // second. The NT choice is made after the reset; the first round does without it and gets
        // package 400.
        ResetCatalogueForTesting();
        fake.resources.lookups.clear();
        if (nt) UseNtPipePackage();
        const PackageId other = nt ? kPipeDriver9xPackage : kPipeDriverNtPackage;
        const std::string intact = bytes(other);
        // A driver package has no folders, so its one file entry starts at byte 16 and byte 20
        // belongs to that file's stored checksum. The package's length stays right while its own
        // checksum no longer fits.
        bytes(other)[20] ^= 1;

        EXPECT_EQ(VerifyAllPackages(), 1);
        for (int k = 0; k < kComponentCount; ++k)
            expectSizes(k, Expected(k, nt));
        EXPECT_EQ(State().longestName, 41);
        const std::uint16_t driver = nt ? 450 : 400;
        // Comparing the whole sequence proves the order, that no package is looked up twice, and
        // that the damaged driver is not touched.
        EXPECT_EQ(fake.resources.lookups, Ids({100, 101, 102, 103, 104, 105, 200, 300, driver, 500,
                                               600, 601, 1000, 1001, 1002}));
        EXPECT_EQ(fake.resources.outstandingLoads(), 0);
        // The second round needs this: package 450, damaged while the 95/98/Me family was
        // verified, is then the family's own driver and must pass.
        bytes(other) = intact;
    }
}

TEST_F(CatalogueVerificationTest, ADamagedSkinPackageStopsAfterTheComponentsBeforeIt) {
    // The middle byte lies well behind the length and checksum fields, so the package still has
    // its stored length and fails on the checksum alone.
    bytes(600)[bytes(600).size() / 2] ^= 0x10;
    EXPECT_EQ(VerifyAllPackages(), 0);
    for (int k = 0; k <= 4; ++k)
        expectSizes(k, Expected(k, false));
    // Package 600 is the first of component 5, so nothing has been added to that component when
    // the walk stops, and component 6 is never reached.
    expectSizes(5, {0, 0, 0});
    expectSizes(6, {0, 0, 0});
    EXPECT_EQ(State().longestName, 41);  // the greatest of components 0 to 4
    EXPECT_EQ(fake.resources.lookups.back(), 600);
    EXPECT_EQ(fake.resources.outstandingLoads(), 0);
}

// A package that is missing, not accepted or whose checksum differs ends the walk with 0, and
// every resource that was taken is given back.
TEST_F(CatalogueVerificationTest, ARefusedPackageFailsTheVerification) {
    // A case can damage the stored bytes or make a platform call fail, so the function is handed
    // both and uses the one it needs.
    struct Case {
        const char* what;
        void (*damage)(std::string& bytes, os::fake::FakePlatform& fake);
    };
    const Case cases[] = {
        {"missing",
         [](std::string&, os::fake::FakePlatform& fake) {
             fake.resources.remove(kPackageResourceType, 1002);
         }},
        {"one byte longer than its stored length",
         [](std::string& bytes, os::fake::FakePlatform&) { bytes += '\0'; }},
        {"one byte shorter", [](std::string& bytes, os::fake::FakePlatform&) { bytes.pop_back(); }},
        {"15 bytes",
         [](std::string& bytes, os::fake::FakePlatform&) {
             // The four fixed fields of a header take 16 bytes, so 15 cannot hold them. The stored
             // length is set to 15 too, so that the size does not fail merely for disagreeing with
             // it.
             bytes.resize(15);
             StoreLe32(&bytes[0], 15);
         }},
        {"its stored checksum changed",
         [](std::string& bytes, os::fake::FakePlatform&) { bytes[kPackageChecksumOffset] ^= 1; }},
        {"its last byte changed",
         [](std::string& bytes, os::fake::FakePlatform&) { bytes.back() ^= 0x80; }},
        {"not loaded",
         [](std::string&, os::fake::FakePlatform& fake) {
             // The lookups run 100 to 105, 200, 300, one driver, 500, 600, 601 and 1000 to 1002,
             // which makes 1002 number 15. A package added to the payload before it moves this
             // count and the one for the lock.
             fake.faults.failNth("loadResource", 15, 0);  // 1002 is the 15th
         }},
        {"not locked",
         [](std::string&, os::fake::FakePlatform& fake) {
             fake.faults.failNth("lockResource", 15, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A platform of its own for each case keeps a fault or a call count of one case out of the
        // next; the count to 15 relies on starting from zero.
        os::fake::FakePlatform platform;
        for (const auto& [id, sample] : SamplePayload())
            platform.resources.add(kPackageResourceType, static_cast<std::uint16_t>(id),
                                   Package(sample));
        ResetCatalogueForTesting();
        c.damage(*platform.resources.bytes(kPackageResourceType, 1002), platform);
        EXPECT_EQ(VerifyAllPackages(), 0);
        EXPECT_EQ(platform.resources.lookups.back(), 1002);
        // Sizes are added package by package, so the component keeps the 3125 bytes of 1000 and
        // 1001 although its third package failed. A caller must go by the result, not by sizes
        // that look filled in.
        EXPECT_EQ(SizesOf(kAlwaysInstalledComponent).contentBytes, 3072 + 53);
        EXPECT_EQ(platform.resources.outstandingLoads(), 0);
    }
}

// A header the extraction would refuse fails at start-up, though its checksum is right: a name
// that could leave the target folder, as a folder or as a file, and a negative folder count.
TEST_F(CatalogueVerificationTest, AnUnsoundHeaderWithARightChecksumFailsTheVerification) {
    // Without a fresh checksum the altered header would be refused for the checksum, and the test
    // would pass without the header ever being examined.
    auto reseal = [](std::string& bytes) {
        StoreLe32(&bytes[kPackageChecksumOffset],
                  Crc32::compute(bytes.data() + kChecksummedFromOffset,
                                 static_cast<std::int32_t>(bytes.size()) - kChecksummedFromOffset));
    };
    std::vector<std::pair<std::string, std::string>> forged;  // what, the bytes of package 601
    // The bad name comes after good entries in both roles, so a check of just the first folder or
    // the first file would not be enough.
    for (const BadName& bad : BadPackageNames()) {
        forged.push_back({"folder " + bad.name, Package({{"Skins", "Skins\\Classic", bad.name},
                                                         {{"Skins\\Classic\\skin.ini", 1200}}})});
        forged.push_back(
            {"file " + bad.name, Package({{"Skins", "Skins\\Classic"},
                                          {{"Skins\\Classic\\skin.ini", 1200}, {bad.name, 10}}})});
    }
    std::string negative = bytes(601);
    // Read as a signed count this is -1, which a loop running while i < count would take for an
    // empty list.
    StoreLe32(&negative[kFolderCountOffset], 0xFFFFFFFFu);
    reseal(negative);
    forged.push_back({"negative folder count", negative});
    for (const auto& [what, package] : forged) {
        SCOPED_TRACE(what);
        ResetCatalogueForTesting();
        fake.resources.lookups.clear();
        const std::string intact = bytes(601);
        bytes(601) = package;
        EXPECT_EQ(VerifyAllPackages(), 0);
        // Package 600 before it still passes and 1000 after it is not looked up, so the walk stops
        // exactly at the forged package.
        EXPECT_EQ(fake.resources.lookups.back(), 601);
        expectSizes(6, {0, 0, 0});
        EXPECT_EQ(fake.resources.outstandingLoads(), 0);
        bytes(601) = intact;
    }
    // The restored package passes again, which shows that the refusals came from the forged bytes
    // and not from something left behind by the loop.
    ResetCatalogueForTesting();
    EXPECT_EQ(VerifyAllPackages(), 1);
}

// Folders alone add no bytes, no clusters and no name length, however long their names.
TEST_F(CatalogueVerificationTest, FolderOnlyPackagesAddNothing) {
    bytes(101) = Package({{"Help", "Help\\A folder name longer than any file name"}, {}});
    bytes(102) = Package({{"Contents"}, {}});
    EXPECT_EQ(VerifyAllPackages(), 1);
    // The two replaced files take their 1 and 32768 bytes and one cluster each with them: 8 - 2 =
    // 6 clusters and 72799 bytes remain. The longest name is still the 22 characters of
    // VST\Velmora Chorus.dll.
    expectSizes(0, {105568 - 1 - 32768, 6 * 32768, 22});
}

TEST_F(CatalogueVerificationTest, AListTableWithAHoleOrWithoutItsEndIsAnInternalError) {
    ComponentCatalogue& catalogue = TheCatalogue();
    // The catalogue is shared by the whole program, so the table is copied first and put back
    // after each damage; otherwise later verifications would walk a broken table.
    const ComponentCatalogue intact = catalogue;
    catalogue.lists[4] = nullptr;
    expectInternalError(60, [] { VerifyAllPackages(); });
    catalogue = intact;
    ResetInternalErrorForTesting();
    // The entry after the last component's list marks the end of the table. Pointing it at a real
    // list takes the mark away without leaving a hole before it.
    catalogue.lists[kComponentCount] = catalogue.lists[0];
    expectInternalError(78, [] { VerifyAllPackages(); });
    catalogue = intact;
}

}  // namespace
}  // namespace vl::testing
