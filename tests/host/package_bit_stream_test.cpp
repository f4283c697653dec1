/*
 * Pins down how bits become bytes and back. Sources deliver a byte from its lowest bit up and
 * answer -1 or a short count when they run out; sinks fill a byte from its lowest bit up and hand
 * it on when the next bit or a flush comes. The tests also read and set public fields such as
 * bitCounter and bitsHeld, to reach states that calls alone would reach slowly or not at all.
 */
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "package/bit_sink.h"
#include "package/bit_source.h"
#include "package_test_support.h"
#include "support/fake_test.h"

namespace vl::testing {
namespace {

using BitStreamTest = FakeTest;

TEST_F(BitStreamTest, ReadsBitsLeastSignificantFirst) {
    const std::uint8_t a5[] = {0xA5};
    MemoryBitSource source(a5, a5 + 1);
    std::uint32_t v = 0;
    // 0xA5 is 1010 0101: the low half, 0101, comes first as 5, then 1010 as 10.
    EXPECT_EQ(source.readBits(v, 4), 4);
    EXPECT_EQ(v, 5u);
    EXPECT_EQ(source.atEnd(), 0);
    EXPECT_EQ(source.readBits(v, 4), 4);
    EXPECT_EQ(v, 10u);
    EXPECT_EQ(source.atEnd(), 1);  // right after the last bit

    // The first byte fills bits 0 to 7 of the result and the last one bits 24 to 31, whatever the
    // host's byte order.
    const std::uint8_t word[] = {0x78, 0x56, 0x34, 0x12};
    MemoryBitSource whole(word, word + 4);
    EXPECT_EQ(whole.readBits(v, 32), 32);
    EXPECT_EQ(v, 0x12345678u);
    EXPECT_EQ(whole.bitCounter, 32);
}

TEST_F(BitStreamTest, RunsOutWithoutChangingAnything) {
    const std::uint8_t none[1] = {};
    MemoryBitSource empty(none, none);
    EXPECT_EQ(empty.atEnd(), 1);
    std::uint32_t v = 99;
    EXPECT_EQ(empty.readBits(v, 32), 0);
    // The value is cleared even when no bit arrives, so a caller must look at the returned count
    // to tell this from real zeros.
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(empty.readBit(), -1);
    EXPECT_EQ(empty.bitCounter, 0);
    // nextBit counts its call even when no bit is left.
    EXPECT_EQ(empty.nextBit(), -1);
    EXPECT_EQ(empty.bitCounter, 1);

    const std::uint8_t one[] = {0xC3};
    MemoryBitSource shortSource(one, one + 1);
    // Twelve bits asked, eight left: the count is short and the bits that did arrive sit at the
    // low end.
    EXPECT_EQ(shortSource.readBits(v, 12), 8);
    EXPECT_EQ(v, 0xC3u);
}

TEST_F(BitStreamTest, ResetStartsAgainAndKeepsTheCounter) {
    const std::uint8_t bytes[] = {0x01, 0xFF};
    MemoryBitSource source(bytes, bytes + 2);
    std::uint32_t v = 0;
    source.readBits(v, 11);
    source.reset();
    EXPECT_EQ(source.bitCounter, 11);
    // After the reset, 0x01 gives bits 0 to 7 again and the lowest bit of 0xFF gives bit 8, hence
    // 0x101.
    EXPECT_EQ(source.readBits(v, 9), 9);
    EXPECT_EQ(v, 0x101u);
}

TEST_F(BitStreamTest, StopsAtTheBitLimit) {
    const std::uint8_t bytes[] = {0xFF, 0xFF};
    MemoryBitSource source(bytes, bytes + 2);
    // Fourteen data bits remain after the first two calls, so the stop comes from the counter. It
    // ends at the limit after three calls, which shows that it stops growing there.
    source.bitCounter = BitSource::kBitLimit - 2;
    EXPECT_EQ(source.nextBit(), 1);  // the last bit a source delivers
    EXPECT_EQ(source.nextBit(), -1);
    EXPECT_EQ(source.nextBit(), -1);
    EXPECT_EQ(source.bitCounter, BitSource::kBitLimit);
    std::uint32_t v = 7;
    EXPECT_EQ(source.readBits(v, 5), 0);
    EXPECT_EQ(v, 0u);
}

TEST_F(BitStreamTest, PositionAndSeekDescribeTheSameState) {
    const std::uint8_t bytes[] = {0x9C, 0x3E, 0x71};
    // Both ends and the byte boundaries are included. At a boundary such as 8, "byte used up" and
    // "next byte untouched" would mean the same place, and walking and seeking must settle on the
    // same form.
    for (int taken = 0; taken <= 24; ++taken) {
        SCOPED_TRACE(taken);
        MemoryBitSource walked(bytes, bytes + 3);
        std::uint32_t v = 0;
        walked.readBits(v, taken);
        MemoryBitSource sought(bytes, bytes + 3);
        sought.seekBit(taken);
        EXPECT_EQ(walked.bitPosition(), taken);
        EXPECT_EQ(sought.cursor, walked.cursor);
        EXPECT_EQ(sought.bitsLeft, walked.bitsLeft);
        EXPECT_EQ(sought.currentByte, walked.currentByte);
    }
}

TEST_F(BitStreamTest, SinksPackBitsAndHandOnFullBytesLate) {
    RecordingSink lsb;
    lsb.putBitsLsbFirst(0x41, 8);
    EXPECT_TRUE(lsb.bytes.empty());  // handed on only when a ninth bit arrives
    lsb.putBit(1);
    EXPECT_EQ(lsb.bytes, std::vector<std::uint8_t>{0x41});

    RecordingSink msb;
    // 0x41 sent from the top is 0,1,0,0,0,0,0,1; filling from the low end sets bits 1 and 7,
    // giving 0x82.
    msb.putBitsMsbFirst(0x41, 8);
    msb.flushByte();
    EXPECT_EQ(msb.bytes, std::vector<std::uint8_t>{0x82});

    RecordingSink mixed;
    // 5 takes bits 0 to 2 and 2 lands at bit 3 as 0x10, together 0x15.
    mixed.putBitsLsbFirst(5, 3);
    mixed.putBitsLsbFirst(2, 5);
    mixed.flushByte();
    mixed.flushByte();  // nothing held: nothing handed on
    EXPECT_EQ(mixed.bytes, std::vector<std::uint8_t>{0x15});
}

// The whole-byte path of a packing sink must hand on what putting the bits one at a time does,
// at the same moments.
TEST_F(BitStreamTest, WholeBytesPackLikeSingleBits) {
    // Leaves putBitsLsbFirst to the base class, which calls putBit for each bit, so the inner
    // sink's whole-byte path is bypassed.
    class BitByBit final : public BitSink {
      public:
        explicit BitByBit(RecordingSink& inner) : inner_(inner) {}
        void putBit(int bit) override { inner_.putBit(bit); }
        void flushByte() override { inner_.flushByte(); }

      private:
        RecordingSink& inner_;
    };
    std::mt19937 random(7);
    std::vector<std::string> fastEvents, slowEvents;
    RecordingSink fast(&fastEvents), slow(&slowEvents);
    BitByBit reference(slow);
    for (int step = 0; step < 4000; ++step) {
        // Kind 0 puts 0 to 32 bits and so moves the sink off a byte boundary; kinds 1 to 3 put
        // whole bytes at whatever offset results; kind 4 flushes.
        const int kind = static_cast<int>(random() % 5);
        const std::uint32_t value = random();
        const int n = kind == 0 ? static_cast<int>(random() % 33) : 8;
        // Bits above n would be an internal error, so they are masked off. A 32-bit shift by 32 is
        // undefined, hence the separate case.
        const std::uint32_t fitted = n == 32 ? value : value & ((1u << n) - 1);
        if (kind == 4) {
            fast.flushByte();
            reference.flushByte();
        } else {
            fast.putBitsLsbFirst(fitted, n);
            reference.putBitsLsbFirst(fitted, n);
        }
        // The bar marks the end of a step, so a byte handed on one step early or late makes the
        // lists differ.
        fastEvents.push_back("|");
        slowEvents.push_back("|");
    }
    EXPECT_EQ(fastEvents, slowEvents);
    EXPECT_EQ(fast.bitsHeld, slow.bitsHeld);
    EXPECT_EQ(fast.byteBuilt, slow.byteBuilt);
}

TEST_F(BitStreamTest, BadCountsAndValuesAreInternalErrors) {
    expectInternalError(530, [] {
        const std::uint8_t byte[] = {0};
        MemoryBitSource source(byte, byte + 1);
        std::uint32_t v = 0;
        source.readBits(v, 33);
    });
    ResetInternalErrorForTesting();
    expectInternalError(532, [] {
        RecordingSink sink;
        sink.putBitsMsbFirst(0, 33);
    });
    ResetInternalErrorForTesting();
    expectInternalError(533, [] {
        RecordingSink sink;
        // 8 needs four bits and only three are offered.
        sink.putBitsLsbFirst(8, 3);
    });
    ResetInternalErrorForTesting();
    expectInternalError(534, [] {
        RecordingSink sink;
        // A byte under construction holds at most eight bits, so nine can only be set by hand.
        sink.bitsHeld = 9;
        sink.putBit(1);
    });
}

}  // namespace
}  // namespace vl::testing
