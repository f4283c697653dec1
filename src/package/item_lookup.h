// The fast decoder's first look at an item: the flag bit and a short literal codeword (or two
// literals in a row) resolved by one table entry.
#pragma once

#include <cstdint>

#include "package/code_tree.h"

namespace vl {

// Entry i tells what the next kItemBits stream bits, the first in bit 0 of i, start with:
// - kMatch: a flag bit 1; the match's fields follow it;
// - kLongLiteral: a flag bit 0 whose literal codeword is longer than the literal lookup;
// - kOneLiteral: a flag bit 0 and a literal codeword, firstLength bits in all;
// - kTwoLiterals: that, then a second flag bit 0 and literal codeword, totalLength bits in all;
// - kMatchDistance: a flag bit 1 and a distance codeword, totalLength bits in all, which gives
//   the distance's high part as firstSymbol; the raw bits and the length follow.
struct ItemLookup {
    static constexpr std::int32_t kItemBits = 11;
    static constexpr std::int32_t kEntries = std::int32_t{1} << kItemBits;
    enum Kind : std::uint32_t {
        kLongLiteral = 0,
        kOneLiteral = 1,
        kTwoLiterals = 2,
        kMatch = 3,
        kMatchDistance = 4
    };

    // The length that is always consumed sits in the low bits, where a shift takes it at once.
    static Kind kind(std::uint32_t entry) { return static_cast<Kind>(entry >> 26); }
    static std::int32_t totalLength(std::uint32_t entry) { return entry & 0x1F; }
    static std::int32_t firstLength(std::uint32_t entry) { return (entry >> 5) & 0x1F; }
    static std::uint8_t firstSymbol(std::uint32_t entry) { return (entry >> 10) & 0xFF; }
    static std::uint8_t secondSymbol(std::uint32_t entry) { return (entry >> 18) & 0xFF; }

    // Fills kEntries entries from the literal table's lookup (the table must be lookupReady),
    // and from the distance table's when it is given (lookupReady as well).
    static void make(const CodeTree& literals, const CodeTree* distances, std::uint32_t* entries);
};

static_assert(CodeTree::kLookupBits >= ItemLookup::kItemBits - 1,
              "the literal lookup resolves every codeword that fits an item entry");
static_assert(ItemLookup::kItemBits < 32, "an item entry keeps its lengths in five bits");

}  // namespace vl
