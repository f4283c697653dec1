// Folder creation as the logic relies on it: the answers of CreateDirectoryA and GetLastError.
#include "contract/contract_test.h"
#include "runtime/paths.h"

namespace vl::testing {
namespace {

using FolderContract = ContractTest;

TEST_F(FolderContract, ExistingFolderAnswersAlreadyExists) {
    os::Files& files = os::files();
    ASSERT_TRUE(files.createFolder(path("a").c_str()));
    EXPECT_FALSE(files.createFolder(path("a").c_str()));
    EXPECT_EQ(files.lastError(), os::kErrorAlreadyExists);
    // Another spelling of the same folder is the same folder.
    EXPECT_FALSE(files.createFolder(path("A/").c_str()));
    EXPECT_EQ(files.lastError(), os::kErrorAlreadyExists);
}

// A name taken by a file gives the same error as an existing folder, so the error alone does not
// tell that a folder is there.
TEST_F(FolderContract, FileInTheWayAnswersAlreadyExistsAndBlocksTheLevelBelow) {
    writeFile("f", "x");
    os::Files& files = os::files();
    EXPECT_FALSE(files.createFolder(path("f").c_str()));
    EXPECT_EQ(files.lastError(), os::kErrorAlreadyExists);
    EXPECT_FALSE(files.createFolder(path("f\\sub").c_str()));
    EXPECT_EQ(files.lastError(), os::kErrorPathNotFound);
    // The chain reports the blocked level with 0, where a folder that exists already counts as
    // success with 1.
    EXPECT_EQ(CreateDirectoryChain(path("f\\sub").c_str()), 0);
}

TEST_F(FolderContract, MissingParentAnswersPathNotFound) {
    // One call makes one level: "child" is refused because "missing" is not there.
    EXPECT_FALSE(os::files().createFolder(path("missing\\child").c_str()));
    EXPECT_EQ(os::files().lastError(), os::kErrorPathNotFound);
}

TEST_F(FolderContract, ChainCreatesEveryLevelAndToleratesExistingOnes) {
    // Mixed, doubled and trailing separators add no levels of their own: "x\y//z\" makes x, x\y
    // and x\y\z.
    ASSERT_EQ(CreateDirectoryChain(path("x\\y//z\\").c_str()), 1);
    EXPECT_TRUE(os::files().findFile(path("x\\y\\z").c_str()));
    EXPECT_EQ(CreateDirectoryChain(path("x/y").c_str()), 1);
}

TEST_F(FolderContract, RemoveFolderTakesOnlyEmptyFolders) {
    os::Files& files = os::files();
    ASSERT_TRUE(files.createFolder(path("full").c_str()));
    writeFile("full\\f", "x");
    // The folder still holds f, so it stays until the file is deleted.
    EXPECT_FALSE(files.removeFolder(path("full").c_str()));
    ASSERT_TRUE(files.deleteFile(path("full\\f").c_str()));
    EXPECT_TRUE(files.removeFolder(path("full").c_str()));
    EXPECT_FALSE(files.findFile(path("full").c_str()));
    // The two errors differ by what is missing: for "f" the scratch folder is there and just the
    // name is not; for "full\f" the folder itself was removed above.
    EXPECT_FALSE(files.deleteFile(path("f").c_str()));
    EXPECT_EQ(files.lastError(), os::kErrorFileNotFound);
    EXPECT_FALSE(files.deleteFile(path("full\\f").c_str()));
    EXPECT_EQ(files.lastError(), os::kErrorPathNotFound);
}

}  // namespace
}  // namespace vl::testing
