// The compressed stream of a package: the output bit count, the three code tables and the items,
// the last byte padded with zero bits.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "package/package_layout.h"
#include "tools/vlpack/prefix_code.h"

namespace vl::pack {

// The format's constants beyond the package layout's kSymbolBits and kWindowBits.
constexpr int kWindowSize = 1 << kWindowBits;      // the farthest distance
constexpr int kDistanceLowBits = kWindowBits - 6;  // raw bits of a distance
constexpr int kTableBits = 6;                      // the distance and length tables' symbols
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 1 << kTableBits;  // a length codeword gives length - 1 in 6 bits

// A literal (length 0, value the byte) or a match (length 3 to 64, value the distance).
struct Item {
    std::uint16_t length;
    std::uint16_t value;
};

inline int DistanceHigh(int distance) {
    return (distance - 1) >> kDistanceLowBits;
}
inline int DistanceLow(int distance) {
    return (distance - 1) & ((1 << kDistanceLowBits) - 1);
}

struct ItemCounts {
    std::vector<std::uint64_t> literals = std::vector<std::uint64_t>(1 << kSymbolBits);
    std::vector<std::uint64_t> distances = std::vector<std::uint64_t>(1 << kTableBits);
    std::vector<std::uint64_t> lengths = std::vector<std::uint64_t>(1 << kTableBits);
};
ItemCounts CountItems(const std::vector<Item>& items);
// Adds the items' symbols to counts.
void CountInto(ItemCounts& counts, const std::vector<Item>& items);

struct StreamCodes {
    PrefixCode literals;
    PrefixCode distances;
    PrefixCode lengths;
};
StreamCodes MakeCodes(const ItemCounts& counts);

// The exact size of the stream in bits, before the padding.
std::int64_t StreamBits(const ItemCounts& counts, const StreamCodes& codes);

// The stream's start: the output bit count for byteCount bytes (below 2^28, so that it fits),
// then the three tables.
void PutStreamStart(BitSink& sink, std::uint32_t byteCount, const StreamCodes& codes);
// Items in the codes, which must have a codeword for each symbol the items use.
void PutItems(BitSink& sink, const StreamCodes& codes, const std::vector<Item>& items);

// The whole stream for items that produce byteCount bytes, the last byte padded with zeros.
std::vector<std::uint8_t> WriteStream(const std::vector<Item>& items, std::uint32_t byteCount);

}  // namespace vl::pack
