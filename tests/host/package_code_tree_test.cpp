/*
 * Checks CodeTree with tables built by hand and with tables from the packer's WriteTable. A table
 * is a symbol count followed by runs of equally long codewords, longest first, each run giving its
 * length L, K, first code F, count less one and then its symbols. readTable must succeed before
 * decodeSymbol can return symbols; a refused table leaves the tree failed. The last part compares
 * the lookup with a walk through the nodes, since both must lead to the same place.
 */
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "package/code_tree.h"
#include "package_test_support.h"
#include "support/fake_test.h"
#include "tools/vlpack/byte_sink.h"
#include "tools/vlpack/prefix_code.h"

namespace vl::testing {
namespace {

using CodeTreeTest = FakeTest;

// Keeps the built bytes alive next to the reader that points into them.
struct Source {
    explicit Source(const StreamBuilder& b, std::size_t extra = 0)
        : bytes(b.bytes(extra)), source(bytes.data(), bytes.data() + bytes.size()) {}
    // Must stay declared before source: members are initialized in this order, and source takes
    // its pointers from this vector.
    std::vector<std::uint8_t> bytes;
    MemoryBitSource source;
};

// The literal table of 30 symbols sent in 355 bits: runs of lengths 6, 5, 4 and 3.
StreamBuilder WorkedExample() {
    StreamBuilder b;
    b.field(30, 32);                                      // symbol count
    // K counts the leading zeros shared by the run's codes. F and M - 1 leave them out and take L
    // - K bits each: here 6 - 2 = 4. K itself takes bitWidth(L) bits.
    b.field(6, 32).field(2, 3).field(0, 4).field(11, 4);  // L 6, K 2, F 0, M - 1 = 11
    for (int s = 'a'; s <= 'l'; ++s)
        b.field(static_cast<std::uint32_t>(s), 8);       // codes 000000 to 001011
    // F continues where the longer codes stopped, with one bit less: codes 0 to 11 of length 6 are
    // used, so the next is 12 / 2 = 6. The later runs follow the same way, 18 / 2 = 9 and 14 / 2 =
    // 7.
    b.field(5, 3).field(0, 3).field(6, 5).field(11, 5);  // L 5, K 0, F 6, M - 1 = 11
    for (int s = 'm'; s <= 'x'; ++s)
        b.field(static_cast<std::uint32_t>(s), 8);      // codes 00110 to 10001
    b.field(4, 3).field(0, 3).field(9, 4).field(4, 4);  // L 4, K 0, F 9, M - 1 = 4
    for (int s = 'A'; s <= 'E'; ++s)
        b.field(static_cast<std::uint32_t>(s), 8);      // codes 1001 to 1101
    // A later L is smaller than the one before, so its field is just wide enough for the previous
    // L less one: after 4 the largest is 3, which takes two bits.
    b.field(3, 2).field(0, 2).field(7, 3).field(0, 3);  // L 3, K 0, F 7, M - 1 = 0
    b.field(' ', 8);                                    // code 111
    return b;
}

TEST_F(CodeTreeTest, BitWidthCountsBinaryDigits) {
    // Zero still has width 1, so a field sized by a length of 0 takes one bit. The other values
    // sit on both sides of the powers of two.
    const std::uint64_t values[] = {0, 1, 2, 3, 4, 7, 8, 15, 16, 31, 32, 0xFFFFFFFFu};
    const std::int32_t widths[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 32};
    for (std::size_t i = 0; i < sizeof values / sizeof values[0]; ++i)
        EXPECT_EQ(CodeTree::bitWidth(values[i]), widths[i]) << values[i];
}

TEST_F(CodeTreeTest, ReadsTheWorkedExampleIn355Bits) {
    const StreamBuilder table = WorkedExample();
    ASSERT_EQ(table.count(), 355u);
    StreamBuilder stream = table;
    stream.code(0b111, 3).code(0b000010, 6).code(0b10001, 5).code(0b1101, 4);
    Source in(stream);
    CodeTree tree(8);
    ASSERT_EQ(tree.readTable(in.source), 1);
    EXPECT_EQ(in.source.bitCounter, 355);
    EXPECT_EQ(tree.symbolCount, 30);
    EXPECT_EQ(tree.decodeSymbol(in.source), ' ');
    EXPECT_EQ(tree.decodeSymbol(in.source), 'c');  // the third symbol of run 1
    EXPECT_EQ(tree.decodeSymbol(in.source), 'x');
    EXPECT_EQ(tree.decodeSymbol(in.source), 'E');
    EXPECT_EQ(in.source.bitCounter, 355 + 18);
}

TEST_F(CodeTreeTest, TheWriterSendsTheWorkedExampleBitForBit) {
    pack::PrefixCode code;
    // The codewords stay zero on purpose of the check: the expected bytes contain F values of 6, 9
    // and 7, which the writer must work out from the lengths.
    code.symbolBits = 8;
    code.length.assign(256, 0);
    code.code.assign(256, 0);
    auto give = [&code](int first, int last, int length) {
        for (int s = first; s <= last; ++s) {
            code.symbols.push_back(s);
            code.length[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(length);
        }
    };
    // The symbols go in by ascending value, not by length; sorting them into runs, longest first,
    // is left to the writer.
    give(' ', ' ', 3);
    give('A', 'E', 4);
    give('a', 'l', 6);
    give('m', 'x', 5);
    std::vector<std::uint8_t> written;
    pack::ByteVectorSink sink(written);
    pack::WriteTable(sink, code);
    // 355 bits are 44 bytes and three bits, and the flush hands on that last partial byte.
    sink.flushByte();
    EXPECT_EQ(pack::TableBits(code), 355);
    EXPECT_EQ(written, WorkedExample().bytes());
}

TEST_F(CodeTreeTest, EmptyAndSingleSymbolTables) {
    StreamBuilder empty;
    empty.field(0, 32);
    Source emptyIn(empty, 4);
    CodeTree none(8);
    EXPECT_EQ(none.readTable(emptyIn.source), 1);
    EXPECT_EQ(emptyIn.source.bitCounter, 32);
    // A tree without symbols answers -1 without taking a bit, so the counter stays at 32.
    EXPECT_EQ(none.decodeSymbol(emptyIn.source), -1);
    EXPECT_EQ(emptyIn.source.bitCounter, 32);

    // A lone symbol needs no codeword, whatever L the table gives. With L 0, F and M - 1 have no
    // bits and the table is 32 + 32 + 1 + 6 = 71 bits; with L 4 it is 81.
    for (std::uint32_t length : {0u, 4u}) {
        SCOPED_TRACE(length);
        StreamBuilder single;
        single.field(1, 32).field(length, 32);
        const int k = CodeTree::bitWidth(length);
        single.field(0, k);                                                            // K = 0
        single.field(0, static_cast<int>(length)).field(0, static_cast<int>(length));  // F, M - 1
        single.field(45, 6);
        if (length == 0) {
            EXPECT_EQ(single.count(), 71u);
        }
        Source in(single, 2);
        CodeTree tree(6);
        ASSERT_EQ(tree.readTable(in.source), 1);
        const std::int32_t after = in.source.bitCounter;
        EXPECT_EQ(tree.decodeSymbol(in.source), 45);
        EXPECT_EQ(tree.decodeSymbol(in.source), 45);
        EXPECT_EQ(in.source.bitCounter, after);  // no bit read
    }
}

TEST_F(CodeTreeTest, TwoSymbolsInOneRun) {
    StreamBuilder b;
    b.field(2, 32).field(1, 32).field(0, 1).field(0, 1).field(1, 1);  // L 1, K 0, F 0, M - 1 = 1
    b.field(3, 8).field(9, 8);
    b.code(0, 1).code(1, 1).code(1, 1);
    Source in(b);
    CodeTree tree(8);
    ASSERT_EQ(tree.readTable(in.source), 1);
    EXPECT_EQ(tree.decodeSymbol(in.source), 3);
    EXPECT_EQ(tree.decodeSymbol(in.source), 9);
    EXPECT_EQ(tree.decodeSymbol(in.source), 9);
    // Begin and end are equal, so the first bit already fails; the counter still shows 1 because
    // nextBit counts the failed call.
    MemoryBitSource exhausted(in.bytes.data(), in.bytes.data());
    EXPECT_EQ(tree.decodeSymbol(exhausted), -1);  // the input ran out inside a codeword
    EXPECT_EQ(exhausted.bitCounter, 1);
}

TEST_F(CodeTreeTest, EverySixBitSymbolWithSixBits) {
    StreamBuilder b;
    // Sending the count less one is what lets a full run fit: 63 takes six bits, 64 would need
    // seven. With F 0 and ascending symbols, each code equals its symbol.
    b.field(64, 32).field(6, 32).field(0, 3).field(0, 6).field(63, 6);
    for (int s = 0; s < 64; ++s)
        b.field(static_cast<std::uint32_t>(s), 6);
    for (int s = 63; s >= 0; --s)
        b.code(static_cast<std::uint32_t>(s), 6);
    Source in(b);
    CodeTree tree(6);
    ASSERT_EQ(tree.readTable(in.source), 1);
    for (int s = 63; s >= 0; --s) {
        const std::int32_t before = in.source.bitCounter;
        EXPECT_EQ(tree.decodeSymbol(in.source), s);
        EXPECT_EQ(in.source.bitCounter, before + 6);
    }
}

TEST_F(CodeTreeTest, RejectsMalformedTables) {
    struct Case {
        const char* what;
        std::function<void(StreamBuilder&)> write;
    };
    const Case cases[] = {
        {"a negative symbol count", [](StreamBuilder& b) { b.field(0xFFFFFFFFu, 32); }},
        {"a negative first length",
         [](StreamBuilder& b) { b.field(2, 32).field(0x80000000u, 32); }},
        {"symbols out of order",
         [](StreamBuilder& b) {
             // The codes are the valid pair 0 and 1; the fault is 9 before 3, as symbols must
             // ascend within a run.
             b.field(2, 32).field(1, 32).field(0, 1).field(0, 1).field(1, 1);
             b.field(9, 8).field(3, 8);
         }},
        {"the same symbol in two runs",
         [](StreamBuilder& b) {
             // Codes 00, 01 and 1 fill the tree exactly, so the repeated symbol 1 is the sole
             // reason to refuse.
             b.field(3, 32).field(2, 32).field(1, 2).field(0, 1).field(1, 1);  // codes 00, 01
             b.field(1, 8).field(2, 8);
             b.field(1, 1).field(0, 1).field(1, 1).field(0, 1);  // L 1, K 0, code 1
             b.field(1, 8);
         }},
        {"three codes of length 2",
         [](StreamBuilder& b) {
             // Three codes of length 2 fill three quarters of the tree and leave 11 leading
             // nowhere.
             b.field(3, 32).field(2, 32).field(0, 2).field(0, 2).field(2, 2);
             b.field(1, 8).field(2, 8).field(3, 8);
         }},
        {"a count of 3 and four codes",
         [](StreamBuilder& b) {
             // The four codes would form a full tree, but the run overshoots the announced count.
             b.field(3, 32).field(2, 32).field(0, 2).field(0, 2).field(3, 2);
             b.field(1, 8).field(2, 8).field(3, 8).field(4, 8);
         }},
        {"two codes of length 1 and one of length 0",
         [](StreamBuilder& b) {
             // Codes 0 and 1 already use up the whole tree, so no place is left for a third
             // symbol.
             b.field(3, 32).field(1, 32).field(0, 1).field(0, 1).field(1, 1);
             b.field(1, 8).field(2, 8);
             b.field(0, 1).field(0, 1);  // L 0, K 0: no F, no count
             b.field(3, 8);
         }},
        {"more symbols after a run of length 0",
         [](StreamBuilder& b) { b.field(2, 32).field(0, 32).field(0, 1).field(1, 8); }},
        {"a field wider than 32 bits",
         [](StreamBuilder& b) { b.field(2, 32).field(40, 32).field(7, 6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreamBuilder b;
        c.write(b);
        Source in(b, 8);
        CodeTree tree(8);
        EXPECT_EQ(tree.readTable(in.source), 0);
        // The failure is kept in the tree, so decoding after it gives -1 instead of symbols from a
        // partly built table.
        EXPECT_EQ(tree.failed, 1);
        EXPECT_EQ(tree.decodeSymbol(in.source), -1);
        EXPECT_FALSE(tree.lookupReady());
    }
}

// The fast decoder's lookup must lead where the tree walk leads, for every bit pattern.
TEST_F(CodeTreeTest, TheLookupFollowsTheTree) {
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        const int n = round % 2 == 0 ? 8 : 6;
        std::vector<std::uint64_t> frequencies(std::size_t{1} << n, 0);
        // Counts draws, not distinct symbols, since a draw may repeat. At least one is made, so
        // the table is never empty, and a single draw gives the one-symbol tree.
        const int used = 1 + static_cast<int>(random() % frequencies.size());
        for (int i = 0; i < used; ++i)
            frequencies[random() % frequencies.size()] +=
                1 + (random() % 4 == 0 ? random() % 100000 : random() % 10);
        const pack::PrefixCode code = pack::MakePrefixCode(frequencies, n);
        std::vector<std::uint8_t> bytes;
        pack::ByteVectorSink sink(bytes);
        pack::WriteTable(sink, code);
        sink.flushByte();
        MemoryBitSource source(bytes.data(), bytes.data() + bytes.size());
        CodeTree tree(n);
        ASSERT_EQ(tree.readTable(source), 1);
        ASSERT_TRUE(tree.lookupReady());
        // Bit 0 of the index is the first bit read from the stream. The walk goes down one node
        // per bit and stops at a leaf, where child0 is -1, or when the lookup's bits are spent. A
        // leaf at depth 2 is therefore shared by all indexes with the same two low bits.
        for (std::uint32_t index = 0; index < (1u << CodeTree::kLookupBits); ++index) {
            std::int32_t node = tree.root;
            std::int32_t depth = 0;
            while (tree.nodes.at(node).child0 != -1 && depth < CodeTree::kLookupBits) {
                node =
                    (index >> depth) & 1 ? tree.nodes.at(node).child1 : tree.nodes.at(node).child0;
                ++depth;
            }
            const std::uint32_t entry = tree.lookup.at(static_cast<std::int32_t>(index));
            ASSERT_EQ(CodeTree::lookupIndex(entry), static_cast<std::uint32_t>(node));
            ASSERT_EQ(CodeTree::lookupLength(entry), depth);
            // The flag marks an entry that ends on an inner node: the codeword is longer than the
            // lookup and decoding must go on from that node.
            ASSERT_EQ((entry & CodeTree::kLookupInner) != 0, tree.nodes.at(node).child0 != -1);
        }
        // A symbol's leaf is stored at the index equal to the symbol. A lone symbol sits at depth
        // 0, whatever length the writer gave it.
        for (int s : code.symbols)
            ASSERT_EQ(tree.nodes.at(s).depth, code.symbols.size() == 1 ? 0 : code.bits(s));
    }
}

TEST_F(CodeTreeTest, MoreThanSixteenBitsIsAnInternalError) {
    // The constructor itself reports the error, before a table is read.
    expectInternalError(540, [] { CodeTree tree(17); });
}

}  // namespace
}  // namespace vl::testing
