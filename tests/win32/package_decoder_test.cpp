// The package decoder as setup.exe runs it, 32-bit: both loops on streams of random items, on
// damaged copies of them, and on the edge of the output.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "host/package_decode_harness.h"

namespace vl::testing {
namespace {

TEST(PackageDecoderWin32, BothLoopsAgreeWithTheModel) {
    std::mt19937 random(17);
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::vector<std::uint8_t> expected;
        const std::vector<std::uint8_t> stream = SyntheticStream(seed, 30000, expected);
        const DecodeOutcome out = RunBothLoops(stream);
        EXPECT_EQ(out.result, 1);
        EXPECT_TRUE(out.bytes == expected);
        int calls = 0;  // after every symbol of every second block of 256
        for (int i = 0; i < 30000; ++i)
            calls += (i & 256) != 0 ? 1 : 0;
        EXPECT_EQ(out.progressCalls, calls);
        for (int round = 0; round < 6; ++round) {
            std::vector<std::uint8_t> damaged = stream;
            damaged[random() % damaged.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            if (round % 2 == 1) damaged.resize(random() % damaged.size());
            RunBothLoops(damaged, round % 3 == 0, true, round == 4 ? 40 : 0);
        }
    }
}

}  // namespace
}  // namespace vl::testing
