#include "package/item_lookup.h"

namespace vl {
namespace {

std::uint32_t Entry(ItemLookup::Kind kind, std::uint32_t first, std::uint32_t second,
                    std::int32_t firstLength, std::int32_t totalLength) {
    return static_cast<std::uint32_t>(totalLength) | static_cast<std::uint32_t>(firstLength) << 5 |
           first << 10 | second << 18 | static_cast<std::uint32_t>(kind) << 26;
}

// The symbol whose codeword the low `valid` bits of bits hold, with its length; -1 when those
// bits do not settle it. The bits above `valid` are 0 and may not be looked at: a lookup entry
// whose codeword fits in `valid` bits does not depend on them.
std::int32_t SymbolIn(const CodeTree& table, std::uint32_t bits, std::int32_t valid,
                      std::int32_t& length) {
    if (valid < 0) return -1;
    const std::uint32_t entry = table.lookup.data[bits & ((1u << valid) - 1)];
    if ((entry & CodeTree::kLookupInner) != 0) return -1;
    length = CodeTree::lookupLength(entry);
    if (length > valid) return -1;
    return static_cast<std::int32_t>(CodeTree::lookupIndex(entry));
}

}  // namespace

void ItemLookup::make(const CodeTree& literals, const CodeTree* distances, std::uint32_t* entries) {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kEntries); ++i) {
        if ((i & 1) != 0) {
            std::int32_t length = 0;
            const std::int32_t high =
                distances != nullptr ? SymbolIn(*distances, i >> 1, kItemBits - 1, length) : -1;
            entries[i] = high < 0 ? Entry(kMatch, 0, 0, 1, 1)
                                  : Entry(kMatchDistance, static_cast<std::uint32_t>(high), 0, 1,
                                          1 + length);
            continue;
        }
        std::int32_t length = 0;
        const std::int32_t first = SymbolIn(literals, i >> 1, kItemBits - 1, length);
        if (first < 0) {
            entries[i] = Entry(kLongLiteral, 0, 0, 1, 1);
            continue;
        }
        const std::int32_t firstLength = 1 + length;
        const std::uint32_t rest = i >> firstLength;
        const std::int32_t restBits = kItemBits - firstLength;
        std::int32_t secondLength = 0;
        const std::int32_t second = restBits >= 1 && (rest & 1) == 0
                                        ? SymbolIn(literals, rest >> 1, restBits - 1, secondLength)
                                        : -1;
        if (second < 0) {
            entries[i] =
                Entry(kOneLiteral, static_cast<std::uint32_t>(first), 0, firstLength, firstLength);
        } else {
            entries[i] = Entry(kTwoLiterals, static_cast<std::uint32_t>(first),
                               static_cast<std::uint32_t>(second), firstLength,
                               firstLength + 1 + secondLength);
        }
    }
}

}  // namespace vl
