/*
 * Turns items into the bits of a compressed stream and computes the size of that stream without
 * writing it. Items are counted into three symbol tables, the counts give the codes, and the codes
 * drive both StreamBits and the writing. The stream start must go to the sink before the items,
 * and both must use the same codes. StreamBits mirrors the layout put by PutStreamStart and
 * PutItems, so a change to one has to be made in the other.
 */
#include "tools/vlpack/stream_writer.h"

#include <stdexcept>

#include "tools/vlpack/byte_sink.h"

namespace vl::pack {

ItemCounts CountItems(const std::vector<Item>& items) {
    ItemCounts counts;
    CountInto(counts, items);
    return counts;
}

void CountInto(ItemCounts& counts, const std::vector<Item>& items) {
    for (const Item& item : items) {
        if (item.length == 0) {
            ++counts.literals[item.value];
        } else {
            ++counts.distances[static_cast<std::size_t>(DistanceHigh(item.value))];
            ++counts.lengths[static_cast<std::size_t>(item.length - 1)];
        }
    }
}

StreamCodes MakeCodes(const ItemCounts& counts) {
    return {MakePrefixCode(counts.literals, kSymbolBits),
            MakePrefixCode(counts.distances, kTableBits),
            MakePrefixCode(counts.lengths, kTableBits)};
}

std::int64_t StreamBits(const ItemCounts& counts, const StreamCodes& codes) {
    std::int64_t bits =
        32 + TableBits(codes.literals) + TableBits(codes.distances) + TableBits(codes.lengths);
    // Each literal takes a flag bit and its codeword: ten uses of a 5-bit codeword add 60 bits.
    for (int s = 0; s < (1 << kSymbolBits); ++s)
        bits += static_cast<std::int64_t>(counts.literals[static_cast<std::size_t>(s)]) *
                (1 + codes.literals.bits(s));
    for (int s = 0; s < (1 << kTableBits); ++s) {
        const auto matches =
            static_cast<std::int64_t>(counts.distances[static_cast<std::size_t>(s)]);
        // Every match is counted once in distances and once in lengths, so its flag bit and raw
        // distance bits are added on the distance side only.
        bits += matches * (1 + codes.distances.bits(s) + kDistanceLowBits);
        bits += static_cast<std::int64_t>(counts.lengths[static_cast<std::size_t>(s)]) *
                codes.lengths.bits(s);
    }
    return bits;
}

void PutStreamStart(BitSink& sink, std::uint32_t byteCount, const StreamCodes& codes) {
    // The check comes before the first bit is put, so a refused size leaves the sink as it was.
    // Within the limit, byteCount * 8 stays below 2^31.
    if (byteCount >= (1u << 28)) throw std::length_error("a stream holds less than 2^28 bytes");
    sink.putBitsLsbFirst(byteCount * 8, 32);
    WriteTable(sink, codes.literals);
    WriteTable(sink, codes.distances);
    WriteTable(sink, codes.lengths);
}

// A match goes out as flag 1, the codeword of the distance's high part, its raw low bits, then the
// codeword of length - 1. Codewords go top bit first, raw bits lowest first. The only symbol of a
// table has length 0, but so does a symbol with no codeword, so nothing here would tell a missing
// one apart.
void PutItems(BitSink& sink, const StreamCodes& codes, const std::vector<Item>& items) {
    auto putCode = [&sink](const PrefixCode& code, int symbol) {
        sink.putBitsMsbFirst(code.code[static_cast<std::size_t>(symbol)], code.bits(symbol));
    };
    for (const Item& item : items) {
        if (item.length == 0) {
            sink.putBit(0);
            putCode(codes.literals, item.value);
        } else {
            sink.putBit(1);
            putCode(codes.distances, DistanceHigh(item.value));
            sink.putBitsLsbFirst(static_cast<std::uint32_t>(DistanceLow(item.value)),
                                 kDistanceLowBits);
            putCode(codes.lengths, item.length - 1);
        }
    }
}

std::vector<std::uint8_t> WriteStream(const std::vector<Item>& items, std::uint32_t byteCount) {
    const StreamCodes codes = MakeCodes(CountItems(items));
    std::vector<std::uint8_t> out;
    ByteVectorSink sink(out);
    PutStreamStart(sink, byteCount, codes);
    PutItems(sink, codes, items);
    sink.flushByte();  // the unused bits of the last byte stay 0
    return out;
}

}  // namespace vl::pack
