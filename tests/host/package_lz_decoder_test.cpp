#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "package/lz_decoder.h"
#include "package_decode_harness.h"
#include "package_test_support.h"
#include "support/fake_test.h"

namespace vl::testing {
namespace {

using LzDecoderTest = FakeTest;

// Tables written field by field.
void EmptyTable(StreamBuilder& b) {
    b.field(0, 32);  // no symbols
}
void SingleSymbolTable(StreamBuilder& b, int n, std::uint32_t symbol) {
    b.field(1, 32).field(0, 32).field(0, 1);  // one symbol, L 0, K 0 in one bit
    b.field(symbol, n);
}
// All 2^k of the given symbols with codes of k bits: symbol j of the list gets code j.
void FlatTable(StreamBuilder& b, int n, const std::vector<std::uint32_t>& ascending, int k) {
    b.field(ascending.size(), 32).field(static_cast<std::uint64_t>(k), 32);
    b.field(0, CodeTree::bitWidth(static_cast<std::uint64_t>(k)));  // K 0
    b.field(0, k).field(ascending.size() - 1, k);                   // F 0, M - 1
    for (std::uint32_t s : ascending)
        b.field(s, n);
}
std::vector<std::uint32_t> AllBytes() {
    std::vector<std::uint32_t> all(256);
    for (std::uint32_t s = 0; s < 256; ++s)
        all[s] = s;
    return all;
}
// A match whose distance and length tables have a single symbol each: only the raw bits.
void SingleTableMatch(StreamBuilder& b, std::uint32_t low) {
    b.bit(1).field(low, 7);
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST_F(LzDecoderTest, NothingToProduceReadsTheTablesOnly) {
    for (std::uint32_t total : {0u, 0x80000000u}) {
        SCOPED_TRACE(total);
        StreamBuilder b;
        b.field(total, 32);
        SingleSymbolTable(b, 8, 'A');
        EmptyTable(b);
        EmptyTable(b);
        const DecodeOutcome out = RunBothLoops(b.bytes());
        EXPECT_EQ(out.result, 1);
        EXPECT_TRUE(out.bytes.empty());
        EXPECT_EQ(out.progressCalls, 0);
        EXPECT_EQ(out.bitCounter, 32 + 73 + 64);
    }
}

TEST_F(LzDecoderTest, ALiteralIsOneByte) {
    StreamBuilder b;
    b.field(8, 32);
    SingleSymbolTable(b, 8, 0x41);
    EmptyTable(b);
    EmptyTable(b);
    b.bit(0);  // a literal; its codeword takes no bits
    const DecodeOutcome out = RunBothLoops(b.bytes());
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.bytes, Bytes({0x41}));
}

TEST_F(LzDecoderTest, TheLastSymbolMayBePartialIfItFits) {
    for (std::uint32_t second : {0x05u, 0x35u}) {
        SCOPED_TRACE(second);
        StreamBuilder b;
        b.field(12, 32);
        FlatTable(b, 8, {second, 0x41}, 1);  // 'second' has code 0, 0x41 code 1
        EmptyTable(b);
        EmptyTable(b);
        b.bit(0).code(1, 1).bit(0).code(0, 1);
        const DecodeOutcome out = RunBothLoops(b.bytes());
        if (second == 0x05) {
            EXPECT_EQ(out.result, 1);
            EXPECT_EQ(out.bytes, Bytes({0x41, 0x05}));  // four bits of 0x05, flushed
        } else {
            EXPECT_EQ(out.result, 0);  // 0x35 does not fit in four bits
            EXPECT_EQ(out.bytes, Bytes({0x41}));
        }
    }
}

TEST_F(LzDecoderTest, AShortDistanceRepeatsTheLatestSymbols) {
    StreamBuilder b;
    b.field(65 * 8, 32);
    SingleSymbolTable(b, 8, 'z');
    SingleSymbolTable(b, 6, 0);   // H 0
    SingleSymbolTable(b, 6, 63);  // G 63: length 64
    b.bit(0);
    SingleTableMatch(b, 0);  // distance 1
    const DecodeOutcome out = RunBothLoops(b.bytes());
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.bytes, std::vector<std::uint8_t>(65, 'z'));

