// What the decoder benchmarks decode into: a sink that does with each byte what the setup's sinks
// do (store it, fold it into the file's checksum, count it), with a put area that ends where the
// file sink's does at a block of its stream, and a progress function called as often as the
// setup's.
#pragma once

#include <cstdint>
#include <cstring>

#include "package/bit_sink.h"
#include "package/crc32.h"

namespace vl::bench {

class ChecksummingSink final : public PackedBitSink {
  public:
    // After Crc32::ensureTable.
    explicit ChecksummingSink(std::uint8_t* out) : cursor_(out), table_(Crc32::table()) {
        offersArea = true;
    }
    void flushByte() override {
        if (bitsHeld == 0) return;
        *cursor_++ = static_cast<std::uint8_t>(byteBuilt);
        crc_ = Crc32::update(table_, crc_, static_cast<std::uint8_t>(byteBuilt));
        ++count_;
        byteBuilt = 0;
        bitsHeld = 0;
    }
    // A run as the setup's file sink takes it: the held byte, then all but the last stored and
    // folded into the checksum in words, the last one held.
    void putBytes(const std::uint8_t* bytes, std::int32_t n) override {
        if (n <= 0) return;
        if (bitsHeld != 0 && bitsHeld != 8) return PackedBitSink::putBytes(bytes, n);
        flushByte();
        std::memcpy(cursor_, bytes, static_cast<std::size_t>(n - 1));
        cursor_ += n - 1;
        count_ += n - 1;
        crc_ = Crc32::updateRange(crc_, bytes, n - 1);
        byteBuilt = bytes[n - 1];
        bitsHeld = 8;
    }
    // As the file sink's: up to the byte that fills a block of 64 KB, every byte counted.
    PutArea openArea() override {
        if (bitsHeld != 8) return {};
        const auto room = static_cast<std::int32_t>(kBlock - 1 - (count_ % kBlock));
        return {cursor_, room, &count_};
    }
    void closeArea(std::int32_t used) override {
        crc_ = Crc32::updateRange(crc_, cursor_, used);
        cursor_ += used;  // count_ has counted them
    }
    std::uint32_t checksum() const { return ~crc_; }

  private:
    std::uint8_t* cursor_;
    const std::uint32_t* table_;
    std::uint32_t crc_ = Crc32::kInitial;
    static constexpr std::int32_t kBlock = 64 * 1024;
    std::int32_t count_ = 0;  // bytes handed on, as the setup counts them
};

// Called after half of all symbols, as the setup's progress function is.
inline int GoOn(double) {
    return 1;
}

}  // namespace vl::bench
