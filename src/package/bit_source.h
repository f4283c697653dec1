// The decoder's input: bits taken one at a time, least significant bit of each byte first.
#pragma once

#include <cstdint>

namespace vl {

// The operations are virtual in a fixed slot order (reset, readBit, atEnd, readBits); every bit
// the decoder takes passes through nextBit, which counts it.
class BitSource {
  public:
    // Back to the first bit of the input; the bit counter keeps its value.
    virtual void reset() = 0;
    // The next bit, 0 or 1; -1 with nothing changed when no bit is left.
    virtual int readBit() = 0;
    // 1 when no bit is left.
    virtual int atEnd() = 0;
    // Up to n (at most 32) bits through nextBit, the first read becoming bit 0 of the value; the
    // number actually read. Missing bits read as 0.
    virtual int readBits(std::uint32_t& value, std::int32_t n);

    // Counts the bit, then takes it; -1 at the end of the input or once the counter reaches
    // kBitLimit, so that a source delivers at most kBitLimit - 1 bits.
    int nextBit();

    static constexpr std::int32_t kBitLimit = 0x7FFFFFFF;
    std::int32_t bitCounter = 0;  // calls of nextBit so far

  protected:
    ~BitSource() = default;
};

// A source over a byte range in memory that it does not own. The next byte is loaded as soon as
// the last bit of the previous one is taken, so atEnd holds right after the last bit.
class MemoryBitSource final : public BitSource {
  public:
    MemoryBitSource(const void* begin, const void* end);

    void reset() override;
    int readBit() override;
    int atEnd() override { return bitsLeft == 0 ? 1 : 0; }

    // Bits taken from the range so far, from its first bit: what cursor, bitsLeft and
    // currentByte stand for.
    std::int64_t bitPosition() const {
        return static_cast<std::int64_t>(cursor - begin) * 8 - bitsLeft;
    }
    // Stands at that bit of the range, as if the bits before it had been taken (0 to 8 times
    // the range's length); the bit counter is not touched.
    void seekBit(std::int64_t position);

    const std::uint8_t* cursor;  // the next byte to load
    const std::uint8_t* begin;
    const std::uint8_t* end;
    std::int32_t bitsLeft = 0;     // of the current byte, 0 to 8
    std::int32_t currentByte = 0;  // its remaining bits, the next one in bit 0
};

}  // namespace vl