    // Distance 3 over "abc": the copy overlaps its own output.
    StreamBuilder c;
    c.field(10 * 8, 32);
    FlatTable(c, 8, {'a', 'b', 'c', 'd'}, 2);
    SingleSymbolTable(c, 6, 0);
    SingleSymbolTable(c, 6, 6);  // length 7
    c.bit(0).code(0, 2).bit(0).code(1, 2).bit(0).code(2, 2);
    SingleTableMatch(c, 2);
    const DecodeOutcome overlap = RunBothLoops(c.bytes());
    EXPECT_EQ(overlap.result, 1);
    EXPECT_EQ(std::string(overlap.bytes.begin(), overlap.bytes.end()), "abcabcabca");
}

TEST_F(LzDecoderTest, TheFarthestDistanceReachesTheOldestSymbolHeld) {
    std::mt19937 random(3);
    for (int produced : {8192, 8191, 9000}) {
        SCOPED_TRACE(produced);
        std::vector<std::uint8_t> literals(static_cast<std::size_t>(produced));
        for (std::uint8_t& v : literals)
            v = static_cast<std::uint8_t>(random());
        StreamBuilder b;
        b.field(static_cast<std::uint64_t>(produced + 2) * 8, 32);
        FlatTable(b, 8, AllBytes(), 8);
        SingleSymbolTable(b, 6, 63);  // H 63
        SingleSymbolTable(b, 6, 1);   // length 2
        for (std::uint8_t v : literals)
            b.bit(0).code(v, 8);
        SingleTableMatch(b, 127);  // distance 63 * 128 + 127 + 1 = 8192
        const DecodeOutcome out = RunBothLoops(b.bytes());
        if (produced < 8192) {
            EXPECT_EQ(out.result, 0);
            EXPECT_EQ(out.bytes.size(), literals.size());
            continue;
        }
        EXPECT_EQ(out.result, 1);
        ASSERT_EQ(out.bytes.size(), literals.size() + 2);
        const std::size_t from = literals.size() - 8192;
        EXPECT_EQ(out.bytes[literals.size()], literals[from]);
        EXPECT_EQ(out.bytes[literals.size() + 1], literals[from + 1]);
    }
}

TEST_F(LzDecoderTest, InputThatEndsBeforeTheOutputFails) {
    // 2228 bits of header and four 9-bit literals end on a byte boundary: the input ends at an
    // item boundary, one symbol short.
    StreamBuilder b;
    b.field(5 * 8, 32);
    FlatTable(b, 8, AllBytes(), 8);
    EmptyTable(b);
    EmptyTable(b);
    for (int v : {'w', 'x', 'y', 'z'})
        b.bit(0).code(static_cast<std::uint32_t>(v), 8);
    ASSERT_EQ(b.count() % 8, 0u);
    const DecodeOutcome out = RunBothLoops(b.bytes(), false);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), "wxyz");

    // The same stream cut inside the last codeword.
    std::vector<std::uint8_t> cut = b.bytes();
    cut.pop_back();
    const DecodeOutcome inside = RunBothLoops(cut, false);
    EXPECT_EQ(inside.result, 0);
    EXPECT_EQ(std::string(inside.bytes.begin(), inside.bytes.end()), "wxy");
}

TEST_F(LzDecoderTest, ReachingTheOutputInsideAMatchEndsAtOnce) {
    StreamBuilder b;
    b.field(10 * 8, 32);
    SingleSymbolTable(b, 8, 'q');
    SingleSymbolTable(b, 6, 0);
    SingleSymbolTable(b, 6, 63);
    b.bit(0);
    SingleTableMatch(b, 0);
    const DecodeOutcome out = RunBothLoops(b.bytes());
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.bytes, std::vector<std::uint8_t>(10, 'q'));
    EXPECT_EQ(out.matchRemaining, 64 - 9);
}

// 600 symbols: a literal, then matches of 64 at distance 1, the last one cut by T.
std::vector<std::uint8_t> SixHundredSymbols() {
    StreamBuilder b;
    b.field(600 * 8, 32);
    SingleSymbolTable(b, 8, 'm');
    SingleSymbolTable(b, 6, 0);
    SingleSymbolTable(b, 6, 63);
    b.bit(0);
    for (int i = 0; i < 10; ++i)
        SingleTableMatch(b, 0);
    return b.bytes();
}

