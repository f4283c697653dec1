/*
 * Reads each block in behind a copy of tail_, then renews tail_ from history and new bytes
 * together, so that the window fills up even when blocks are shorter than it.
 */
#include "tools/vlpack/block_reader.h"

#include "tools/vlpack/stream_writer.h"

namespace vl::pack {

bool BlockReader::next(Block& block, std::int64_t blockBytes) {
    block.bytes = tail_;
    block.history = static_cast<std::int64_t>(tail_.size());
    block.bytes.resize(tail_.size() + static_cast<std::size_t>(blockBytes));
    const std::size_t got =
        source_.read(block.bytes.data() + tail_.size(), static_cast<std::size_t>(blockBytes));
    block.bytes.resize(tail_.size() + got);
    // Here block holds the history alone and tail_ is unchanged.
    if (got == 0) return false;
    const std::size_t keep = std::min(block.bytes.size(), static_cast<std::size_t>(kWindowSize));
    tail_.assign(block.bytes.end() - static_cast<std::ptrdiff_t>(keep), block.bytes.end());
    return true;
}

}  // namespace vl::pack
