#include <cstdint>
#include <string>

#include "package/crc32.h"
#include "support/fake_test.h"

namespace vl::testing {
namespace {

using Crc32Test = FakeTest;

std::uint32_t Of(const std::string& s) {
    return Crc32::compute(s.data(), static_cast<std::int32_t>(s.size()));
}

TEST_F(Crc32Test, CatalogueVectors) {
    EXPECT_EQ(Of("123456789"), 0xFC891918u);
    EXPECT_EQ(Of("abc"), 0x648CBB73u);
    EXPECT_EQ(Of(std::string(1, '\0')), 0xB1F7404Bu);
    EXPECT_EQ(Of(""), 0u);
    EXPECT_EQ(Crc32::compute("abc", -1), 0u);
}

TEST_F(Crc32Test, TableEntriesAndIdempotentBuild) {
    Crc32::ensureTable();
    GrowArray<std::int32_t>& table = Crc32Table();
    ASSERT_EQ(table.count, 256);
    EXPECT_EQ(static_cast<std::uint32_t>(table.at(1)), 0x04C11DB7u);
    EXPECT_EQ(static_cast<std::uint32_t>(table.at(128)), 0x690CE0EEu);
    EXPECT_EQ(static_cast<std::uint32_t>(table.at(255)), 0xB1F740B4u);
    std::int32_t* block = table.data;
    Crc32::ensureTable();
    EXPECT_EQ(table.data, block);
}

TEST_F(Crc32Test, RunningUseEqualsTheWholeRange) {
    const std::string text = "The Velmora software synthesizer";
    Crc32::ensureTable();
    std::uint32_t state = Crc32::kInitial;
    for (unsigned char c : text)
        state = Crc32::update(state, c);
    EXPECT_EQ(~state, Of(text));
}

}  // namespace
}  // namespace vl::testing
