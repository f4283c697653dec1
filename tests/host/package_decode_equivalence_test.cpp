// The decoder's fast loop against its plain loop, on streams of the package writer and on
// damaged copies of them.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "package/lz_decoder.h"
#include "package_decode_harness.h"
#include "package_samples.h"
#include "support/fake_test.h"
#include "tools/vlpack/parse.h"
#include "tools/vlpack/stream_writer.h"

namespace vl::testing {
namespace {

using DecodeEquivalenceTest = FakeTest;

Bytes StreamOf(const Bytes& data, pack::PackMode mode) {
    const std::vector<pack::Item> items =
        pack::Parse(data.data(), static_cast<std::int64_t>(data.size()), mode, {});
    return pack::WriteStream(items, static_cast<std::uint32_t>(data.size()));
}

std::vector<Bytes> Samples() {
    return {SampleText(20000, 1),           SampleRandom(6000, 2),   SampleRuns(30000, 3),
            SamplePeriodic(20000, 8192, 4), SampleExecutable(20000), Bytes{0x42}};
}

TEST_F(DecodeEquivalenceTest, WriterStreamsDecodeAlikeAndStopAlike) {
    for (const Bytes& data : Samples()) {
        for (pack::PackMode mode : {pack::PackMode::kFast, pack::PackMode::kBest}) {
            SCOPED_TRACE(data.size());
            const Bytes stream = StreamOf(data, mode);
            const DecodeOutcome out = RunBothLoops(stream, false);
            EXPECT_EQ(out.result, 1);
            EXPECT_TRUE(out.bytes == data);
            for (int stopAt : {1, 77, 5000})
                RunBothLoops(stream, false, true, stopAt);
        }
    }
}

TEST_F(DecodeEquivalenceTest, DamagedStreamsFailAlike) {
    std::mt19937 random(99);
    for (const Bytes& data : Samples()) {
        const Bytes stream = StreamOf(data, pack::PackMode::kBest);
        for (int round = 0; round < 12; ++round) {
            Bytes damaged = stream;
            switch (round % 3) {
                case 0:  // one bit anywhere, the tables included
                    damaged[random() % damaged.size()] ^=
                        static_cast<std::uint8_t>(1u << (random() % 8));
                    break;
                case 1:  // cut short
                    damaged.resize(random() % damaged.size());
                    break;
                default:  // a few bytes of the items replaced
                    for (int k = 0; k < 4; ++k)
                        damaged[damaged.size() / 2 + random() % (damaged.size() / 2)] =
                            static_cast<std::uint8_t>(random());
                    break;
            }
            SCOPED_TRACE(round);
            RunBothLoops(damaged, round % 2 == 0);
        }
    }
}

TEST_F(DecodeEquivalenceTest, RandomItemsDecodeToTheirModel) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::vector<std::uint8_t> expected;
        const std::vector<std::uint8_t> stream =
            SyntheticStream(seed, 20000 + seed * 1000, expected);
        const DecodeOutcome out = RunBothLoops(stream);
        EXPECT_EQ(out.result, 1);
        EXPECT_TRUE(out.bytes == expected);
    }
}

// A sink without the packing rule gets every bit through putBitsLsbFirst from both loops.
TEST_F(DecodeEquivalenceTest, AnyBitSinkSeesTheSameBits) {
    class BitLog final : public BitSink {
      public:
        void putBit(int bit) override { log += bit ? '1' : '0'; }
        void flushByte() override { log += '|'; }
        void putBitsLsbFirst(std::uint32_t value, std::int32_t n) override {
            log += '<';
            BitSink::putBitsLsbFirst(value, n);
        }
        std::string log;
    };
    const Bytes data = SampleText(3000, 5);
    const Bytes stream = StreamOf(data, pack::PackMode::kBest);
    BitLog plainLog, fastLog;
    MemoryBitSource plainSource(stream.data(), stream.data() + stream.size());
    MemoryBitSource fastSource(stream.data(), stream.data() + stream.size());
    LzDecoder plain(8, 13), fast(8, 13);
    EXPECT_EQ(plain.decodePlain(plainSource, plainLog, nullptr), 1);
    EXPECT_EQ(fast.decode(fastSource, fastLog, nullptr), 1);
    EXPECT_EQ(plainLog.log, fastLog.log);
    EXPECT_EQ(plainLog.log.size(), data.size() * 9);
}

}  // namespace
}  // namespace vl::testing
