// Registry values and profile sections as registration and the pipe driver rely on them.
#include <cstring>
#include <string>

#include "contract/contract_test.h"

namespace vl::testing {
namespace {

constexpr const char* kKey = "Software\\VelmoraSystemContract";

class SystemRegistryContract : public ContractTest {
  protected:
    SystemRegistryContract() {
        EXPECT_EQ(os::registry().createKey(os::kHkeyCurrentUser, kKey, key_), 0);
    }
    ~SystemRegistryContract() override {
        os::registry().closeKey(key_);
        os::registry().deleteKey(os::kHkeyCurrentUser, kKey);
    }
    os::RegKey key_ = 0;
};

// "SharedDLLs" names its values by paths, which the registry takes as plain names.
TEST_F(SystemRegistryContract, AValueNamedByAPathIsFoundInAnyCase) {
    os::Registry& reg = os::registry();
    const std::uint32_t one = 1;
    ASSERT_EQ(reg.setValue(key_, "C:\\WINDOWS\\system32\\vemopipe.dll", os::kRegDword, &one, 4), 0);
    std::uint32_t count = 0, type = 0, size = 4;
    ASSERT_EQ(reg.queryValue(key_, "c:\\windows\\SYSTEM32\\VEMOPIPE.DLL", type, &count, size), 0);
    EXPECT_EQ(type, os::kRegDword);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(count, 1u);
}

// A count that holds text: too long for four bytes is an error, short text succeeds and only
// its type tells it apart.
TEST_F(SystemRegistryContract, AStringQueriedAsACountAnswersByLengthAndType) {
    os::Registry& reg = os::registry();
    ASSERT_EQ(reg.setValue(key_, "long", os::kRegSz, "twelve", 7), 0);
    ASSERT_EQ(reg.setValue(key_, "short", os::kRegSz, "3", 2), 0);
    std::uint32_t count = 0, type = 0, size = 4;
    EXPECT_EQ(reg.queryValue(key_, "long", type, &count, size),
              static_cast<long>(os::kErrorMoreData));
    size = 4;
    EXPECT_EQ(reg.queryValue(key_, "short", type, &count, size), 0);
    EXPECT_EQ(type, os::kRegSz);
    EXPECT_EQ(size, 2u);
}

TEST_F(SystemRegistryContract, AnExpandableStringKeepsItsType) {
    os::Registry& reg = os::registry();
    ASSERT_EQ(reg.setValue(key_, "midi", os::kRegExpandSz, "vemopipe.dll", 13), 0);
    char data[261] = {};
    std::uint32_t type = 0, size = 260;
    ASSERT_EQ(reg.queryValue(key_, "MIDI", type, data, size), 0);
    EXPECT_EQ(type, os::kRegExpandSz);
    EXPECT_EQ(size, 13u);
    EXPECT_STREQ(data, "vemopipe.dll");
}

constexpr const char* kIni = "vlsyscontract.ini";

class SystemProfileContract : public ContractTest {
  protected:
    SystemProfileContract() { os::profiles().writeSection("rename", "\0", kIni); }
    ~SystemProfileContract() override { os::profiles().writeSection("rename", "\0", kIni); }
};

// "wininit.ini" holds one "NUL=" line for every file to delete: a key may appear many times.
TEST_F(SystemProfileContract, RepeatedKeysSurviveASectionRoundTrip) {
    const char entries[] = "NUL=C:\\A.TMP\0NUL=C:\\B.TMP\0C:\\X.DLL=C:\\Y.DLL\0";
    ASSERT_TRUE(os::profiles().writeSection("rename", entries, kIni));
    char buffer[256];
    const std::uint32_t n = os::profiles().readSection("Rename", buffer, sizeof buffer, kIni);
    EXPECT_EQ(std::string(buffer, n), std::string(entries, sizeof entries - 1));
    EXPECT_EQ(buffer[n], '\0');
}

TEST_F(SystemProfileContract, AMissingSectionReadsAsAnEmptyList) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(os::profiles().readSection("absent", buffer, sizeof buffer, kIni), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '\0');
}

}  // namespace
}  // namespace vl::testing
