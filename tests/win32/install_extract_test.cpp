// The extraction as setup.exe runs it: every test package into a folder of the prefix, with
// each file's bytes, checksum and times read back through Win32, the licence into memory, and
// a target file the system will not let the run write.
#include "install/extract_package.h"
#include "package/crc32.h"
#include "runtime/memory.h"
#include "system/installation_run.h"
#include "win32/install_test_support.h"

namespace vl::testing {
namespace {

constexpr const char* kFolder = "C:\\vltest\\extract";

// Gives each test an empty target folder and removes it afterwards. The removal comes first as
// well, so files left by an interrupted run cannot pass for extracted ones.
class ExtractWin32Test : public InstallWin32Test {
  protected:
    ExtractWin32Test() {
        RemoveTree(kFolder);
        // CreateDirectoryA makes one level at a time, so the parent has to come first.
        CreateDirectoryA("C:\\vltest", nullptr);
        CreateDirectoryA(kFolder, nullptr);
        target(kFolder);
    }
    ~ExtractWin32Test() override {
        RemoveTree(kFolder);
        // Succeeds only when the parent is empty, so anything else kept there survives.
        RemoveDirectoryA("C:\\vltest");
    }
};

// All packages go into the one folder before any file is checked, so a package that overwrote or
// removed another's file would show up here.
TEST_F(ExtractWin32Test, EveryPackageGivesItsFilesWithTheirBytesChecksumsAndTimes) {
    for (int id : kManifestPackages) {
        State().logExtractedFiles = id == kUninstallProgramPackage ? 0 : 1;
        EXPECT_EQ(ExtractPackage(id), kExtractDone) << id;
    }
    EXPECT_TRUE(windows.boxes.empty());
    for (const ManifestFolder& f : kManifestFolders)
        EXPECT_TRUE(IsFolder(std::string(kFolder) + "\\" + f.name)) << f.name;
    for (int id : kManifestPackages) {
        const std::vector<std::uint32_t> listed = ListedChecksums(id);
        const std::vector<const ManifestFile*> files = FilesOf(id);
        // The checksums and the manifest's files are matched by position, so the counts must agree
        // before the loop indexes both lists.
        ASSERT_EQ(listed.size(), files.size()) << id;
        for (std::size_t j = 0; j < files.size(); ++j) {
            const ManifestFile& f = *files[j];
            SCOPED_TRACE(f.name);
            const std::string path = std::string(kFolder) + "\\" + f.name;
            const std::string bytes = ReadBytes(path);
            // Compared inside EXPECT_TRUE, so a mismatch does not print the whole contents of both
            // files.
            EXPECT_TRUE(bytes == SourceBytes(f.source));
            EXPECT_EQ(Crc32::compute(bytes.data(), static_cast<std::int32_t>(bytes.size())),
                      listed[j]);
            const std::optional<StoredTimes> times = TimesOf(path);
            ASSERT_TRUE(times.has_value());
            EXPECT_EQ(times->creation, f.time);
            EXPECT_EQ(times->lastWrite, f.time);
        }
    }
    EXPECT_EQ(State().writeFailed, 0);
}

TEST_F(ExtractWin32Test, TheLicenceInMemoryIsItsTextAndOneZeroByte) {
    // Starts as a failure, so a call that never sets the result cannot pass.
    int result = kExtractCorrupt;
    const OwnedText text = ExtractToMemory(kLicencePackage, result);
    EXPECT_EQ(result, kExtractDone);
    ASSERT_TRUE(text);
    const std::string licence = SourceBytes(FilesOf(kLicencePackage)[0]->source);
    // Reads one byte beyond the licence's length, so the closing zero is compared along with the
    // text.
    EXPECT_EQ(std::string(text.get(), licence.size() + 1), licence + '\0');
    // Nothing may reach the target folder when a package is extracted to memory.
    EXPECT_TRUE(Tree(kFolder).empty());
    EXPECT_TRUE(windows.boxes.empty());
}

// The program component into the folder, with Help\index.txt there already and unwritable:
// the run shows its full path, rolls back and leaves that file and its folder alone.
class UnwritableTargetWin32Test : public ExtractWin32Test {
  protected:
    UnwritableTargetWin32Test() {
        for (int k = 0; k < kComponentCount; ++k)
            State().selected[k] = k == kProgramComponent ? 1 : 0;
        CreateDirectoryA(help_.c_str(), nullptr);
        WriteBytes(file_, "the user's own");
    }
    // Runs before the base destructor, which can delete the file only once this handle, opened
    // without sharing, is closed.
    ~UnwritableTargetWin32Test() override {
        if (holder_ != INVALID_HANDLE_VALUE) CloseHandle(holder_);
    }
    // Runs the installation once and checks the single message box, the files left and the emptied
    // log. The caller must have made the file unwritable first.
    void expectFailureAndRollback() {
        EXPECT_EQ(RunInstallation(), kRunFailed);
        ASSERT_EQ(windows.boxes.size(), 1u);
        EXPECT_EQ(windows.boxes[0].text, "Failed to write " + file_);
        EXPECT_EQ(windows.boxes[0].title, "Velmora 2.21 Install");
        // Closed only after the run, so the rollback also meets the locked file, but before the
        // file is read back, which the handle would prevent.
        if (holder_ != INVALID_HANDLE_VALUE) CloseHandle(holder_);
        holder_ = INVALID_HANDLE_VALUE;
        // The exact list shows that whatever else the run wrote is gone again, while the folder
        // and file that were there before remain.
        EXPECT_EQ(Tree(kFolder), (std::vector<std::string>{"Help\\", "Help\\index.txt"}));
        EXPECT_EQ(ReadBytes(file_), "the user's own");
        EXPECT_TRUE(TheUninstallLog().entries.head == nullptr);
    }

    // Must stay declared before file_, whose initial value is built from it.
    std::string help_ = std::string(kFolder) + "\\Help";
    std::string file_ = help_ + "\\index.txt";
    HANDLE holder_ = INVALID_HANDLE_VALUE;
};

TEST_F(UnwritableTargetWin32Test, AReadOnlyFile) {
    ASSERT_TRUE(SetFileAttributesA(file_.c_str(), FILE_ATTRIBUTE_READONLY));
    // Tries the write access that the attribute should deny. Where the open succeeds, the
    // installation would not fail either, so the test is skipped.
    HANDLE probe = CreateFileA(file_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        GTEST_SKIP() << "this process may write read-only files (Wine running as root)";
    }
    expectFailureAndRollback();
}

TEST_F(UnwritableTargetWin32Test, AFileOpenElsewhereWithoutSharing) {
    // A share mode of 0 makes every other attempt to open the file for reading or writing fail
    // while this handle is open.
    holder_ = CreateFileA(file_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder_, INVALID_HANDLE_VALUE);
    expectFailureAndRollback();
}

}  // namespace
}  // namespace vl::testing
