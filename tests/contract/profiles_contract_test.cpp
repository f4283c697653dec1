// Profile sections as the logic relies on them ("key=value" lines, double-terminated).
#include <algorithm>
#include <string>
#include <vector>

#include "contract/contract_test.h"

namespace vl::testing {
namespace {

// A name without a folder: the Win32 profile functions look for it in the Windows folder, so it
// does not go away with the scratch folder.
constexpr const char* kFile = "vlcontract.ini";

class ProfileContract : public ContractTest {
  protected:
    // The empty list clears what an earlier test left in the section. The base class has installed
    // the platform by then.
    ProfileContract() { os::profiles().writeSection("test", "\0", kFile); }
    std::string section(std::uint32_t size = 256) {
        // The filler is not zero, so a terminator found in the buffer was written by the call.
        // Cutting by the count keeps the zeros between the lines.
        std::string buffer(size, '\x7f');
        const std::uint32_t n = os::profiles().readSection("Test", buffer.data(), size, kFile);
        return buffer.substr(0, n);
    }
};

TEST_F(ProfileContract, KeysAreSetReplacedAndRemoved) {
    os::Profiles& profiles = os::profiles();
    ASSERT_TRUE(profiles.writeString("test", "First", "1", kFile));
    ASSERT_TRUE(profiles.writeString("TEST", "second", "two", kFile));
    // Keys match without regard to case. The new value takes the old one's place, and the key
    // keeps its first spelling: "First=one", not "FIRST=one".
    ASSERT_TRUE(profiles.writeString("test", "FIRST", "one", kFile));
    // The count covers every line's terminator but not the list's closing one.
    EXPECT_EQ(section(), std::string("First=one\0second=two\0", 21));

    char value[32];
    EXPECT_EQ(profiles.readString("test", "Second", value, sizeof value, kFile), 3u);
    EXPECT_STREQ(value, "two");

    // A null value removes the key's whole line.
    ASSERT_TRUE(profiles.writeString("test", "first", nullptr, kFile));
    EXPECT_EQ(section(), std::string("second=two\0", 11));
}

TEST_F(ProfileContract, SectionIsReplacedWhole) {
    os::Profiles& profiles = os::profiles();
    ASSERT_TRUE(profiles.writeString("test", "old", "x", kFile));
    // The literal's own terminator supplies the second zero that ends the list.
    const char entries[] = "a=1\0b=2\0";
    ASSERT_TRUE(profiles.writeSection("test", entries, kFile));
    EXPECT_EQ(section(), std::string("a=1\0b=2\0", 8));
}

TEST_F(ProfileContract, ASectionThatDoesNotFitIsCut) {
    const char entries[] = "alpha=1\0beta=2\0";
    ASSERT_TRUE(os::profiles().writeSection("test", entries, kFile));
    // The full list has 15 bytes. A buffer of 10 holds 8 of them, here exactly "alpha=1" and its
    // terminator, and two zeros close it.
    EXPECT_EQ(section(10).size(), 8u);  // the buffer's size less 2
}

// A null section lists the sections: an empty one is there until it is removed as a whole.
TEST_F(ProfileContract, SectionNamesListEmptySectionsToo) {
    os::Profiles& profiles = os::profiles();
    auto names = [&](std::uint32_t size = 256) {
        std::string buffer(size, '\x7f');
        const std::uint32_t n = profiles.readString(nullptr, nullptr, buffer.data(), size, kFile);
        std::vector<std::string> list;
        // Steps from one terminator to the next until the count is used up; a name cut short still
        // counts as one entry.
        for (std::size_t at = 0; at < n; at = buffer.find('\0', at) + 1)
            list.push_back(buffer.substr(at, buffer.find('\0', at) - at));
        return list;
    };
    ASSERT_TRUE(profiles.writeString("Emptied", "key", "value", kFile));
    // Takes the only key away but leaves the section's header in the file.
    ASSERT_TRUE(profiles.writeString("emptied", "KEY", nullptr, kFile));
    EXPECT_EQ(section(), "");
    const std::vector<std::string> listed = names();
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Emptied"), listed.end());
    EXPECT_EQ(names(4).size(), 1u);  // cut to the buffer's size less 2

    // A null key removes the section with its header.
    ASSERT_TRUE(profiles.writeString("EMPTIED", nullptr, nullptr, kFile));
    const std::vector<std::string> after = names();
    EXPECT_EQ(std::find(after.begin(), after.end(), "Emptied"), after.end());
}

}  // namespace
}  // namespace vl::testing
