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

    // A put area: room into which a caller that puts whole bytes stores them directly, without
    // a call per byte. Handing on a byte through it is the same as putByte while a whole byte is
    // held: the held byte goes to *next++ as flushByte would hand it on, the new one is held,
    // and *count increases by one, so that whatever the sink counts per byte is exact after
    // every byte. The caller keeps the held byte while the area is open, and stores it in
    // byteBuilt before closeArea. A sink ends the room before any byte whose hand-on has more
    // to do than storing, counting and checksumming (one that fills a block of its stream or
    // is the last of a file, say): that byte takes putByte. The caller may store bytes in the
    // room ahead of handing them on; the sink takes only those handed on. Nothing else may use
    // the sink while its area is open.
    struct PutArea {
        std::uint8_t* next = nullptr;
        std::int32_t room = 0;  // bytes that may be handed on; 0 when the sink offers none now
        std::int32_t* count = nullptr;
    };
    // Only while a whole byte is held (bitsHeld 8), and only when offersArea is set.
    virtual PutArea openArea() { return {}; }
    // Takes the area back after used bytes (at most its room) were handed on through it.
    virtual void closeArea(std::int32_t /*used*/) {}
    bool offersArea = false;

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
