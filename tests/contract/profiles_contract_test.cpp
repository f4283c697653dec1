// Profile sections as the logic relies on them ("key=value" lines, double-terminated).
#include <string>

#include "contract/contract_test.h"

namespace vl::testing {
namespace {

constexpr const char* kFile = "vlcontract.ini";

class ProfileContract : public ContractTest {
  protected:
    ProfileContract() { os::profiles().writeSection("test", "\0", kFile); }
    std::string section(std::uint32_t size = 256) {
        std::string buffer(size, '\x7f');
        const std::uint32_t n = os::profiles().readSection("Test", buffer.data(), size, kFile);
        return buffer.substr(0, n);
    }
};

TEST_F(ProfileContract, KeysAreSetReplacedAndRemoved) {
    os::Profiles& profiles = os::profiles();
    ASSERT_TRUE(profiles.writeString("test", "First", "1", kFile));
    ASSERT_TRUE(profiles.writeString("TEST", "second", "two", kFile));
    ASSERT_TRUE(profiles.writeString("test", "FIRST", "one", kFile));
    // The count covers every line's terminator but not the list's closing one.
    EXPECT_EQ(section(), std::string("First=one\0second=two\0", 21));

    char value[32];
    EXPECT_EQ(profiles.readString("test", "Second", value, sizeof value, kFile), 3u);
    EXPECT_STREQ(value, "two");

    ASSERT_TRUE(profiles.writeString("test", "first", nullptr, kFile));
    EXPECT_EQ(section(), std::string("second=two\0", 11));
}

TEST_F(ProfileContract, SectionIsReplacedWhole) {
    os::Profiles& profiles = os::profiles();
    ASSERT_TRUE(profiles.writeString("test", "old", "x", kFile));
    const char entries[] = "a=1\0b=2\0";
    ASSERT_TRUE(profiles.writeSection("test", entries, kFile));
    EXPECT_EQ(section(), std::string("a=1\0b=2\0", 8));
}

TEST_F(ProfileContract, ASectionThatDoesNotFitIsCut) {
    const char entries[] = "alpha=1\0beta=2\0";
    ASSERT_TRUE(os::profiles().writeSection("test", entries, kFile));
    EXPECT_EQ(section(10).size(), 8u);  // the buffer's size less 2
}

}  // namespace
}  // namespace vl::testing
