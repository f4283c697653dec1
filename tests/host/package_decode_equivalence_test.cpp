// The decoder's fast loop against its plain loop, on streams of the package writer and on
// damaged copies of them.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "package/code_tree.h"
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
        // --best's streams come from another parse and match finder than the others'.
        for (pack::PackMode mode :
             {pack::PackMode::kFast, pack::PackMode::kBest, pack::PackMode::kSmallest}) {
            SCOPED_TRACE(data.size());
            const Bytes stream = StreamOf(data, mode);
            const DecodeOutcome out = RunBothLoops(stream, false);
            EXPECT_EQ(out.result, 1);
            EXPECT_TRUE(out.bytes == data);
            // Stops in a block's first and last calls too, where the loops change their pace.
            for (int stopAt : {1, 77, 255, 256, 257, 5000})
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

// Longer than the fast loop's output buffer holds between two moves of its history: matches
// reach across each move, at every distance up to the window's.
TEST_F(DecodeEquivalenceTest, StreamsLongerThanTheOutputBufferDecodeAlike) {
    const std::size_t longer = 3 * (8192 + LzDecoder::kOutputRun) + 777;
    std::vector<std::uint8_t> expected;
    const std::vector<std::uint8_t> stream = SyntheticStream(7, longer, expected);
    const DecodeOutcome out = RunBothLoops(stream);
    EXPECT_EQ(out.result, 1);
    EXPECT_TRUE(out.bytes == expected);
    EXPECT_EQ(out.filled, 8192);
    for (int stopAt : {60, 61, 5000, 30000})
        RunBothLoops(stream, true, true, stopAt);
    const Bytes periodic = SamplePeriodic(longer, 8192, 9);
    const DecodeOutcome whole = RunBothLoops(StreamOf(periodic, pack::PackMode::kFast), false);
    EXPECT_TRUE(whole.bytes == periodic);
}

// Symbol frequencies that halve from one symbol to the next give codewords longer than the
// tables' lookups: literals, distances and lengths then take the walk through the tree.
TEST_F(DecodeEquivalenceTest, CodewordsLongerThanTheLookupDecodeAlike) {
    std::mt19937 random(11);
    auto skewed = [&random](int symbols) {
        int s = 0;
        while (s + 1 < symbols && random() % 2 == 0)
            ++s;
        return s;
    };
    std::vector<pack::Item> items;
    Bytes expected;
    while (expected.size() < 60000) {
        const int high = skewed(16);
        const int distance = high * 128 + static_cast<int>(random() % 128) + 1;
        if (random() % 2 == 0 || distance > static_cast<int>(expected.size())) {
            const auto literal = static_cast<std::uint8_t>(skewed(20) * 7);
            items.push_back({0, literal});
            expected.push_back(literal);
            continue;
        }
        const int length = pack::kMinMatch + skewed(16);
        items.push_back({static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)});
        for (int i = 0; i < length; ++i)
            expected.push_back(expected[expected.size() - distance]);
    }
    const Bytes stream = pack::WriteStream(items, static_cast<std::uint32_t>(expected.size()));

    LzDecoder decoder(8, 13);
    MemoryBitSource source(stream.data(), stream.data() + stream.size());
    RecordingSink sink;
    EXPECT_EQ(decoder.decode(source, sink, nullptr), 1);
    EXPECT_GT(decoder.literals.longestCode, CodeTree::kLookupBits);
    EXPECT_GT(decoder.distances.longestCode, CodeTree::kLookupBits);
    EXPECT_GT(decoder.lengths.longestCode, CodeTree::kLookupBits);

    const DecodeOutcome out = RunBothLoops(stream);
    EXPECT_EQ(out.result, 1);
    EXPECT_TRUE(out.bytes == expected);
    for (int stopAt : {3, 300})
        RunBothLoops(stream, true, true, stopAt);
}

// An output bit count that ends inside the last symbol: that symbol must fit the bits left,
// whether it is a literal or a match's copy, and the rest of a match is never produced. With
// one symbol, the partial one is the first.
TEST_F(DecodeEquivalenceTest, ALastPartialSymbolDecodesAlike) {
    std::vector<std::uint8_t> expected;
    const std::vector<std::uint8_t> whole = SyntheticStream(5, 3000, expected);
    int fits = 0;
    for (std::uint32_t cut = 1; cut <= 7; ++cut) {
        for (std::uint32_t symbols :
             {1u, 2991u, 2992u, 2993u, 2994u, 2995u, 2996u, 2997u, 2998u, 2999u, 3000u}) {
            std::vector<std::uint8_t> stream = whole;
            const std::uint32_t total = symbols * 8 - cut;
            for (int i = 0; i < 4; ++i)
                stream[i] = static_cast<std::uint8_t>(total >> (8 * i));
            SCOPED_TRACE(total);
            fits += RunBothLoops(stream).result;
        }
    }
    EXPECT_GT(fits, 0);  // some of the cut symbols fit, so both ends are seen
    EXPECT_LT(fits, 77);
}

// A put area whose room ends at every block's last byte, or at every other byte: the bytes handed
// on, their count at each progress call and the stops are the plain loop's, on writer streams and
// on a stream longer than the output buffer.
TEST_F(DecodeEquivalenceTest, APutAreaTakesTheSameBytes) {
    std::vector<std::uint8_t> expected;
    const std::vector<std::uint8_t> longer =
        SyntheticStream(8, 2 * (8192 + LzDecoder::kOutputRun) + 321, expected);
    const std::vector<Bytes> streams = {StreamOf(SampleText(20000, 1), pack::PackMode::kBest),
                                        StreamOf(SampleExecutable(20000), pack::PackMode::kFast),
                                        longer};
    for (const Bytes& stream : streams) {
        for (std::int32_t block : {2, 7, 300, 65536}) {
            SCOPED_TRACE(block);
            const int opened = RunWithArea(stream, block);
            if (block > 2) {
                EXPECT_GT(opened, 0);
            }
            RunWithArea(stream, block, false);
            for (int stopAt : {1, 256, 3000, 30000})
                RunWithArea(stream, block, true, stopAt);
        }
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
