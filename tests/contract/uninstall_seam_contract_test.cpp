// What the uninstaller relies on: its own path, the temporary folder and unique names in it, a
// handle of its own process for the program it starts, the counts of a key, folders that are
// not empty, a section removed from a profile file and a deletion at the next start.
#include <cctype>
#include <cstring>
#include <string>

#include "contract/contract_test.h"
#include "contract/saved_pending_renames.h"
#include "runtime/paths.h"

namespace vl::testing {
namespace {

using UninstallSeamContract = ContractTest;

// The cast to unsigned char comes first because tolower is undefined for a negative value, which a
// char above 0x7F becomes where char is signed.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The size test must come first: with a text shorter than the ending, the unsigned subtraction
// would wrap round and compare would throw out_of_range.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(UninstallSeamContract, TheProgramPathIsADrivePathOfAnExeAndIsCutWhenTooLong) {
    char path[kPathBufferSize];
    const std::uint32_t n = os::programs().modulePath(path, sizeof path);
    ASSERT_GT(n, 3u);
    // A count equal to the buffer size is the sign of a cut path, as the small buffer below shows,
    // so a whole path must stay under it.
    ASSERT_LT(n, sizeof path);
    EXPECT_EQ(std::strlen(path), n);
    EXPECT_TRUE(IsDrivePath(path)) << path;
    EXPECT_TRUE(EndsWith(Lower(path), ".exe")) << path;
    // A buffer that is too small: the path is cut and the whole buffer counted.
    char small[5];
    // Five bytes hold four characters of the path and a terminator, yet the answer is 5, not 4.
    // For C:\Setup.exe the four characters compared next are C:\S.
    EXPECT_EQ(os::programs().modulePath(small, sizeof small), sizeof small);
    EXPECT_EQ(std::string(small, 4), std::string(path, 4));
}

TEST_F(UninstallSeamContract, TheTemporaryFolderExistsAndEndsInASeparator) {
    char folder[kPathBufferSize];
    const std::uint32_t n = os::files().temporaryFolder(folder, sizeof folder);
    ASSERT_GT(n, 3u);
    ASSERT_LT(n, sizeof folder);
    EXPECT_EQ(std::strlen(folder), n);
    EXPECT_TRUE(IsDrivePath(folder)) << folder;
    EXPECT_TRUE(IsPathSeparator(folder[n - 1])) << folder;
    // The trailing separator is dropped for the search, since a Windows file search does not find
    // a name that ends in one.
    EXPECT_TRUE(os::files().findFile(std::string(folder, n - 1).c_str())) << folder;
    char small[4];
    // Unlike modulePath, a buffer that is too small is answered with a number above its size. The
    // folder has at least four characters, which with the terminator can never fit in four bytes.
    EXPECT_GT(os::files().temporaryFolder(small, sizeof small), sizeof small);
}

TEST_F(UninstallSeamContract, UniqueNamesAreNewEmptyFilesInTheFolder) {
    char first[kPathBufferSize] = "";
    char second[kPathBufferSize] = "";
    ASSERT_NE(os::files().uniqueFileName(root_.c_str(), "vlu", first), 0u);
    ASSERT_NE(os::files().uniqueFileName(root_.c_str(), "vlu", second), 0u);
    // The first call leaves its file in the folder, so the second has to choose another name. Case
    // is levelled because names differing only in case mean the same file.
    EXPECT_NE(Lower(first), Lower(second));
    for (const std::string name : {first, second}) {
        SCOPED_TRACE(name);
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a prefix test.
        EXPECT_EQ(Lower(name).rfind(Lower(root_ + "\\vlu"), 0), 0u);
        EXPECT_TRUE(EndsWith(Lower(name), ".tmp"));
        // The number in hexadecimal, one to four digits (Wine leaves out leading zeros).
        const std::string number = name.substr(root_.size() + 4, name.size() - root_.size() - 8);
        // The 4 skips the separator and "vlu", the 8 also takes off ".tmp". With a root of 10
        // characters and a name ending in \vlu1A2B.tmp, 22 in all, the number starts at 14 and has
        // 22 - 10 - 8 = 4 digits.
        EXPECT_GE(number.size(), 1u);
        EXPECT_LE(number.size(), 4u);
        EXPECT_EQ(number.find_first_not_of("0123456789abcdefABCDEF"), std::string::npos);
        auto in = os::files().openStream(name.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        // Reading does not create a file, so the open above proves that uniqueFileName made it,
        // and an end at the first byte proves it empty.
        EXPECT_EQ(in->getByte(), -1);
    }
    char none[kPathBufferSize];
    EXPECT_EQ(os::files().uniqueFileName(path("missing").c_str(), "vlu", none), 0u);
}

TEST_F(UninstallSeamContract, TheOwnProcessHandleIsWaitableAndDoesNotEndWhileRunning) {
    os::Programs& programs = os::programs();
    const std::uintptr_t first = programs.inheritableProcessHandle();
    const std::uintptr_t second = programs.inheritableProcessHandle();
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    // Each call must hand out a handle of its own, not the same value twice.
    EXPECT_NE(first, second);
    // The process waited for is the one running this test, so neither wait can be satisfied and
    // both must run out.
    EXPECT_FALSE(programs.waitForProcess(first, 0));
    EXPECT_FALSE(programs.waitForProcess(second, 10));
}

TEST_F(UninstallSeamContract, AProgramThatDoesNotExistIsNotStarted) {
    const std::string missing = path("missing.exe");
    // The path is passed twice, as the program and, in quotes, as the first word of the command
    // line, so that a space in it does not split it.
    EXPECT_FALSE(os::programs().startProcess(missing.c_str(), ("\"" + missing + "\"").c_str()));
}

TEST_F(UninstallSeamContract, AFolderThatHoldsSomethingAnswersNotEmpty) {
    os::Files& files = os::files();
    ASSERT_TRUE(files.createFolder(path("kept").c_str()));
    writeFile("kept\\mine.txt", "x");
    EXPECT_FALSE(files.removeFolder(path("kept").c_str()));
    // The error is read straight after the failed call, before another call can replace it.
    EXPECT_EQ(files.lastError(), os::kErrorDirNotEmpty);
    ASSERT_TRUE(files.createFolder(path("outer").c_str()));
    // An empty subfolder counts as content just as a file does.
    ASSERT_TRUE(files.createFolder(path("outer\\inner").c_str()));
    EXPECT_FALSE(files.removeFolder(path("outer").c_str()));
    EXPECT_EQ(files.lastError(), os::kErrorDirNotEmpty);
    // What is already gone answers as missing, not as a failure of another kind.
    EXPECT_FALSE(files.removeFolder(path("gone").c_str()));
    EXPECT_EQ(files.lastError(), os::kErrorFileNotFound);
}

constexpr const char* kKey = "Software\\VelmoraUninstallContract";

class KeyCountContract : public ContractTest {
  protected:
    // Clears what a failed assertion left behind. The subkey goes first because Windows NT refuses
    // to delete a key that still has subkeys; after a complete run both calls find nothing, and
    // their answers are ignored.
    ~KeyCountContract() override {
        os::registry().deleteKey(os::kHkeyCurrentUser, (std::string(kKey) + "\\Sub").c_str());
        os::registry().deleteKey(os::kHkeyCurrentUser, kKey);
    }
};

TEST_F(KeyCountContract, CountsFollowTheValuesAndSubkeysAndAnEmptyKeyIsDeleted) {
    os::Registry& reg = os::registry();
    os::RegKey key = 0, sub = 0;
    ASSERT_EQ(reg.createKey(os::kHkeyCurrentUser, kKey, key), 0);
    ASSERT_EQ(reg.setValue(key, "One", os::kRegSz, "1", 2), 0);
    // A null name stands for the key's default value, which counts as a value like a named one:
    // together with "One" it makes the 2 expected below.
    ASSERT_EQ(reg.setValue(key, nullptr, os::kRegSz, "d", 2), 0);
    ASSERT_EQ(reg.createKey(os::kHkeyCurrentUser, (std::string(kKey) + "\\Sub").c_str(), sub), 0);
    reg.closeKey(sub);
    // Starting at 9, a number no count here reaches, shows up a query that succeeds without
    // writing its results.
    std::uint32_t subkeys = 9, values = 9;
    ASSERT_EQ(reg.queryCounts(key, subkeys, values), 0);
    EXPECT_EQ(subkeys, 1u);
    EXPECT_EQ(values, 2u);

    EXPECT_EQ(reg.deleteValue(key, "One"), 0);
    EXPECT_EQ(reg.deleteValue(key, "One"), static_cast<long>(os::kErrorFileNotFound));
    EXPECT_EQ(reg.deleteValue(key, nullptr), 0);
    EXPECT_EQ(reg.deleteKey(os::kHkeyCurrentUser, (std::string(kKey) + "\\Sub").c_str()), 0);
    ASSERT_EQ(reg.queryCounts(key, subkeys, values), 0);
    EXPECT_EQ(subkeys, 0u);
    EXPECT_EQ(values, 0u);
    reg.closeKey(key);
    EXPECT_EQ(reg.deleteKey(os::kHkeyCurrentUser, kKey), 0);
    EXPECT_EQ(reg.openKey(os::kHkeyCurrentUser, kKey, os::kKeyAllAccess, key),
              static_cast<long>(os::kErrorFileNotFound));
    EXPECT_EQ(reg.deleteKey(os::kHkeyCurrentUser, kKey), static_cast<long>(os::kErrorFileNotFound));
}

TEST_F(UninstallSeamContract, ANullKeyRemovesTheWholeSection) {
    const std::string ini = path("test.ini");
    os::Profiles& profiles = os::profiles();
    ASSERT_TRUE(profiles.writeString("drivers", "MIDIVelmora", "vemopipe.drv", ini.c_str()));
    ASSERT_TRUE(profiles.writeString("other", "key", "value", ini.c_str()));
    // A null value removes just this key; as it was the only one, the section then reads as empty.
    ASSERT_TRUE(profiles.writeString("drivers", "MIDIVelmora", nullptr, ini.c_str()));
    char section[256];
    EXPECT_EQ(profiles.readSection("drivers", section, sizeof section, ini.c_str()), 0u);
    // The section gets a key again, so that the next call, with a null key, has something to
    // remove.
    ASSERT_TRUE(profiles.writeString("drivers", "wave", "x.drv", ini.c_str()));
    ASSERT_TRUE(profiles.writeString("drivers", nullptr, nullptr, ini.c_str()));
    EXPECT_EQ(profiles.readSection("drivers", section, sizeof section, ini.c_str()), 0u);
    char value[32];
    // The count is that of "value" without its terminator, and shows that the neighbouring section
    // was left alone.
    EXPECT_EQ(profiles.readString("other", "key", value, sizeof value, ini.c_str()), 5u);
}

// The deletion is only recorded in the system's pending list, which is put back afterwards.
class DeletionAtRestartContract : public ContractTest {
  protected:
    // As a member it is built after the ContractTest base and destroyed before it, so the list is
    // put back before the base cleans up, even when an assertion fails.
    SavedPendingRenames pending_;
};

TEST_F(DeletionAtRestartContract, IsAcceptedWithoutANewNameAndDeletesNothingNow) {
    writeFile("driver.dll", "in use");
    // The null new name asks for a deletion, and the flag puts it off, so the file must still be
    // found right after the call.
    EXPECT_TRUE(
        os::files().moveFile(path("driver.dll").c_str(), nullptr, os::kMoveFileDelayUntilReboot));
    EXPECT_TRUE(os::files().findFile(path("driver.dll").c_str()));
}

}  // namespace
}  // namespace vl::testing
