// A bit sink that appends each finished byte to a vector: the writer's output and the tools'
// decoding target.
#pragma once

#include <cstdint>
#include <vector>

#include "package/bit_sink.h"

namespace vl::pack {

class ByteVectorSink final : public PackedBitSink {
  public:
    explicit ByteVectorSink(std::vector<std::uint8_t>& out) : out_(out) {}

    void flushByte() override {
        if (bitsHeld == 0) return;
        out_.push_back(static_cast<std::uint8_t>(byteBuilt));
        byteBuilt = 0;
        bitsHeld = 0;
    }

  private:
    std::vector<std::uint8_t>& out_;
};

}  // namespace vl::pack