TEST_F(LzDecoderTest, ProgressFollowsEverySymbolOfEverySecondBlock) {
    const DecodeOutcome out = RunBothLoops(SixHundredSymbols());
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.bytes.size(), 600u);
    EXPECT_EQ(out.progressCalls, 256);
    // The first call follows the symbol with index 256 (byte 256 has been handed on when the
    // 258th arrives, so 256 bytes are out), with the fraction counting that symbol.
    std::vector<std::string> expected;
    std::vector<std::string> progressOnly;
    for (const std::string& e : out.events)
        if (e[0] == 'p') progressOnly.push_back(e);
    char first[40], last[40];
    std::snprintf(first, sizeof first, "p%.17g", 257.0 / 600.0);
    std::snprintf(last, sizeof last, "p%.17g", 512.0 / 600.0);
    ASSERT_EQ(progressOnly.size(), 256u);
    EXPECT_EQ(progressOnly.front(), first);
    EXPECT_EQ(progressOnly.back(), last);
    int bytesBeforeFirstCall = 0;
    for (const std::string& e : out.events) {
        if (e[0] == 'p') break;
        ++bytesBeforeFirstCall;
    }
    EXPECT_EQ(bytesBeforeFirstCall, 256);

    const DecodeOutcome quiet = RunBothLoops(SixHundredSymbols(), true, false);
    EXPECT_EQ(quiet.result, 1);
    EXPECT_EQ(quiet.bytes, out.bytes);
}

TEST_F(LzDecoderTest, AStopRequestEndsTheDecode) {
    const DecodeOutcome first = RunBothLoops(SixHundredSymbols(), true, true, 1);
    EXPECT_EQ(first.result, 0);
    EXPECT_EQ(first.bytes.size(), 257u);  // the symbols with index 0 to 256
    EXPECT_EQ(first.progressCalls, 1);

    // A stop at the last call still fails the decode, whose fraction there is exactly 1.
    StreamBuilder b;
    b.field(512 * 8, 32);
    SingleSymbolTable(b, 8, 'm');
    SingleSymbolTable(b, 6, 0);
    SingleSymbolTable(b, 6, 63);
    b.bit(0);
    for (int i = 0; i < 8; ++i)
        SingleTableMatch(b, 0);
    const DecodeOutcome last = RunBothLoops(b.bytes(), true, true, 256);
    EXPECT_EQ(last.result, 0);
    EXPECT_EQ(last.bytes.size(), 512u);
    ASSERT_GE(last.events.size(), 2u);
    EXPECT_EQ(last.events[last.events.size() - 2], "p1");  // then the owner's last flush
}

TEST_F(LzDecoderTest, LiteralsNeedNoMatchTables) {
    StreamBuilder b;
    b.field(3 * 8, 32);
    FlatTable(b, 8, {'a', 'b'}, 1);
    EmptyTable(b);
    EmptyTable(b);
    b.bit(0).code(1, 1).bit(0).code(0, 1).bit(0).code(1, 1);
    const DecodeOutcome out = RunBothLoops(b.bytes());
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), "bab");

    StreamBuilder m;
    m.field(3 * 8, 32);
    FlatTable(m, 8, {'a', 'b'}, 1);
    EmptyTable(m);
    EmptyTable(m);
    m.bit(0).code(1, 1).bit(1).field(0, 7);  // a match from empty tables
    const DecodeOutcome match = RunBothLoops(m.bytes());
    EXPECT_EQ(match.result, 0);
    EXPECT_EQ(std::string(match.bytes.begin(), match.bytes.end()), "b");
}

TEST_F(LzDecoderTest, AMalformedTableFailsWhenItIsUsed) {
    StreamBuilder b;
    b.field(8, 32);
    b.field(3, 32).field(2, 32).field(0, 2).field(0, 2).field(2, 2);  // three codes of length 2
    b.field(1, 8).field(2, 8).field(3, 8);
    EmptyTable(b);
    EmptyTable(b);
    b.bit(0).code(0, 2);
    const DecodeOutcome out = RunBothLoops(b.bytes());
    EXPECT_EQ(out.result, 0);
    EXPECT_TRUE(out.bytes.empty());
    EXPECT_EQ(out.literalPending, 1);
}

TEST_F(LzDecoderTest, ASmallWindowIsAnInternalError) {
    expectInternalError(550, [] { LzDecoder decoder(8, 6); });
}

}  // namespace
}  // namespace vl::testing
