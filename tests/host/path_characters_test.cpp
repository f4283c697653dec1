// Paths read by character of the code page: the same paths through every primitive under cp932
// and under a single-byte code page. Under cp932 the second byte of 表 (95 5C), ソ (83 5C) and
// 予 (97 5C) is '\', that of ア (83 41) and ヂ (83 61) an ASCII letter; under a single-byte code
// page every byte is a character, and each answer is the byte-wise one.
#include <cstring>
#include <string>

#include "runtime/ascii_case.h"
#include "runtime/path_characters.h"
#include "dialogs/path_fitting.h"
#include "runtime/paths.h"
#include "support/fake_test.h"

namespace vl::testing {
namespace {

const std::string kHyo = "\x95\x5C";  // 表
const std::string kSo = "\x83\x5C";   // ソ
const std::string kYo = "\x97\x5C";   // 予
const std::string kTei = "\x92\xE8";  // 定
const std::string kA = "\x83\x41";    // ア
const std::string kDi = "\x83\x61";   // ヂ

// One path and what each primitive answers for it, under cp932 ([0]) and single-byte ([1]).
struct PathCase {
    std::string path;
    std::size_t lastSeparator[2];
    bool endsInSeparator[2];
    std::string trimmed[2];
    std::string appended[2];  // with "vl.exe"
};

class PathCharactersTest : public FakeTest {
  protected:
    void use(int codePage) {
        if (codePage == 0)
            fake.codePage.useCp932();
        else
            fake.codePage.useSingleByte();
    }
};

TEST_F(PathCharactersTest, EveryPrimitiveReadsTheCodePagesCharacters) {
    const std::string folder = "C:\\" + kYo + kTei + kHyo;  // C:\予定表
    const PathCase cases[] = {
        // A trail 0x5C at the end: a character under cp932, a separator byte by byte.
        {folder,
         {2, 8},
         {false, true},
         {folder, folder.substr(0, 8)},
         {folder + "\\vl.exe", folder + "vl.exe"}},
        {folder + "\\",
         {9, 9},
         {true, true},
         {folder, folder.substr(0, 8)},
         {folder + "\\vl.exe", folder + "\\vl.exe"}},
        // In the middle of a path.
        {"C:\\Apps\\" + kHyo + "\\Velmora",
         {10, 10},
         {false, false},
         {"C:\\Apps\\" + kHyo + "\\Velmora", "C:\\Apps\\" + kHyo + "\\Velmora"},
         {"C:\\Apps\\" + kHyo + "\\Velmora\\vl.exe", "C:\\Apps\\" + kHyo + "\\Velmora\\vl.exe"}},
        // A name that begins with such a character, and one of ASCII only.
        {"C:\\" + kSo + "x",
         {2, 4},
         {false, false},
         {"C:\\" + kSo + "x", "C:\\" + kSo + "x"},
         {"C:\\" + kSo + "x\\vl.exe", "C:\\" + kSo + "x\\vl.exe"}},
        {"C:\\Apps/",
         {7, 7},
         {true, true},
         {"C:\\Apps", "C:\\Apps"},
         {"C:\\Apps/vl.exe", "C:\\Apps/vl.exe"}},
        {"C:\\", {2, 2}, {true, true}, {"C:\\", "C:\\"}, {"C:\\vl.exe", "C:\\vl.exe"}},
        // A lone lead byte at the end stands alone.
        {"C:\\x\x95",
         {2, 2},
         {false, false},
         {"C:\\x\x95", "C:\\x\x95"},
         {"C:\\x\x95\\vl.exe", "C:\\x\x95\\vl.exe"}},
    };
    for (int cp = 0; cp < 2; ++cp) {
        use(cp);
        for (const PathCase& c : cases) {
            SCOPED_TRACE(c.path + (cp == 0 ? " cp932" : " single-byte"));
            const char* p = c.path.c_str();
            EXPECT_EQ(LastSeparator(p, c.path.size()), c.lastSeparator[cp]);
            EXPECT_EQ(EndsInSeparator(p, c.path.size()), c.endsInSeparator[cp]);
            PathBuffer buffer;
            CopyPath(buffer, p);
            TrimTrailingSeparators(buffer);
            EXPECT_EQ(std::string(buffer), c.trimmed[cp]);
            CopyPath(buffer, p);
            EXPECT_EQ(AppendPathComponent(buffer, "vl.exe"), 1);
            EXPECT_EQ(std::string(buffer), c.appended[cp]);
            // Forward and back by character meet at every character start.
            for (std::size_t i = 0; i < c.path.size(); i = NextCharacter(p, i)) {
                const std::size_t next = NextCharacter(p, i);
                EXPECT_EQ(PreviousCharacter(p, next), i);
            }
        }
    }
    EXPECT_EQ(LastSeparator("abc", 3), kNoSeparator);
    EXPECT_FALSE(EndsInSeparator("", 0));
}

TEST_F(PathCharactersTest, StepsAndCutsNeverSplitACharacter) {
    const std::string text = "C:\\" + kYo + "x" + kHyo;  // 97 5C, x, 95 5C at 3 to 7
    struct Cut {
        std::size_t limit;
        std::size_t length[2];
    };
    for (int cp = 0; cp < 2; ++cp) {
        use(cp);
        SCOPED_TRACE(cp == 0 ? "cp932" : "single-byte");
        const char* p = text.c_str();
        EXPECT_EQ(NextCharacter(p, 3), cp == 0 ? 5u : 4u);
        EXPECT_EQ(PreviousCharacter(p, text.size()), cp == 0 ? 6u : 7u);
        // The second byte of a character held at byte 4 belongs to the character at 3.
        EXPECT_EQ(PreviousCharacter(p, 5), cp == 0 ? 3u : 4u);
        for (const Cut& c : {Cut{0, {0, 0}}, Cut{3, {3, 3}}, Cut{4, {3, 4}}, Cut{5, {5, 5}},
                             Cut{6, {6, 6}}, Cut{7, {6, 7}}, Cut{8, {8, 8}}, Cut{100, {8, 8}}}) {
            EXPECT_EQ(CutLength(p, c.limit), c.length[cp]) << c.limit;
            std::string cut = text;
            CutToLength(cut.data(), c.limit);
            EXPECT_EQ(std::strlen(cut.c_str()), c.length[cp]) << c.limit;
        }
    }
}

TEST_F(PathCharactersTest, CopyPathCutsAtTheLastWholeCharacter) {
    // A character whose second byte would be the 260th byte.
    const std::string text = "C:\\" + std::string(255, 'a') + kHyo + "b";
    PathBuffer buffer;
    fake.codePage.useCp932();
    CopyPath(buffer, text.c_str());
    EXPECT_EQ(std::string(buffer), text.substr(0, 258));
    fake.codePage.useSingleByte();
    CopyPath(buffer, text.c_str());
    EXPECT_EQ(std::string(buffer), text.substr(0, 259));
}

TEST_F(PathCharactersTest, CaseIsFoldedForSingleByteLettersOnly) {
    struct Case {
        std::string a, b;
        bool equal[2];
    };
    const Case cases[] = {
        {"C:\\" + kA, "C:\\" + kDi, {false, true}},  // ア and ヂ differ only in a trail byte
        {"c:\\" + kA + "x", "C:\\" + kA + "X", {true, true}},
        {"C:\\" + kHyo, "C:\\" + kHyo, {true, true}},
        {"C:\\" + kSo, "C:\\" + kHyo, {false, false}},
    };
    for (int cp = 0; cp < 2; ++cp) {
        use(cp);
        for (const Case& c : cases)
            EXPECT_EQ(EqualIgnoringAsciiCase(c.a.c_str(), c.b.c_str(), c.a.size()), c.equal[cp])
                << c.a << (cp == 0 ? " cp932" : " single-byte");
    }
}

TEST_F(PathCharactersTest, TheFolderChainSplitsAtSeparatorsOnly) {
    fake.codePage.useCp932();
    const std::string folder = "C:\\Apps\\" + kHyo + "\\" + kYo + kTei + kHyo;
    MadeLevels made;
    ASSERT_EQ(CreateDirectoryChain(folder.c_str(), &made), 1);
    ASSERT_EQ(made.count, 3);
    EXPECT_EQ(made.ends[0], 7);
    EXPECT_EQ(made.ends[1], 10);
    EXPECT_EQ(made.ends[2], 17);
    EXPECT_TRUE(fake.files.isFolder(folder));
    EXPECT_TRUE(fake.files.isFolder("C:\\Apps\\" + kHyo));
}

// One unit a byte.
struct ByteMeasure final : TextMeasure {
    int width(const char*, std::size_t length) const override { return static_cast<int>(length); }
};

std::string Fit(const std::string& text, int width) {
    char out[kFittedTextLimit + 4];
    FitPathText(text.c_str(), width, ByteMeasure(), out, sizeof out);
    return out;
}

TEST_F(PathCharactersTest, AFittedLineKeepsWholeCharacters) {
    const std::string folder = "to C:\\" + kHyo + kHyo + kHyo + kHyo + kHyo + kHyo + "\\Velmora";
    const std::string name = "Copying " + kYo + kTei + kHyo + kYo + kTei + kHyo;
    fake.codePage.useCp932();
    // Nine bytes of the start would end in the middle of the first 表.
    EXPECT_EQ(Fit(folder, 20), "to C:\\" + kHyo + "...\\Velmora");
    // The separators at the end go with the last name, whose 表 is no separator.
    EXPECT_EQ(Fit("to C:\\Apps\\Synth\\" + kYo + kTei + kHyo, 16),
              "to C:\\...\\" + kYo + kTei + kHyo);
    EXPECT_EQ(Fit(name, 16), "Copying " + kYo + kTei + "...");
    fake.codePage.useSingleByte();
    EXPECT_EQ(Fit(folder, 20), "to C:\\" + kHyo + "\x95...\\Velmora");
    EXPECT_EQ(Fit(name, 16), "Copying " + kYo + kTei + "\x95...");
}

}  // namespace
}  // namespace vl::testing
