// The portable MulDiv gives the platform's answers.
#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/mul_div.h"

namespace {

// Tries all 5832 triples of 18 values, among them zero divisors, mixed signs and products beyond
// 32 bits, and expects the portable result to equal the platform's, error results included.
TEST(MulDivWin32, MatchesThePlatform) {
    const int values[] = {0,    1,       -1,         2,           3,          5,
                          7,    50,      -50,        99,          100,        1000,
                          4041, 1 << 20, 2000000000, -2000000000, 2147483647, -2147483647};
    for (int a : values)
        for (int b : values)
            for (int c : values)
                ASSERT_EQ(vl::MulDiv(a, b, c), ::MulDiv(a, b, c)) << a << " " << b << " " << c;
}

}  // namespace
