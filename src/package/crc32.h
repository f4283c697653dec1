// The one checksum of the setup: CRC-32/BZIP2 (polynomial 0x04C11DB7, most significant bit
// first, no reflection, initial state and final XOR 0xFFFFFFFF).
#pragma once

#include <cstdint>

#include "runtime/grow_array.h"

namespace vl {

class Crc32 {
  public:
    static constexpr std::uint32_t kPolynomial = 0x04C11DB7u;
    static constexpr std::uint32_t kInitial = 0xFFFFFFFFu;

    // Builds the process-wide lookup table the first time; later calls change nothing.
    static void ensureTable();
    // Folds one byte into a running state; the table must exist.
    static std::uint32_t update(std::uint32_t state, std::uint8_t byte);
    // The checksum of a range; a count of 0 or less gives 0.
    static std::uint32_t compute(const void* data, std::int32_t count);

    // The table, for callers that fold many bytes in a row (after ensureTable).
    static const std::uint32_t* table();
};

// The process-wide lookup table: empty until first built, then 256 entries.
GrowArray<std::int32_t>& Crc32Table();

}  // namespace vl
