/*
 * Delivers input bits least significant first and counts them on the way. readBits gathers its
 * bits through nextBit, which advances bitCounter and then asks the concrete source's readBit. The
 * memory source keeps its place in cursor, bitsLeft and currentByte together, so these three must
 * change as one.
 */
#include "package/bit_source.h"

#include "runtime/internal_error.h"

namespace vl {

int BitSource::readBits(std::uint32_t& value, std::int32_t n) {
    if (n > 32) InternalError(kSourceFile, 530);
    value = 0;
    std::int32_t i = 0;
    // Asking atEnd first keeps an exhausted source from raising bitCounter, since nextBit counts
    // before it reads.
    while (i < n && !atEnd()) {
        const int bit = nextBit();
        if (bit < 0) break;
        value |= static_cast<std::uint32_t>(bit) << i;
        ++i;
    }
    return i;
}

int BitSource::nextBit() {
    // The counter stops at the limit instead of running past it: every later call gives -1.
    if (bitCounter >= kBitLimit) return -1;
    ++bitCounter;
    if (bitCounter == kBitLimit) return -1;
    return readBit();
}

MemoryBitSource::MemoryBitSource(const void* rangeBegin, const void* rangeEnd)
    : cursor(static_cast<const std::uint8_t*>(rangeBegin)),
      begin(static_cast<const std::uint8_t*>(rangeBegin)),
      end(static_cast<const std::uint8_t*>(rangeEnd)) {
    reset();
    bitCounter = 0;
}

void MemoryBitSource::reset() {
    cursor = begin;
    bitsLeft = 0;
    currentByte = 0;
    if (cursor < end) {
        currentByte = *cursor++;
        bitsLeft = 8;
    }
}

int MemoryBitSource::readBit() {
    if (bitsLeft == 0) return -1;
    const int bit = currentByte & 1;
    currentByte >>= 1;
    --bitsLeft;
    if (bitsLeft == 0 && cursor < end) {
        currentByte = *cursor++;
        bitsLeft = 8;
    }
    return bit;
}

void MemoryBitSource::seekBit(std::int64_t position) {
    const std::int64_t length = end - begin;
    if (position < 0 || position > length * 8) InternalError(kSourceFile, 531);
    // The end position has no byte to load: begin[byte] would lie outside the range.
    if (position == length * 8) {
        cursor = end;
        bitsLeft = 0;
        currentByte = 0;
        return;
    }
    const std::int64_t byte = position / 8;
    const int taken = static_cast<int>(position % 8);
    // The cursor stands one past the loaded byte. Position 11 gives byte 1 with 3 bits taken:
    // cursor is begin + 2, bitsLeft is 5, and bitPosition returns 2 * 8 - 5 = 11.
    cursor = begin + byte + 1;
    bitsLeft = 8 - taken;
    currentByte = begin[byte] >> taken;
}

}  // namespace vl
