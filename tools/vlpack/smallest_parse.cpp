#include "tools/vlpack/smallest_parse.h"

#include <limits>
#include <utility>

#include "tools/vlpack/bucket_match_finder.h"

namespace vl::pack {
namespace {

// Per position of the block, its matches longest first (the nearest of equal length first), in
// half the room of a Match: a block holds millions of them.
struct Offer {
    std::uint16_t length;
    std::uint16_t distance;
};
struct BucketMatches {
    std::vector<std::uint32_t> start;  // into offers; one more than the positions
    std::vector<Offer> offers;
};

// A stable insertion sort: the lists are short, and most come nearly in order.
void LongestFirst(std::vector<Match>& matches) {
    for (std::size_t i = 1; i < matches.size(); ++i) {
        const Match m = matches[i];
        std::size_t j = i;
        for (; j > 0 && matches[j - 1].length < m.length; --j)
            matches[j] = matches[j - 1];
        matches[j] = m;
    }
}

BucketMatches FindBucketMatches(const std::uint8_t* data, std::int64_t history, std::int64_t size) {
    BucketMatches lists;
    lists.start.resize(static_cast<std::size_t>(size - history) + 1);
    BucketMatchFinder finder(data, size);
    for (std::int64_t p = history > kWindowSize ? history - kWindowSize : 0; p < history; ++p)
        finder.insert(p);
    std::vector<Match> found;
    for (std::int64_t p = history; p < size; ++p) {
        lists.start[static_cast<std::size_t>(p - history)] =
            static_cast<std::uint32_t>(lists.offers.size());
        found.clear();
        finder.find(p, found);
        LongestFirst(found);
        for (const Match& m : found)
            lists.offers.push_back(
                {static_cast<std::uint16_t>(m.length), static_cast<std::uint16_t>(m.distance)});
        finder.insert(p);
    }
    lists.start.back() = static_cast<std::uint32_t>(lists.offers.size());
    return lists;
}

struct ItemPrices {
    std::vector<std::uint32_t> literal;
    std::vector<std::uint64_t> distance;  // per distance code, with the flag and the raw bits
    std::vector<std::uint32_t> length;
};

ItemPrices PricesOf(const ItemCounts& counts) {
    ItemPrices prices{SymbolPrices(counts.literals), {}, SymbolPrices(counts.lengths)};
    for (std::uint32_t price : SymbolPrices(counts.distances))
        prices.distance.push_back(kBitPrice * (1 + kDistanceLowBits) + price);
    return prices;
}

// One pass forward: the cheapest way to each position, a match of each length taken at the
// cheapest distance code that reaches that far (a longer match cut short too, but never below
// the three bytes that the shipped packages' matches hold at least); then the way back.
std::vector<Item> CheapestItems(const std::uint8_t* block, std::size_t n,
                                const BucketMatches& lists, const ItemPrices& prices) {
    std::vector<std::uint64_t> cost(n + 1, std::numeric_limits<std::uint64_t>::max());
    std::vector<Item> via(n + 1, Item{0, 0});
    cost[0] = 0;
    for (std::size_t p = 0; p < n; ++p) {
        const std::uint64_t here = cost[p];
        const std::uint64_t literal = here + kBitPrice + prices.literal[block[p]];
        if (literal < cost[p + 1]) {
            cost[p + 1] = literal;
            via[p + 1] = Item{0, block[p]};
        }
        const std::uint32_t end = lists.start[p + 1];
        std::uint32_t next = lists.start[p];
        if (next == end) continue;
        std::uint64_t cheapest = std::numeric_limits<std::uint64_t>::max();
        int distance = 0;
        for (int length = lists.offers[next].length; length >= kMinMatch; --length) {
            for (; next < end && lists.offers[next].length >= length; ++next) {
                const Offer& m = lists.offers[next];
                const std::uint64_t price =
                    prices.distance[static_cast<std::size_t>(DistanceHigh(m.distance))];
                if (price < cheapest) {
                    cheapest = price;
                    distance = m.distance;
                }
            }
            const std::uint64_t total =
                here + cheapest + prices.length[static_cast<std::size_t>(length - 1)];
            const std::size_t to = p + static_cast<std::size_t>(length);
            if (total < cost[to]) {
                cost[to] = total;
                via[to] =
                    Item{static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)};
            }
        }
    }
    std::vector<Item> reversed;
    for (std::size_t p = n; p > 0; p -= via[p].length == 0 ? 1 : via[p].length)
        reversed.push_back(via[p]);
    return {reversed.rbegin(), reversed.rend()};
}

std::int64_t BitsOf(const ItemCounts& counts) {
    return StreamBits(counts, MakeCodes(counts));
}

}  // namespace

std::vector<Item> ParseSmallest(const std::uint8_t* data, std::int64_t history, std::int64_t size,
                                const ItemCounts& counts) {
    const BucketMatches lists = FindBucketMatches(data, history, size);
    return CheapestItems(data + history, static_cast<std::size_t>(size - history), lists,
                         PricesOf(counts));
}

// A round can come out larger than the one before and a later one smaller again: all rounds
// run unless two in a row give the same size, and the smallest is kept.
std::optional<ItemCounts> SmallestRounds(
    const std::function<ItemCounts(const ParseRule&)>& countAll) {
    ItemCounts counts = countAll(PackMode::kBest);
    std::int64_t bestBits = BitsOf(counts);
    std::optional<ItemCounts> chosen;
    std::int64_t lastBits = -1;
    for (int round = 0; round < kMostSmallestRounds; ++round) {
        ItemCounts next = countAll({PackMode::kSmallest, &counts});
        const std::int64_t bits = BitsOf(next);
        if (bits < bestBits) {
            bestBits = bits;
            chosen = counts;
        }
        if (bits == lastBits) break;
        lastBits = bits;
        counts = std::move(next);
    }
    return chosen;
}

}  // namespace vl::pack
