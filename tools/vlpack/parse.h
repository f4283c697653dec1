// Choosing the items of a stream: a quick greedy parse, and a parse that picks literals and
// matches by their price under the code that the data itself leads to.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/vlpack/stream_writer.h"

namespace vl::pack {

enum class PackMode {
    kFast,      // the longest match wherever there is one, from a few candidates
    kBest,      // the default: the cheapest items for the prices of the previous round
    kSmallest,  // vlpack build --best: rounds over the whole stream, at its own prices
};

// Told the share of the work done, 0 to 1.
using PackProgress = std::function<void(double)>;

// The stream is parsed in blocks of this many bytes, each on its own: a block sees the window
// before it but no item crosses its end, and it prices its items by its own statistics. So the
// work and its memory are bounded by the block, blocks can be parsed on any number of threads,
// and the items never depend on how many there are.
constexpr std::int64_t kBlockBytes = std::int64_t{1} << 17;

// The items for data[history, size): data[0, history) is what precedes the block (at most the
// window is looked at), and no match reaches past size.
std::vector<Item> ParseGreedy(const std::uint8_t* data, std::int64_t history, std::int64_t size);
std::vector<Item> ParsePriced(const std::uint8_t* data, std::int64_t history, std::int64_t size);

// How a block is parsed. kSmallest prices its items by prices, the counts of the whole stream's
// items in the round before (smallest_parse.h); without them it parses as kBest, which is the
// first round.
struct ParseRule {
    // Not explicit: a mode alone is the rule of every mode but kSmallest's later rounds.
    ParseRule(PackMode m, const ItemCounts* p = nullptr) : mode(m), prices(p) {}
    PackMode mode;
    const ItemCounts* prices;
};

std::vector<Item> ParseBlock(const std::uint8_t* data, std::int64_t history, std::int64_t size,
                             const ParseRule& rule);

// The items of a whole stream, block by block in one thread (for kSmallest, in every round): the
// same items the package writer chooses on any number of threads.
std::vector<Item> Parse(const std::uint8_t* data, std::int64_t size, PackMode mode,
                        const PackProgress& progress);

// Prices in 1/4096 bit: a symbol seen c times out of n costs log2(n / c) bits; a symbol not
// seen yet is priced as if seen half a time.
constexpr int kPriceShift = 12;
constexpr std::uint64_t kBitPrice = std::uint64_t{1} << kPriceShift;
std::vector<std::uint32_t> SymbolPrices(const std::vector<std::uint64_t>& counts);

// Fixed-point log2 of x (x above 0), 16 fraction bits, by integer arithmetic alone so that
// packing gives the same bytes everywhere.
std::uint32_t FixedLog2(std::uint64_t x);

}  // namespace vl::pack
