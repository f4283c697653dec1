// The parse of a content stream on several threads, its results taken in block order.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/vlpack/block_reader.h"
#include "tools/vlpack/parse.h"

namespace vl::pack {

// Hands each block and its items to take, in the order of the stream, while up to threads
// threads parse the blocks after it. A few blocks per thread are held at a time, so memory
// stays bounded whatever the stream's length; the items are those of Parse on any thread count.
void ParseBlocks(BlockReader& reader, const ParseRule& rule, int threads,
                 const std::function<void(const Block&, const std::vector<Item>&)>& take);

// The threads a build uses unless told otherwise: one per core.
int DefaultThreads();

// The threads worth starting for a stream of contentBytes when asked for threads, on a machine
// with cores (0 when unknown, counted as one): at most one per core and one per block, at
// least one. Each thread holds its match finder and its blocks whether it has work or not.
int UsefulThreads(int threads, unsigned cores, std::uint64_t contentBytes);

}  // namespace vl::pack
