// The items of a stream put straight into bytes through a 64-bit accumulator, each item's bits
// at once: the package writer's fast path. PutItems, beside it, says the same one bit at a time
// through the BitSink; the tests hold the two against each other.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/vlpack/stream_writer.h"

namespace vl::pack {

class ItemEncoder {
  public:
    // The codes must have a codeword for each symbol the items use.
    explicit ItemEncoder(const StreamCodes& codes);

    // Continues after the bits a PackedBitSink still holds (bitsHeld of byteBuilt, 0 to 8).
    void start(std::uint32_t byteBuilt, int bitsHeld);
    // Appends the whole bytes that the items complete to out.
    void put(const std::vector<Item>& items, std::vector<std::uint8_t>& out);
    // The bits of a byte not yet complete (fewer than 8), to hand back to the sink.
    std::uint32_t pendingBits() const { return static_cast<std::uint32_t>(held_); }
    int pendingCount() const { return count_; }

  private:
    struct Word {
        std::uint32_t bits;  // in the order they are sent, the first in bit 0
        int count;
    };
    std::vector<Word> literals_;   // flag and codeword, per byte value
    std::vector<Word> distances_;  // flag and codeword, per distance high part
    std::vector<Word> lengths_;    // codeword, per length - 1
    std::uint64_t held_ = 0;
    int count_ = 0;
};

}  // namespace vl::pack
