// The fast decoder's input: the bits of a byte range held in one machine word, refilled a byte
// at a time without a branch per byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vl {

// A 64-bit word where the registers have 64 bits, else 32 bits, so that i686 code shifts and
// masks in one register. The next bit is bit 0 of bits; count bits are in hand. Bits above count
// may hold the following bytes' bits already: a refill puts the same bits there again.
struct WordBitBuffer {
    using Word = std::conditional_t<(sizeof(void*) >= 8), std::uint64_t, std::uint32_t>;
    static constexpr std::int32_t kWordBits = static_cast<std::int32_t>(sizeof(Word) * 8);
    // Bits in hand after a refill, at least.
    static constexpr std::int32_t kRefilled = kWordBits - 8;

    Word bits = 0;
    std::int32_t count = 0;
    const std::uint8_t* next = nullptr;  // the first byte not yet in hand

    // Afterwards kRefilled to kWordBits - 1 bits are in hand. Reads a word at next: the caller
    // keeps next at least sizeof(Word) bytes before the end of the range.
    void refill() {
        bits |= LoadWord(next) << count;
        next += (kWordBits - 1 - count) >> 3;
        count |= kRefilled;
    }
    // Afterwards at least n (at most kRefilled) bits are in hand.
    void ensure(std::int32_t n) {
        if (count < n) refill();
    }
    // Drops n bits that are in hand.
    void consume(std::int32_t n) {
        bits >>= n;
        count -= n;
    }
    // The bits taken so far, counted from begin.
    std::int64_t position(const std::uint8_t* begin) const {
        return static_cast<std::int64_t>(next - begin) * 8 - count;
    }

  private:
    static Word LoadWord(const std::uint8_t* p) {
        Word word = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        std::memcpy(&word, p, sizeof word);
#else
        for (int i = static_cast<int>(sizeof word) - 1; i >= 0; --i)
            word = word << 8 | p[i];
#endif
        return word;
    }
};

}  // namespace vl
