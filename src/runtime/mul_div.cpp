/*
 * Divides magnitudes and restores the sign last, so one rounding step serves both signs.
 */
#include "runtime/mul_div.h"

#include <cstdlib>

namespace vl {

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t magnitude = static_cast<std::uint64_t>(product < 0 ? -product : product);
    const std::uint64_t divisor = static_cast<std::uint64_t>(std::llabs(c));
    // For -7 × 1 / 2 this is (7 + 1) / 2 = 4, returned as -4.
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    // The negative range reaches one further, to -2147483648.
    if (quotient > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return -1;
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(quotient))
                    : static_cast<std::int32_t>(quotient);
}

}  // namespace vl
