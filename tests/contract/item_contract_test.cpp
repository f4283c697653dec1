// What the uninstaller relies on to know an item: the full and the long spelling of a path, an
// item's identity whatever the spelling, its final path, its removal through its handle, and
// the names in a folder.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "contract/contract_test.h"
#include "runtime/paths.h"

namespace vl::testing {
namespace {

using ItemContract = ContractTest;

// The cast to unsigned char matters: tolower is undefined for the negative values that a signed
// char gives for bytes above 0x7F.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Full(const std::string& path) {
    char out[kPathBufferSize];
    const std::uint32_t n = os::files().fullPath(path.c_str(), out, sizeof out);
    // The count leaves out the terminator on success. 0 is a failure, and a count of at least the
    // buffer's size means that the path did not fit, so the buffer is read in neither case.
    return n > 0 && n < sizeof out ? std::string(out) : "<failed>";
}

std::string Long(const std::string& path) {
    char out[kPathBufferSize];
    const std::uint32_t n = os::files().longPath(path.c_str(), out, sizeof out);
    return n > 0 && n < sizeof out ? std::string(out) : "<failed>";
}

struct Facts {
    bool opened = false;
    os::ItemFacts facts;
};

// The item counts as opened only when its facts could be read too. When openItem fails, nothing
// else is called before the return, so a test can still ask lastError why.
Facts FactsOf(const std::string& path) {
    Facts out;
    os::Files& files = os::files();
    const os::FileHandle item = files.openItem(path.c_str(), false);
    if (item == os::kInvalidFileHandle) return out;
    out.opened = files.itemFacts(item, path.c_str(), out.facts);
    files.closeHandle(item);
    return out;
}

TEST_F(ItemContract, TheFullFormDropsDotsAndTrailingDotsAsTheSystemDoes) {
    // None of these names is created: the full form is worked out from the text alone. Here ".."
    // takes "a" away and "." vanishes, which leaves b\c.
    EXPECT_EQ(Full(path("a\\..\\b\\.\\c")), path("b\\c"));
    EXPECT_EQ(Full(path("a/b//c")), path("a\\b\\c"));
    // A name's single trailing dot goes; the last name loses its trailing dots and spaces.
    EXPECT_EQ(Full(path("Velmora.\\x.txt.")), path("Velmora\\x.txt"));
    EXPECT_EQ(Full(path("x. . ")), path("x"));
}

TEST_F(ItemContract, TheLongFormGivesEveryExistingNameItsLongSpelling) {
    ASSERT_TRUE(os::files().createFolder(path("Long Folder Name").c_str()));
    writeFile("Long Folder Name\\A Long File.txt", "x");
    char shortForm[kPathBufferSize];
    // The short form can be asked for only once the item exists, hence the folder and the file are
    // made first.
    const std::uint32_t n = os::files().shortPath(path("Long Folder Name\\A Long File.txt").c_str(),
                                                  shortForm, sizeof shortForm);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(Lower(Long(shortForm)), Lower(path("Long Folder Name\\A Long File.txt")));
    // A long name may keep the letter case it was given in (Wine keeps it): the logic compares
    // without regard to case.
    EXPECT_EQ(Lower(Long(path("LONG FOLDER NAME"))), Lower(path("Long Folder Name")));
    // Every item must exist.
    EXPECT_EQ(Long(path("Long Folder Name\\missing.txt")), "<failed>");
    // Kept at once, before another call can replace it. Either error is accepted as the answer for
    // a missing last name.
    const std::uint32_t error = os::files().lastError();
    EXPECT_TRUE(error == os::kErrorFileNotFound || error == os::kErrorPathNotFound) << error;
}

TEST_F(ItemContract, AnItemIsKnownByItsIdentityWhateverTheSpelling) {
    ASSERT_TRUE(os::files().createFolder(path("Program Folder").c_str()));
    writeFile("Program Folder\\one.txt", "1");
    writeFile("Program Folder\\two.txt", "2");
    char shortForm[kPathBufferSize];
    ASSERT_GT(os::files().shortPath(path("Program Folder").c_str(), shortForm, sizeof shortForm),
              0u);
    const Facts folder = FactsOf(path("Program Folder"));
    const Facts again = FactsOf(shortForm);
    const Facts one = FactsOf(path("Program Folder\\one.txt"));
    // Both parts are spelled differently here: the folder by its short form and the file in
    // capitals.
    const Facts oneAgain = FactsOf(std::string(shortForm) + "\\ONE.TXT");
    const Facts two = FactsOf(path("Program Folder\\two.txt"));
    ASSERT_TRUE(folder.opened && again.opened && one.opened && oneAgain.opened && two.opened);
    EXPECT_TRUE(folder.facts.folder);
    EXPECT_FALSE(one.facts.folder);
    EXPECT_FALSE(folder.facts.link || one.facts.link);
    // Volume and index identify an item together, since an index is unique only within its volume.
    // The file and its folder must therefore share the volume and differ in the index.
    EXPECT_EQ(folder.facts.volume, again.facts.volume);
    EXPECT_EQ(folder.facts.index, again.facts.index);
    EXPECT_EQ(one.facts.index, oneAgain.facts.index);
    EXPECT_NE(one.facts.index, two.facts.index);
    EXPECT_NE(one.facts.index, folder.facts.index);
    EXPECT_EQ(one.facts.volume, folder.facts.volume);
    // The final path, where the system tells it, is the long path.
    if (one.facts.finalPath[0] != '\0') {
        // The item was opened by its short folder name and capitals, yet the final path must lead
        // back to the long names.
        EXPECT_EQ(Lower(oneAgain.facts.finalPath), Lower(path("Program Folder\\one.txt")));
    }
    EXPECT_FALSE(FactsOf(path("Program Folder\\none.txt")).opened);
    EXPECT_EQ(os::files().lastError(), os::kErrorFileNotFound);
}

TEST_F(ItemContract, AnItemGoesThroughItsHandleAndAFolderOnlyWhenEmpty) {
    os::Files& files = os::files();
    ASSERT_TRUE(files.createFolder(path("F").c_str()));
    writeFile("F\\x.txt", "x");
    // The second argument is true wherever the handle goes on to removeOpenedItem; FactsOf, which
    // just looks, passes false.
    os::FileHandle folder = files.openItem(path("F").c_str(), true);
    ASSERT_NE(folder, os::kInvalidFileHandle);
    EXPECT_FALSE(files.removeOpenedItem(folder));
    // Read before closeHandle, which may change the last error.
    const std::uint32_t error = files.lastError();
    EXPECT_TRUE(error == os::kErrorDirNotEmpty || error == os::kErrorNotSupported) << error;
    files.closeHandle(folder);
    EXPECT_TRUE(files.findFile(path("F\\x.txt").c_str()));
    // A platform that cannot remove through a handle ends the test here, after showing that the
    // refused call left the folder's file in place.
    if (error == os::kErrorNotSupported) return;

    os::FileHandle file = files.openItem(path("F\\x.txt").c_str(), true);
    ASSERT_NE(file, os::kInvalidFileHandle);
    EXPECT_TRUE(files.removeOpenedItem(file));
    files.closeHandle(file);
    // Looked up after the handle is closed, because Windows lets an item marked for deletion go
    // when its last handle closes.
    EXPECT_FALSE(files.findFile(path("F\\x.txt").c_str()));
    folder = files.openItem(path("F").c_str(), true);
    ASSERT_NE(folder, os::kInvalidFileHandle);
    EXPECT_TRUE(files.removeOpenedItem(folder));
    files.closeHandle(folder);
    EXPECT_FALSE(files.findFile(path("F").c_str()));
}

class Names final : public os::FolderVisitor {
  public:
    // A folder's name gets a trailing backslash, which no file name can contain, so one list of
    // strings shows both the name and the kind.
    void found(const char* name, bool folder) override {
        names.push_back(std::string(name) + (folder ? "\\" : ""));
    }
    std::vector<std::string> names;
};

TEST_F(ItemContract, AFolderListsItsNamesWithoutDots) {
    ASSERT_TRUE(os::files().createFolder(path("L").c_str()));
    ASSERT_TRUE(os::files().createFolder(path("L\\Sub").c_str()));
    writeFile("L\\mine.vlp", "x");
    Names names;
    ASSERT_TRUE(os::files().listFolder(path("L").c_str(), names));
    // The order of a listing is not promised, so it is sorted; by byte value the capital S comes
    // before the small m. Entries for "." or ".." would make the comparison fail.
    std::sort(names.names.begin(), names.names.end());
    EXPECT_EQ(names.names, (std::vector<std::string>{"Sub\\", "mine.vlp"}));
    Names none;
    // A missing folder fails without a single call to the visitor.
    EXPECT_FALSE(os::files().listFolder(path("missing").c_str(), none));
    EXPECT_TRUE(none.names.empty());
}

}  // namespace
}  // namespace vl::testing
