/*
 * Turns items into bytes with tables of ready-made words, built once from the codes, in which flag
 * and codeword are already in sending order. start takes over a partly filled byte, put sets each
 * word above the bits already held and moves whole bytes out from the bottom, and the remainder
 * stays for the caller to collect.
 */
#include "tools/vlpack/item_encoder.h"

namespace vl::pack {
namespace {

// A codeword is sent from its top bit; the accumulator sends from bit 0.
std::uint32_t Reversed(std::uint32_t code, int bits) {
    // Bit i moves to bit bits - 1 - i, so the 3-bit code 110 becomes 011. Length 0 yields 0.
    std::uint32_t result = 0;
    for (int i = 0; i < bits; ++i)
        result |= ((code >> i) & 1u) << (bits - 1 - i);
    return result;
}

std::uint32_t CodeBits(const PrefixCode& code, std::size_t symbol) {
    return Reversed(code.code[symbol], code.length[symbol]);
}

}  // namespace

ItemEncoder::ItemEncoder(const StreamCodes& codes) {
    // The flag is sent first and so takes bit 0: code 110 becomes 0110 as a literal and 0111 as a
    // distance, four bits each.
    for (std::size_t s = 0; s < codes.literals.length.size(); ++s)
        literals_.push_back({CodeBits(codes.literals, s) << 1, codes.literals.length[s] + 1});
    for (std::size_t s = 0; s < codes.distances.length.size(); ++s)
        distances_.push_back(
            {CodeBits(codes.distances, s) << 1 | 1u, codes.distances.length[s] + 1});
    for (std::size_t s = 0; s < codes.lengths.length.size(); ++s)
        lengths_.push_back({CodeBits(codes.lengths, s), codes.lengths.length[s]});
}

void ItemEncoder::start(std::uint32_t byteBuilt, int bitsHeld) {
    // Later words are ORed in, so stray bits above bitsHeld would corrupt them.
    held_ = byteBuilt & ((1u << bitsHeld) - 1u);
    count_ = bitsHeld;
}

// At most 7 bits wait between items, and an item adds at most 1 + 15 + 7 + 15 bits: the
// accumulator never overflows.
void ItemEncoder::put(const std::vector<Item>& items, std::vector<std::uint8_t>& out) {
    for (const Item& item : items) {
        if (item.length == 0) {
            const Word& w = literals_[item.value];
            held_ |= static_cast<std::uint64_t>(w.bits) << count_;
            count_ += w.count;
        } else {
            // A match is sent as flag and high part, then the low bits without a codeword, then
            // the length.
            const Word& d = distances_[static_cast<std::size_t>(DistanceHigh(item.value))];
            held_ |= static_cast<std::uint64_t>(d.bits) << count_;
            count_ += d.count;
            held_ |= static_cast<std::uint64_t>(DistanceLow(item.value)) << count_;
            count_ += kDistanceLowBits;
            const Word& l = lengths_[static_cast<std::size_t>(item.length - 1)];
            held_ |= static_cast<std::uint64_t>(l.bits) << count_;
            count_ += l.count;
        }
        while (count_ >= 8) {
            out.push_back(static_cast<std::uint8_t>(held_));
            held_ >>= 8;
            count_ -= 8;
        }
    }
}

}  // namespace vl::pack
