// Registry answers as the logic relies on them.
#include <cstring>

#include "contract/contract_test.h"

namespace vl::testing {
namespace {

using RegistryContract = ContractTest;

constexpr const char* kKey = "Software\\VelmoraContractTest";

class RegistryContractKey : public ContractTest {
  protected:
    // Runs even when an assertion ended the test early. Sub goes first, because the NT family does
    // not delete a key that still has subkeys. A key that was never made just fails to delete, and
    // the answer is ignored.
    ~RegistryContractKey() override {
        os::registry().deleteKey(os::kHkeyCurrentUser, (std::string(kKey) + "\\Sub").c_str());
        os::registry().deleteKey(os::kHkeyCurrentUser, kKey);
    }
};

TEST_F(RegistryContractKey, ValuesKeepTheirTypeAndLength) {
    os::Registry& reg = os::registry();
    os::RegKey key = 0;
    ASSERT_EQ(reg.createKey(os::kHkeyCurrentUser, kKey, key), 0);
    // The length counts the terminator: seven letters and the zero make 8.
    ASSERT_EQ(reg.setValue(key, "Text", os::kRegSz, "Velmora", 8), 0);
    const std::uint32_t count = 3;
    ASSERT_EQ(reg.setValue(key, "Count", os::kRegDword, &count, 4), 0);
    // A null name stands for the key's default value.
    ASSERT_EQ(reg.setValue(key, nullptr, os::kRegSz, "default", 8), 0);

    char text[260];
    std::uint32_t type = 0, size = sizeof text;
    // The size goes in as the buffer's room and comes out as the value's length, so it is set anew
    // before each query. The name is found in another letter case.
    ASSERT_EQ(reg.queryValue(key, "text", type, text, size), 0);
    EXPECT_EQ(type, os::kRegSz);
    EXPECT_EQ(size, 8u);
    EXPECT_STREQ(text, "Velmora");

    std::uint32_t number = 0;
    size = 4;
    ASSERT_EQ(reg.queryValue(key, "Count", type, &number, size), 0);
    EXPECT_EQ(type, os::kRegDword);
    EXPECT_EQ(number, 3u);

    size = sizeof text;
    ASSERT_EQ(reg.queryValue(key, nullptr, type, text, size), 0);
    EXPECT_STREQ(text, "default");

    char small[4];
    size = sizeof small;
    // Four bytes cannot take the eight: the call reports more data and still gives the size
    // needed.
    EXPECT_EQ(reg.queryValue(key, "Text", type, small, size),
              static_cast<long>(os::kErrorMoreData));
    EXPECT_EQ(size, 8u);
    size = sizeof text;
    EXPECT_EQ(reg.queryValue(key, "Missing", type, text, size),
              static_cast<long>(os::kErrorFileNotFound));
    EXPECT_EQ(reg.closeKey(key), 0);
}

TEST_F(RegistryContractKey, OpeningAMissingKeyFailsAndCreatingMakesEveryLevel) {
    os::Registry& reg = os::registry();
    os::RegKey key = 0;
    const std::string sub = std::string(kKey) + "\\Sub";
    // Neither the key nor its parent exists yet; the single createKey below has to make both
    // levels.
    EXPECT_EQ(reg.openKey(os::kHkeyCurrentUser, sub.c_str(), os::kKeyAllAccess, key),
              static_cast<long>(os::kErrorFileNotFound));
    ASSERT_EQ(reg.createKey(os::kHkeyCurrentUser, sub.c_str(), key), 0);
    EXPECT_EQ(reg.closeKey(key), 0);
    ASSERT_EQ(reg.openKey(os::kHkeyCurrentUser, sub.c_str(), os::kKeyAllAccess, key), 0);
    EXPECT_EQ(reg.closeKey(key), 0);
}

}  // namespace
}  // namespace vl::testing
