/*
 * Splits content into literals and matches with earlier bytes. Functions that take data, history
 * and size give items only for the bytes from history up to size; those before serve as match
 * targets. ParseBlock picks the method: greedy, priced within the block, or ParseSmallest with
 * prices handed in. The priced method lists the matches once, then alternates between counting a
 * parse's symbols and finding the cheapest parse at the prices those counts give. Parse takes a
 * whole buffer through ParseBlock, block by block.
 */
#include "tools/vlpack/parse.h"

#include <limits>
#include <optional>

#include "tools/vlpack/match_finder.h"
#include "tools/vlpack/smallest_parse.h"

namespace vl::pack {
namespace {

constexpr int kGreedyChain = 8;
constexpr int kPricedChain = 128;
constexpr int kMaxRounds = 4;
// A three-byte match from far away costs about as much as its three literals.
constexpr int kFarShortMatch = 2048;

// Length 0 marks a literal; the second field then holds the byte instead of a distance.
Item Literal(std::uint8_t byte) {
    return {0, byte};
}
Item MatchItem(const Match& m) {
    return {static_cast<std::uint16_t>(m.length), static_cast<std::uint16_t>(m.distance)};
}

// Only the window before the block can be matched.
void SeeHistory(MatchFinder& finder, std::int64_t history) {
    for (std::int64_t p = history > kWindowSize ? history - kWindowSize : 0; p < history; ++p)
        finder.insert(p);
}

}  // namespace

// Base-2 logarithm with 16 fraction bits. x must not be 0, as the search for its top bit would
// find none. For x = 3, whole is 1 and y stands for 1.5; its square, 2.25, reaches 2, so the first
// fraction bit (0.5) is set and y is halved to 1.125 for the next.
std::uint32_t FixedLog2(std::uint64_t x) {
    int whole = 63;
    while ((x >> whole) == 0)
        --whole;
    // y is x / 2^whole in [1, 2), with 31 fraction bits; squaring it doubles its logarithm.
    std::uint64_t y = whole >= 31 ? x >> (whole - 31) : x << (31 - whole);
    std::uint32_t result = static_cast<std::uint32_t>(whole) << 16;
    for (int bit = 15; bit >= 0; --bit) {
        // y stays below 2^32, so its square fits in 64 bits.
        y = (y * y) >> 31;
        if (y >= (std::uint64_t{1} << 32)) {
            y >>= 1;
            result |= 1u << bit;
        }
    }
    return result;
}

std::vector<Item> ParseGreedy(const std::uint8_t* data, std::int64_t history, std::int64_t size) {
    std::vector<Item> items;
    MatchFinder finder(data, size, kGreedyChain);
    SeeHistory(finder, history);
    for (std::int64_t p = history; p < size;) {
        const Match m = finder.longest(p);
        if (m.length < kMinMatch || (m.length == kMinMatch && m.distance > kFarShortMatch)) {
            items.push_back(Literal(data[p]));
            finder.insert(p);
            ++p;
            continue;
        }
        items.push_back(MatchItem(m));
        // The covered positions are inserted as well, so that later matches can start inside this
        // one.
        for (std::int64_t q = p; q < p + m.length; ++q)
            finder.insert(q);
        p += m.length;
    }
    return items;
}

// A symbol's price is -log2 of its share, with kPriceShift fraction bits. Each count enters as 2c
// + 1, as if half a use were added, so an unused symbol gets a finite price. Counts 3 and 0 become
// 7 and 1 out of 8: about 0.19 bits and 3 bits. counts must not be empty, or the total would be 0.
std::vector<std::uint32_t> SymbolPrices(const std::vector<std::uint64_t>& counts) {
    std::uint64_t total = 0;
    for (std::uint64_t c : counts)
        total += 2 * c + 1;
    const std::uint32_t logTotal = FixedLog2(total);
    std::vector<std::uint32_t> prices(counts.size());
    for (std::size_t s = 0; s < counts.size(); ++s)
        prices[s] = (logTotal - FixedLog2(2 * counts[s] + 1)) >> (16 - kPriceShift);
    return prices;
}

namespace {

// The matches at block position p run from packed[start[p]] up to, but not including,
// packed[start[p + 1]]. Two matches at position 0, none at 1 and one at 2 give start = 0, 2, 2, 3.
struct MatchLists {
    std::vector<std::uint32_t> start;   // per position of the block, into packed; one more
    std::vector<std::uint32_t> packed;  // length << 16 | distance
};

MatchLists FindAllMatches(const std::uint8_t* data, std::int64_t history, std::int64_t size) {
    MatchLists lists;
    lists.start.resize(static_cast<std::size_t>(size - history) + 1);
    MatchFinder finder(data, size, kPricedChain);
    SeeHistory(finder, history);
    std::vector<Match> found;
    for (std::int64_t p = history; p < size; ++p) {
        lists.start[static_cast<std::size_t>(p - history)] =
            static_cast<std::uint32_t>(lists.packed.size());
        found.clear();
        finder.find(p, found);
        for (const Match& m : found)
            lists.packed.push_back(static_cast<std::uint32_t>(m.length) << 16 |
                                   static_cast<std::uint32_t>(m.distance));
        finder.insert(p);
    }
    lists.start.back() = static_cast<std::uint32_t>(lists.packed.size());
    return lists;
}

// The items of least total price, by one pass forward over the positions: the cheapest way to
// reach each position, then the way back from the end. block holds the n bytes being parsed.
std::vector<Item> CheapestItems(const std::uint8_t* block, std::size_t n, const MatchLists& lists,
                                const ItemCounts& counts) {
    const std::vector<std::uint32_t> literalPrice = SymbolPrices(counts.literals);
    const std::vector<std::uint32_t> distancePrice = SymbolPrices(counts.distances);
    const std::vector<std::uint32_t> lengthPrice = SymbolPrices(counts.lengths);
    std::vector<std::uint64_t> distanceCost(distancePrice.size());
    // A match pays the same single bit as a literal, then its low distance bits in full; only the
    // high part is priced by how often it is used.
    for (std::size_t h = 0; h < distanceCost.size(); ++h)
        distanceCost[h] = kBitPrice * (1 + kDistanceLowBits) + distancePrice[h];

    std::vector<std::uint64_t> cost(n + 1, std::numeric_limits<std::uint64_t>::max());
    std::vector<std::uint32_t> via(n + 1, 0);  // length << 16 | distance of the last item
    cost[0] = 0;
    for (std::size_t p = 0; p < n; ++p) {
        // Final by now: every way to p comes from an earlier position, and the literal from p - 1
        // has reached it at the latest, so the starting maximum is never added to.
        const std::uint64_t here = cost[p];
        const std::uint64_t literal = here + kBitPrice + literalPrice[block[p]];
        if (literal < cost[p + 1]) {
            cost[p + 1] = literal;
            via[p + 1] = 0;
        }
        // Each match is tried only at lengths that those before it did not reach, which relies on
        // a list running from short to long. Given 4 bytes at distance 10 and 7 at distance 300,
        // lengths up to 4 use 10, and 5 to 7 use 300.
        int shorter = kMinMatch - 1;
        for (std::uint32_t i = lists.start[p]; i < lists.start[p + 1]; ++i) {
            const std::uint32_t m = lists.packed[i];
            const int length = static_cast<int>(m >> 16);
            const int distance = static_cast<int>(m & 0xFFFF);
            const std::uint64_t base =
                here + distanceCost[static_cast<std::size_t>(DistanceHigh(distance))];
            for (int l = shorter + 1; l <= length; ++l) {
                const std::uint64_t price = base + lengthPrice[static_cast<std::size_t>(l - 1)];
                if (price < cost[p + static_cast<std::size_t>(l)]) {
                    cost[p + static_cast<std::size_t>(l)] = price;
                    via[p + static_cast<std::size_t>(l)] =
                        static_cast<std::uint32_t>(l) << 16 | static_cast<std::uint32_t>(distance);
                }
            }
            shorter = length;
        }
    }

    std::vector<Item> reversed;
    // via knows only the last item before each position, so the path is followed from the end and
    // turned round. If via[5] holds a match of length 3, the walk goes on at 2.
    for (std::size_t p = n; p > 0;) {
        const std::uint32_t v = via[p];
        if (v == 0) {
            reversed.push_back(Literal(block[p - 1]));
            --p;
        } else {
            reversed.push_back(
                {static_cast<std::uint16_t>(v >> 16), static_cast<std::uint16_t>(v & 0xFFFF)});
            p -= v >> 16;
        }
    }
    return {reversed.rbegin(), reversed.rend()};
}

// The first round's prices come from taking the longest match wherever there is one.
std::vector<Item> LongestFirst(const std::uint8_t* block, std::size_t n, const MatchLists& lists) {
    std::vector<Item> items;
    for (std::size_t p = 0; p < n;) {
        if (lists.start[p] == lists.start[p + 1]) {
            items.push_back(Literal(block[p]));
            ++p;
            continue;
        }
        const std::uint32_t m = lists.packed[lists.start[p + 1] - 1];
        items.push_back({static_cast<std::uint16_t>(m >> 16), static_cast<std::uint16_t>(m)});
        p += m >> 16;
    }
    return items;
}

}  // namespace

std::vector<Item> ParsePriced(const std::uint8_t* data, std::int64_t history, std::int64_t size) {
    const MatchLists lists = FindAllMatches(data, history, size);
    const std::uint8_t* block = data + history;
    const auto n = static_cast<std::size_t>(size - history);
    std::vector<Item> best = LongestFirst(block, n, lists);
    ItemCounts counts = CountItems(best);
    std::int64_t bestBits = StreamBits(counts, MakeCodes(counts));
    // A round that does not improve on the best means the prices have settled.
    for (int round = 0; round < kMaxRounds; ++round) {
        std::vector<Item> items = CheapestItems(block, n, lists, counts);
        counts = CountItems(items);
        // Rounds are compared by their size with codes made for their own items, since the prices
        // they were parsed with came from the round before.
        const std::int64_t bits = StreamBits(counts, MakeCodes(counts));
        if (bits >= bestBits) break;
        bestBits = bits;
        best = std::move(items);
    }
    return best;
}

std::vector<Item> ParseBlock(const std::uint8_t* data, std::int64_t history, std::int64_t size,
                             const ParseRule& rule) {
    if (rule.mode == PackMode::kFast) return ParseGreedy(data, history, size);
    // In kSmallest mode a rule without prices falls through to ParsePriced, which needs none from
    // outside.
    if (rule.mode == PackMode::kSmallest && rule.prices)
        return ParseSmallest(data, history, size, *rule.prices);
    return ParsePriced(data, history, size);
}

namespace {

// One round over the stream's blocks; progress told from first over share of the work.
std::vector<Item> ParseAll(const std::uint8_t* data, std::int64_t size, const ParseRule& rule,
                           const PackProgress& progress, double first, double share) {
    std::vector<Item> items;
    for (std::int64_t start = 0; start < size; start += kBlockBytes) {
        if (progress)
            progress(first + share * static_cast<double>(start) / static_cast<double>(size));
        const std::int64_t history = start < kWindowSize ? start : kWindowSize;
        const std::int64_t end = size - start < kBlockBytes ? size : start + kBlockBytes;
        // The pointer moves back by the history, so history and size both count from there. With a
        // window of 4, blocks of 10 and 25 bytes in all, the last block is parsed from 16 with
        // history 4 and size 9.
        const std::vector<Item> block =
            ParseBlock(data + start - history, history, end - start + history, rule);
        items.insert(items.end(), block.begin(), block.end());
    }
    return items;
}

}  // namespace

std::vector<Item> Parse(const std::uint8_t* data, std::int64_t size, PackMode mode,
                        const PackProgress& progress) {
    std::vector<Item> items;
    if (mode != PackMode::kSmallest) {
        items = ParseAll(data, size, mode, progress, 0.0, 1.0);
    } else {
        // The last share belongs to the final parse, which starts at 1 - share even when the
        // rounds stop early.
        const double share = 1.0 / (kMostSmallestRounds + 2);
        int round = 0;
        const std::optional<ItemCounts> prices = SmallestRounds([&](const ParseRule& rule) {
            const double first = share * round++;
            return CountItems(ParseAll(data, size, rule, progress, first, share));
        });
        items =
            ParseAll(data, size, {mode, prices ? &*prices : nullptr}, progress, 1.0 - share, share);
    }
    if (progress) progress(1.0);
    return items;
}

}  // namespace vl::pack
