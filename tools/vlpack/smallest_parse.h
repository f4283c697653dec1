// vlpack build --best: rounds over the whole stream, each block's items the cheapest under the
// prices that the whole stream's items of the round before give, from every distance code's
// longest match at each position. The first round is the default parse, and the round whose
// stream comes out smallest is kept: never larger than the default.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tools/vlpack/parse.h"

namespace vl::pack {

// Rounds after the default parse's, at most.
constexpr int kMostSmallestRounds = 5;

// A block's cheapest items under the prices of counts.
std::vector<Item> ParseSmallest(const std::uint8_t* data, std::int64_t history, std::int64_t size,
                                const ItemCounts& counts);

// Runs the rounds: countAll parses the whole stream by the rule and gives its items' counts.
// The prices the final parse is to use, or none when the default parse was the smallest.
std::optional<ItemCounts> SmallestRounds(
    const std::function<ItemCounts(const ParseRule&)>& countAll);

}  // namespace vl::pack
