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

// The stream is parsed in blocks of this many bytes, each on its own: a block sees the window
// before it but no item crosses its end, and it prices its items by its own statistics. So the
// work and its memory are bounded by the block, blocks can be parsed on any number of threads,
// and the items never depend on how many there are.
constexpr std::int64_t kBlockBytes = std::int64_t{1} << 17;

// The items for data[history, size): data[0, history) is what precedes the block (at most the
// window is looked at), and no match reaches past size.
std::vector<Item> ParseGreedy(const std::uint8_t* data, std::int64_t history, std::int64_t size);
std::vector<Item> ParsePriced(const std::uint8_t* data, std::int64_t history, std::int64_t size);

inline std::vector<Item> ParseBlock(const std::uint8_t* data, std::int64_t history,
                                    std::int64_t size, PackMode mode) {
    return mode == PackMode::kFast ? ParseGreedy(data, history, size)
                                   : ParsePriced(data, history, size);
}

// The items of a whole stream, block by block in one thread: the same items the package writer
// chooses on any number of threads.
std::vector<Item> Parse(const std::uint8_t* data, std::int64_t size, PackMode mode,
                        const PackProgress& progress);

// Fixed-point log2 of x (x above 0), 16 fraction bits, by integer arithmetic alone so that
// packing gives the same bytes everywhere.
std::uint32_t FixedLog2(std::uint64_t x);

}  // namespace vl::pack
