// The parse of a content stream on several threads, its results taken in block order.
#pragma once

#include <functional>
#include <vector>

#include "tools/vlpack/block_reader.h"
#include "tools/vlpack/parse.h"

namespace vl::pack {

// Hands each block and its items to take, in the order of the stream, while up to threads
// threads parse the blocks after it. A few blocks per thread are held at a time, so memory
// stays bounded whatever the stream's length; the items are those of Parse on any thread count.
void ParseBlocks(BlockReader& reader, PackMode mode, int threads,
                 const std::function<void(const Block&, const std::vector<Item>&)>& take);

// The threads a build uses unless told otherwise: one per core.
int DefaultThreads();

}  // namespace vl::pack
