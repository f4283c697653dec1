/*
 * Pins the checksum to known values, then checks that its other routes, byte by byte and over a
 * range, agree with the one-call result. The table must be built before update is called directly,
 * hence the ensureTable calls.
 */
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
    // The state starts with all bits set, so a zero byte picks entry 255: 0xB1F740B4 ^ 0xFFFFFF00
    // = 0x4E08BFB4, which inverts to 0xB1F7404B.
    EXPECT_EQ(Of(std::string(1, '\0')), 0xB1F7404Bu);
    EXPECT_EQ(Of(""), 0u);
    EXPECT_EQ(Crc32::compute("abc", -1), 0u);
}

TEST_F(Crc32Test, TableEntriesAndIdempotentBuild) {
    Crc32::ensureTable();
    GrowArray<std::int32_t>& table = Crc32Table();
    ASSERT_EQ(table.count, 256);
    // Index 1 enters at the top byte, and its bit leaves on the eighth shift, so the entry is the
    // polynomial itself.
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

// The range fold takes sixteen bytes a round and the rest one by one: every length and offset
// around those rounds gives the state of the byte-by-byte fold.
TEST_F(Crc32Test, RangesFoldAsByteByByte) {
    std::string bytes;
    for (int i = 0; i < 64; ++i)
        bytes += static_cast<char>(i * 37 + 11);
    Crc32::ensureTable();
    for (std::int32_t offset = 0; offset < 8; ++offset) {
        // Up to three full rounds plus eight single bytes; the furthest read ends at 7 + 56 = 63,
        // inside the 64 bytes.
        for (std::int32_t count = 0; count <= 56; ++count) {
            std::uint32_t expected = 0x12345678u;
            for (std::int32_t i = 0; i < count; ++i)
                expected = Crc32::update(expected, static_cast<std::uint8_t>(bytes[offset + i]));
            EXPECT_EQ(Crc32::updateRange(0x12345678u, bytes.data() + offset, count), expected)
                << offset << " " << count;
        }
    }
}

}  // namespace
}  // namespace vl::testing
