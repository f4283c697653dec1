// Names in the Japanese code page 932 as the file system reads them: 表 (95 5C) ends in the byte
// of '\' and is still one character of one name; ア (83 41) and ヂ (83 61) are two names,
// whatever their second bytes look like; a lone lead byte at the end of a path is dropped.
// The real platform checks this only when the system runs in that code page.
#include <algorithm>
#include <string>
#include <vector>

#include "contract/contract_test.h"

namespace vl::testing {
namespace {

const std::string kYoTeiHyo = "\x97\x5C\x92\xE8\x95\x5C";  // 予定表
const std::string kYoTei = "\x97\x5C\x92\xE8";             // 予定

class CodePageContract : public ContractTest {
  protected:
    void SetUp() override {
        if (!env_->useJapaneseCodePage()) GTEST_SKIP() << "the system's code page is not 932";
    }
    std::vector<std::string> names() {
        struct Names final : os::FolderVisitor {
            std::vector<std::string> all;
            void found(const char* name, bool) override { all.push_back(name); }
        } visitor;
        os::files().listFolder(root_.c_str(), visitor);
        std::sort(visitor.all.begin(), visitor.all.end());
        return visitor.all;
    }
};

TEST_F(CodePageContract, ATrailBackslashIsPartOfTheName) {
    ASSERT_TRUE(os::files().createFolder(path(kYoTeiHyo).c_str()));
    writeFile(kYoTeiHyo + "\\vl.exe", "x");
    EXPECT_EQ(names(), std::vector<std::string>{kYoTeiHyo});
    EXPECT_TRUE(os::files().findFile(path(kYoTeiHyo + "\\vl.exe").c_str()));
    char full[260];
    ASSERT_GT(os::files().fullPath(path(kYoTeiHyo).c_str(), full, sizeof full), 0u);
    EXPECT_EQ(std::string(full), path(kYoTeiHyo));
    ASSERT_GT(os::files().longPath(path(kYoTeiHyo + "\\vl.exe").c_str(), full, sizeof full), 0u);
    EXPECT_EQ(std::string(full), path(kYoTeiHyo + "\\vl.exe"));
}

TEST_F(CodePageContract, ALoneLeadByteAtTheEndIsDropped) {
    ASSERT_TRUE(os::files().createFolder(path(kYoTei + "\x95").c_str()));
    EXPECT_EQ(names(), std::vector<std::string>{kYoTei});
}

TEST_F(CodePageContract, SecondBytesThatLookLikeLettersAreNotFolded) {
    EXPECT_TRUE(os::files().createFolder(path("\x83\x41").c_str()));
    EXPECT_TRUE(os::files().createFolder(path("\x83\x61").c_str()));
    EXPECT_EQ(names(), (std::vector<std::string>{"\x83\x41", "\x83\x61"}));
}

}  // namespace
}  // namespace vl::testing
