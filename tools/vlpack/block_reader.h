// A content stream cut into the parse's blocks, each with the window of bytes before it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/vlpack/content_source.h"

namespace vl::pack {

struct Block {
    std::vector<std::uint8_t> bytes;  // the history, then the block's own bytes
    std::int64_t history = 0;         // how many of bytes come before the block
    std::int64_t own() const { return static_cast<std::int64_t>(bytes.size()) - history; }
};

class BlockReader {
  public:
    // Starts at the source's current position, which must be its first byte.
    explicit BlockReader(ContentSource& source) : source_(source) {}

    // The next block: blockBytes bytes, fewer only for the last. False once the stream is
    // over; a stream that ends at a block's end has no empty block after it.
    bool next(Block& block, std::int64_t blockBytes);

  private:
    ContentSource& source_;
    std::vector<std::uint8_t> tail_;  // the end of the last block, up to a window
};

}  // namespace vl::pack
