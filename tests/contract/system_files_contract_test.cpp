// The system directory, short paths, the delayed replacement and the free space, as the checks
// before installing and the pipe driver rely on them.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "contract/contract_test.h"
#include "contract/saved_pending_renames.h"
#include "runtime/paths.h"

namespace vl::testing {
namespace {

using SystemFolderContract = ContractTest;

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string ShortForm(const std::string& path) {
    char out[kPathBufferSize] = {};
    const std::uint32_t n = os::files().shortPath(path.c_str(), out, sizeof out);
    EXPECT_EQ(n, std::strlen(out)) << path;
    return n == 0 ? std::string() : std::string(out);
}

// An 8.3 name: at most eight characters, a dot and three more, no spaces.
bool IsShortName(const std::string& name) {
    const std::size_t dot = name.find('.');
    const std::size_t base = dot == std::string::npos ? name.size() : dot;
    const std::size_t ext = dot == std::string::npos ? 0 : name.size() - dot - 1;
    return base >= 1 && base <= 8 && ext <= 3 && name.find(' ') == std::string::npos &&
           (dot == std::string::npos || name.find('.', dot + 1) == std::string::npos);
}

std::vector<std::string> Names(const std::string& path) {
    std::vector<std::string> names;
    std::string name;
    for (char c : path.substr(3) + '\\') {
        if (!IsPathSeparator(c)) {
            name += c;
        } else if (!name.empty()) {
            names.push_back(name);
            name.clear();
        }
    }
    return names;
}

// Wine answers "C:\windows\system32" in both families (a real 95/98/Me system would answer
// "C:\WINDOWS\SYSTEM"): the logic may assume neither.
TEST_F(SystemFolderContract, SystemDirectoryIsAnExistingDrivePathBelowTheWindowsFolder) {
    os::Files& files = os::files();
    char folder[kPathBufferSize];
    const std::uint32_t n = files.systemDirectory(folder, sizeof folder);
    ASSERT_GT(n, 3u);
    EXPECT_EQ(n, std::strlen(folder));
    EXPECT_TRUE(IsDrivePath(folder));
    EXPECT_TRUE(files.findFile(folder));
    char windows[kPathBufferSize];
    ASSERT_GT(files.windowsDirectory(windows, sizeof windows), 0u);
    EXPECT_EQ(Lower(folder), Lower(std::string(windows) + "\\system32"));
    // Too small a buffer: the size needed, terminator included.
    char small[4];
    EXPECT_EQ(files.systemDirectory(small, sizeof small), n + 1);
}

TEST_F(SystemFolderContract, AShortPathIsKeptAndALongOneShortened) {
    char folder[kPathBufferSize];
    os::files().systemDirectory(folder, sizeof folder);
    EXPECT_EQ(ShortForm(folder), folder);

    const std::string shortened = ShortForm(root_);  // the scratch folder's own name is long
    ASSERT_TRUE(os::files().createFolder(path("Long Folder Name").c_str()));
    const std::string longPath = path("Long Folder Name");
    const std::string s = ShortForm(longPath);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(Lower(s.substr(0, 3)), Lower(longPath.substr(0, 3)));
    for (const std::string& name : Names(s))
        EXPECT_TRUE(IsShortName(name)) << s;
    EXPECT_EQ(Names(s).size(), Names(longPath).size());
    EXPECT_EQ(s.rfind(shortened, 0), 0u) << s;
    EXPECT_TRUE(os::files().findFile(s.c_str()));
    EXPECT_EQ(ShortForm(s), s);
    // Too small a buffer: the size needed, terminator included.
    char small[4];
    EXPECT_EQ(os::files().shortPath(longPath.c_str(), small, sizeof small), s.size() + 1);
}

TEST_F(SystemFolderContract, AShortPathKeepsTheSeparatorsAsGiven) {
    ASSERT_TRUE(os::files().createFolder(path("Long Folder Name").c_str()));
    const std::string s = ShortForm(root_ + "/Long Folder Name/");
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s.back(), '/');
    const std::string middle = s.substr(0, s.size() - 1);
    EXPECT_EQ(middle.find_last_of("\\/"), middle.rfind('/')) << s;
}

TEST_F(SystemFolderContract, AShortPathOfSomethingMissingFailsWithFileNotFound) {
    char out[kPathBufferSize];
    for (const std::string& missing : {path("missing"), path("missing\\below")}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(os::files().shortPath(missing.c_str(), out, sizeof out), 0u);
        EXPECT_EQ(os::files().lastError(), os::kErrorFileNotFound);
    }
}

// The delayed replacement is only recorded; the pending list itself is the system's. Both the
// fake and Wine accept it for a source that does not exist (yet).
class DelayedReplacementContract : public ContractTest {
  protected:
    SavedPendingRenames pending_;
};

TEST_F(DelayedReplacementContract, IsAcceptedAndMovesNothingNow) {
    writeFile("new.dll", "new");
    writeFile("old.dll", "old");
    const std::uint32_t flags = os::kMoveFileReplaceExisting | os::kMoveFileDelayUntilReboot;
    EXPECT_TRUE(os::files().moveFile(path("new.dll").c_str(), path("old.dll").c_str(), flags));
    EXPECT_TRUE(os::files().findFile(path("new.dll").c_str()));
    auto in = os::files().openStream(path("old.dll").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char bytes[4] = {};
    EXPECT_EQ(in->read(bytes, sizeof bytes), 3u);
    EXPECT_STREQ(bytes, "old");
    EXPECT_TRUE(os::files().moveFile(path("absent.dll").c_str(), path("old.dll").c_str(), flags));
}

// Cancelling takes every pair from the file off the list, however its folder was spelled when
// it was queued, and leaves the other pairs in their order.
TEST_F(DelayedReplacementContract, CancellingTakesOnlyThePairsFromTheFile) {
    ASSERT_TRUE(os::files().createFolder(path("Pending Renames").c_str()));
    writeFile("Pending Renames\\new.dll", "new");
    writeFile("old.dll", "old");
    char shortFolder[kPathBufferSize];
    const std::uint32_t n =
        os::files().shortPath(path("Pending Renames").c_str(), shortFolder, sizeof shortFolder);
    ASSERT_GT(n, 0u);
    ASSERT_LT(n, sizeof shortFolder);
    const std::string longCopy = path("Pending Renames\\new.dll");
    const std::string shortCopy = std::string(shortFolder) + "\\new.dll";
    const std::string other = path("other.dll");
    const auto before = env_->pendingRenames();
    const std::uint32_t replace = os::kMoveFileReplaceExisting | os::kMoveFileDelayUntilReboot;
    ASSERT_TRUE(os::files().moveFile(shortCopy.c_str(), path("old.dll").c_str(), replace));
    ASSERT_TRUE(os::files().moveFile(other.c_str(), nullptr, os::kMoveFileDelayUntilReboot));
    ASSERT_TRUE(os::files().moveFile(longCopy.c_str(), nullptr, os::kMoveFileDelayUntilReboot));
    auto queued = before;
    queued.insert(queued.end(), {{shortCopy, path("old.dll")}, {other, ""}, {longCopy, ""}});
    ASSERT_EQ(env_->pendingRenames(), queued);

    EXPECT_TRUE(os::files().cancelPendingRenames(longCopy.c_str()));
    auto left = before;
    left.emplace_back(other, "");
    EXPECT_EQ(env_->pendingRenames(), left);
    EXPECT_TRUE(os::files().findFile(longCopy.c_str()));  // the file itself stays
    // A file that nothing waits for, and then the last pair: an empty list is no list.
    EXPECT_TRUE(os::files().cancelPendingRenames(path("absent.dll").c_str()));
    EXPECT_EQ(env_->pendingRenames(), left);
    EXPECT_TRUE(os::files().cancelPendingRenames(other.c_str()));
    EXPECT_EQ(env_->pendingRenames(), before);
}

TEST_F(SystemFolderContract, TheSystemDriveReportsItsFreeSpace) {
    os::DiskFreeSpace space;
    ASSERT_TRUE(os::files().diskFreeSpace("C:\\", space));
    EXPECT_GE(space.bytesPerSector, 512u);
    EXPECT_GE(space.sectorsPerCluster, 1u);
    EXPECT_GT(space.freeClusters, 0u);
    // Wine keeps the 95/98/Me family's figures under 2 GB, as those systems did.
    if (!env_->isNtFamily()) {
        EXPECT_LE(space.freeClusters, 65535u);
        EXPECT_LE(space.sectorsPerCluster * space.bytesPerSector, 32768u);
    }
}

}  // namespace
}  // namespace vl::testing
