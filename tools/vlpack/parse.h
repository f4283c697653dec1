// Choosing the items of a stream: a quick greedy parse, and a parse that picks literals and
// matches by their price under the code that the data itself leads to.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/vlpack/stream_writer.h"

namespace vl::pack {

enum class PackMode {
    kFast,  // the longest match wherever there is one, from a few candidates
    kBest,  // the cheapest items for the prices of the previous round, over several rounds
};

// Told the share of the work done, 0 to 1.
using PackProgress = std::function<void(double)>;

std::vector<Item> ParseGreedy(const std::uint8_t* data, std::int64_t size,
                              const PackProgress& progress);
std::vector<Item> ParsePriced(const std::uint8_t* data, std::int64_t size,
                              const PackProgress& progress);

inline std::vector<Item> Parse(const std::uint8_t* data, std::int64_t size, PackMode mode,
                               const PackProgress& progress) {
    return mode == PackMode::kFast ? ParseGreedy(data, size, progress)
                                   : ParsePriced(data, size, progress);
}

// Fixed-point log2 of x (x above 0), 16 fraction bits, by integer arithmetic alone so that
// packing gives the same bytes everywhere.
std::uint32_t FixedLog2(std::uint64_t x);

}  // namespace vl::pack
