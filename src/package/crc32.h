// The one checksum of the setup: CRC-32/BZIP2 (polynomial 0x04C11DB7, most significant bit
// first, no reflection, initial state and final XOR 0xFFFFFFFF).
#pragma once

#include <cstdint>

#include "runtime/grow_array.h"

namespace vl {

// The process-wide lookup table: empty until first built, then 256 entries.
GrowArray<std::int32_t>& Crc32Table();

class Crc32 {
  public:
    static constexpr std::uint32_t kPolynomial = 0x04C11DB7u;
    static constexpr std::uint32_t kInitial = 0xFFFFFFFFu;
    // Slices of the table for a range folded sixteen bytes at a time: slice k gives what a byte
    // followed by k zero bytes adds to the state. Slice 0 is the table itself.
    static constexpr std::int32_t kSlices = 16;

    // Builds the process-wide lookup table and its slices the first time; later calls change
    // nothing.
    static void ensureTable();
    // Folds one byte into a running state; the table must exist (the array's index check
    // catches a use before it is built).
    static std::uint32_t update(std::uint32_t state, std::uint8_t byte) {
        const std::uint32_t index = (state >> 24) ^ byte;
        return (state << 8) ^
               static_cast<std::uint32_t>(Crc32Table().at(static_cast<std::int32_t>(index)));
    }
    // The same with the table in hand, for a caller that folds byte after byte.
    static std::uint32_t update(const std::uint32_t* table, std::uint32_t state,
                                std::uint8_t byte) {
        return (state << 8) ^ table[(state >> 24) ^ byte];
    }
    // Folds count bytes into a running state, as update would one by one; the table must exist.
    static std::uint32_t updateRange(std::uint32_t state, const void* data, std::int32_t count);
    // The checksum of a range; a count of 0 or less gives 0.
    static std::uint32_t compute(const void* data, std::int32_t count);

    // The table, for callers that fold many bytes in a row (after ensureTable).
    static const std::uint32_t* table();
};

}  // namespace vl
