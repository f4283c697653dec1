/*
 * Breaks multi-bit values into single bits and packs them into bytes, the first bit put becoming
 * bit 0. A full byte stays in byteBuilt until more input or a flushByte pushes it out, so the last
 * byte reaches its destination only when the owner flushes.
 */
#include "package/bit_sink.h"

#include "runtime/internal_error.h"

namespace vl {

void BitSink::checkFits(std::uint32_t value, std::int32_t n) {
    if (n > 32) InternalError(kSourceFile, 532);
    // Shifting a 32-bit value by 32 is undefined, so n = 32 skips the test. With n = 8, 255 passes
    // and 256 stops here because 256 >> 8 is 1; with n of 0 or less only the value 0 passes.
    if (n < 32 && (n <= 0 ? value != 0 : (value >> n) != 0)) InternalError(kSourceFile, 533);
}

void BitSink::putBitsLsbFirst(std::uint32_t value, std::int32_t n) {
    checkFits(value, n);
    for (std::int32_t i = 0; i < n; ++i)
        putBit(static_cast<int>((value >> i) & 1));
}

void BitSink::putBitsMsbFirst(std::uint32_t value, std::int32_t n) {
    checkFits(value, n);
    for (std::int32_t i = n - 1; i >= 0; --i)
        putBit(static_cast<int>((value >> i) & 1));
}

void PackedBitSink::putBit(int bit) {
    if (bitsHeld == 8) flushHeldByte();
    if (bitsHeld < 0 || bitsHeld > 7) InternalError(kSourceFile, 534);
    if (bit != 0) byteBuilt |= 1u << bitsHeld;
    ++bitsHeld;
}

void PackedBitSink::putBitsLsbFirst(std::uint32_t value, std::int32_t n) {
    checkFits(value, n);
    if (n == 8) {
        putByte(value);
    } else {
        putBitsOneByOne(value, n);
    }
}

void PackedBitSink::putBytes(const std::uint8_t* bytes, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i)
        putByte(bytes[i]);
}

// A concrete sink's flushByte must leave an empty byte behind.
void PackedBitSink::misbehaved() {
    InternalError(kSourceFile, 535);
}

void PackedBitSink::putBitsOneByOne(std::uint32_t value, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i)
        putBit(static_cast<int>((value >> i) & 1));
}

}  // namespace vl
