// The decoder's output: bits put one at a time and packed into bytes, least significant first.
#pragma once

#include <cstdint>

namespace vl {

// The operations are virtual in a fixed slot order (putBit, flushByte, putBitsLsbFirst,
// putBitsMsbFirst). The two multi-bit operations are defined here once for all sinks, in terms
// of putBit; a value must fit in its bit count (n at most 32).
class BitSink {
  public:
    virtual void putBit(int bit) = 0;
    // Hands on the byte being built when it holds 1 to 8 bits, then starts an empty one.
    virtual void flushByte() = 0;
    // Bit 0 of the value first.
    virtual void putBitsLsbFirst(std::uint32_t value, std::int32_t n);
    // Bit n - 1 of the value first.
    virtual void putBitsMsbFirst(std::uint32_t value, std::int32_t n);

  protected:
    ~BitSink() = default;
    static void checkFits(std::uint32_t value, std::int32_t n);
};

// A sink that packs bits by the common rule: the first bit put becomes bit 0 of a byte, and a
// full byte is handed on (flushByte) only when a ninth bit arrives or the owner flushes. A
// concrete sink supplies flushByte, which hands on byteBuilt and must leave byteBuilt and
// bitsHeld at 0.
//
// A whole byte put while no bits are held, or while a full byte waits, costs one flushByte call
// and no per-bit work: that is how every byte of a package's contents arrives. A run of whole
// bytes may come through putBytes, which a sink can take faster than byte by byte.
class PackedBitSink : public BitSink {
  public:
    void putBit(int bit) final;
    void putBitsLsbFirst(std::uint32_t value, std::int32_t n) final;
    // The same as putByte for each of the n bytes in turn: all but the last are handed on, the
    // last one is held.
    virtual void putBytes(const std::uint8_t* bytes, std::int32_t n);

    // The same as putBitsLsbFirst(value, 8) for a value below 256.
    void putByte(std::uint32_t value) {
        if (bitsHeld == 8) flushHeldByte();
        if (bitsHeld == 0) {
            byteBuilt = value;
            bitsHeld = 8;
        } else {
            putBitsOneByOne(value, 8);
        }
    }

    std::uint32_t byteBuilt = 0;  // low 8 bits used
    std::int32_t bitsHeld = 0;    // 0 to 8

  protected:
    ~PackedBitSink() = default;

  private:
    void flushHeldByte() {
        flushByte();
        if (bitsHeld != 0 || byteBuilt != 0) misbehaved();
    }
    [[noreturn]] static void misbehaved();
    void putBitsOneByOne(std::uint32_t value, std::int32_t n);
};

}  // namespace vl
