// The uninstaller's path rules and the kept-aside names under cp932 and under a single-byte code
// page: 表 (95 5C) and ソ (83 5C) end in the byte of '\', ア (83 41) and ヂ (83 61) differ only
// in a second byte that looks like a letter.
#include <string>

#include "install/kept_aside.h"
#include "support/fake_test.h"
#include "uninstall/contained_path.h"

namespace vl::testing {
namespace {

// Runs the same byte strings through the path rules twice, with the fake code page set first to
// cp932 and then to a single-byte one, and expects each answer to follow that page's reading of
// 5C. The helpers fold a refusal into a marker string, so it shows up as an ordinary mismatch.
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";
const std::string kA = "\x83\x41";
const std::string kDi = "\x83\x61";
const std::string kFolder = "C:\\\x97\x5C\x92\xE8" + kHyo;  // C:\予定表

class UninstallCodePagePaths : public FakeTest {
  protected:
    void use(int cp) {
        if (cp == 0)
            fake.codePage.useCp932();
        else
            fake.codePage.useSingleByte();
    }
};

std::string Normalised(const std::string& path) {
    PathBuffer out;
    return NormaliseDrivePath(path.c_str(), out) ? std::string(out) : "<refused>";
}

std::string Parent(const std::string& path) {
    PathBuffer out;
    return ParentFolder(path.c_str(), out) ? std::string(out) : "<none>";
}

std::string KeptAside(const std::string& path) {
    PathBuffer out;
    return KeptAsidePath(path.c_str(), "C:\\", 1, out) ? std::string(out) : "<none>";
}

TEST_F(UninstallCodePagePaths, EveryRuleReadsCharacters) {
    for (int cp = 0; cp < 2; ++cp) {
        use(cp);
        const bool dbcs = cp == 0;
        SCOPED_TRACE(dbcs ? "cp932" : "single-byte");
        // Single-byte, the path ends in two separators, 5C 5C, and both go.
        EXPECT_EQ(Normalised(kFolder + "\\"), dbcs ? kFolder : "C:\\\x97\\\x92\xE8\x95");
        EXPECT_EQ(Normalised("C:/" + kSo + "//x"), dbcs ? "C:\\" + kSo + "\\x" : "C:\\\x83\\x");

        // Single-byte, the folder already ends in a separator, so "x" is an entry below it; in
        // cp932 it only lengthens the name.
        EXPECT_EQ(IsBelowFolder(kFolder.c_str(), (kFolder + "x").c_str()), !dbcs);
        EXPECT_TRUE(IsBelowFolder(kFolder.c_str(), (kFolder + "\\vl.exe").c_str()));
        // Single-byte, 41 and 61 are "A" and "a" and compare equal; as second bytes they must not
        // be folded.
        EXPECT_EQ(SamePath(("C:\\" + kA).c_str(), ("C:\\" + kDi).c_str()), !dbcs);
        EXPECT_TRUE(SamePath(("c:\\" + kA + "x").c_str(), ("C:\\" + kA + "X").c_str()));
        EXPECT_EQ(StartsWithIgnoringCase(("C:\\" + kDi + "\\x").c_str(), ("C:\\" + kA).c_str()),
                  !dbcs);

        EXPECT_EQ(std::string(LastComponent(kFolder.c_str())), dbcs ? kFolder.substr(3) : "");
        // Single-byte, three bytes read as separators, and the trailing one counts too.
        EXPECT_EQ(PathDepth(kFolder.c_str()), dbcs ? 1 : 3);
        EXPECT_EQ(PathDepth(("C:\\" + kHyo + "\\Velmora").c_str()), dbcs ? 2 : 3);
        EXPECT_EQ(Parent(kFolder + "\\" + kSo), dbcs ? kFolder : kFolder + "\\\x83");
        EXPECT_EQ(Parent("C:\\" + kHyo), dbcs ? "C:\\" : "C:\\\x95");

        // Single-byte, the file is ".exe" in a folder named 95, so the 5C stays as the separator
        // before the new name.
        EXPECT_EQ(KeptAside("C:\\Apps\\" + kHyo + ".exe"),
                  dbcs ? "C:\\Apps\\_vlk0001.tmp" : "C:\\Apps\\" + kHyo + "_vlk0001.tmp");
        EXPECT_EQ(KeptAside(kFolder + "\\vl.exe"), kFolder + "\\_vlk0001.tmp");
    }
}

}  // namespace
}  // namespace vl::testing
