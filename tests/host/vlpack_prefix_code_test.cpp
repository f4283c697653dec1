/*
 * Checks the package writer's length-limited prefix codes against controls that share no code with
 * them. Cost() and KraftSum() judge a set of lengths, the first by the bits it spends and the
 * second by whether a prefix code can have those lengths. Where the limit does not bind, a plain
 * Huffman merge gives the best cost, and for small alphabets a search through the possible lengths
 * does. Finished codes are written out as table and codewords and read back through CodeTree. The
 * random generators have fixed seeds, so a failing round comes back on the next run.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "package/bit_source.h"
#include "package/code_tree.h"
#include "support/fake_test.h"
#include "tools/vlpack/byte_sink.h"
#include "tools/vlpack/prefix_code.h"

namespace vl::testing {
namespace {

using PrefixCodeTest = FakeTest;

// The total bits spent on the symbols: frequencies {1, 1, 2} with lengths {2, 2, 1} cost 2 + 2 + 2
// = 6. Both lists need the same order and size.
std::uint64_t Cost(const std::vector<std::uint64_t>& frequencies, const std::vector<int>& lengths) {
    std::uint64_t cost = 0;
    for (std::size_t s = 0; s < frequencies.size(); ++s)
        cost += frequencies[s] * static_cast<std::uint64_t>(lengths[s]);
    return cost;
}

// Kraft's sum of the used symbols, in units of 2^-30.
std::uint64_t KraftSum(const std::vector<int>& lengths) {
    // Lengths {1, 2, 2} give 2^29 + 2^28 + 2^28 = 2^30, a full code. More than 2^30 means that no
    // prefix code has these lengths, and less that codewords are left over. Lengths must not
    // exceed 30, or the shift would be negative.
    std::uint64_t sum = 0;
    for (int l : lengths)
        if (l > 0) sum += std::uint64_t{1} << (30 - l);
    return sum;
}

// The control: the cost and the depth of an unlimited Huffman code, by merging the two
// lightest weights.
std::uint64_t HuffmanCost(const std::vector<std::uint64_t>& frequencies, int& depth) {
    using Node = std::pair<std::uint64_t, int>;  // weight, height
    // std::greater puts the lightest node on top. Between equal weights the lower height comes
    // first, which keeps the tree shallow.
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    for (std::uint64_t f : frequencies)
        if (f > 0) queue.push({f, 0});
    std::uint64_t cost = 0;
    while (queue.size() > 1) {
        const Node a = queue.top();
        queue.pop();
        const Node b = queue.top();
        queue.pop();
        // A merge puts one more bit on each symbol below it, so the merged weights add up to the
        // whole cost: {1, 1, 2} merges to 2 and then 4, together 6.
        cost += a.first + b.first;
        queue.push({a.first + b.first, std::max(a.second, b.second) + 1});
    }
    // At least one frequency must be above zero, since top() on an empty queue is undefined.
    depth = queue.top().second;
    return cost;
}

TEST_F(PrefixCodeTest, LengthsAreOptimalWhenTheLimitDoesNotBind) {
    std::mt19937 random(21);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint64_t> frequencies(64 + random() % 193, 0);
        for (std::uint64_t& f : frequencies)
            f = random() % 3 == 0 ? 0 : 1 + random() % 1000;
        // Two symbols are always in use, so there is at least one merge and the full Kraft sum
        // below can be asked for. A lone symbol gets length 0.
        frequencies[0] = 1;
        frequencies[1] = 1;
        const std::vector<int> lengths = pack::LimitedCodeLengths(frequencies, 15);
        EXPECT_EQ(KraftSum(lengths), std::uint64_t{1} << 30);
        int depth = 0;
        const std::uint64_t unlimited = HuffmanCost(frequencies, depth);
        // A tree no deeper than 15 is allowed under the limit, so the costs must agree. For a
        // deeper one the limited code can at best equal it.
        if (depth <= 15) {
            EXPECT_EQ(Cost(frequencies, lengths), unlimited);
        } else {
            EXPECT_GE(Cost(frequencies, lengths), unlimited);
        }
    }
}

TEST_F(PrefixCodeTest, LengthsStayWithinTheLimitAndAreOptimalThere) {
    // Fibonacci weights make an unlimited Huffman code 39 levels deep.
    std::vector<std::uint64_t> fibonacci(40);
    fibonacci[0] = fibonacci[1] = 1;
    for (std::size_t i = 2; i < fibonacci.size(); ++i)
        fibonacci[i] = fibonacci[i - 1] + fibonacci[i - 2];
    const std::vector<int> limited = pack::LimitedCodeLengths(fibonacci, 15);
    // The unlimited tree is far deeper than 15, so the limit has to be reached, and the code must
    // still be full.
    EXPECT_EQ(*std::max_element(limited.begin(), limited.end()), 15);
    EXPECT_EQ(KraftSum(limited), std::uint64_t{1} << 30);

    // Against every admissible set of lengths, for small alphabets and tight limits.
    std::mt19937 random(5);
    for (int round = 0; round < 60; ++round) {
        const int n = 3 + static_cast<int>(random() % 4);
        // Five or six symbols need a limit of 3, since two bits give four codewords at most.
        const int limit = n <= 4 ? 2 + static_cast<int>(random() % 2) : 3;
        std::vector<std::uint64_t> frequencies(static_cast<std::size_t>(n));
        for (std::uint64_t& f : frequencies)
            f = 1 + random() % (random() % 2 ? 5 : 500);
        std::uint64_t best = UINT64_MAX;
        std::vector<int> trial(static_cast<std::size_t>(n), 1);
        for (;;) {
            if (KraftSum(trial) <= (std::uint64_t{1} << 30))
                best = std::min(best, Cost(frequencies, trial));
            // Counts through the lengths like an odometer, with the first place fastest. For three
            // symbols and limit 2 it goes 1 1 1, 2 1 1, 1 2 1 and on to 2 2 2, where all places
            // roll over and the search ends.
            std::size_t i = 0;
            while (i < trial.size() && trial[i] == limit)
                trial[i++] = 1;
            if (i == trial.size()) break;
            ++trial[i];
        }
        const std::vector<int> lengths = pack::LimitedCodeLengths(frequencies, limit);
        EXPECT_LE(*std::max_element(lengths.begin(), lengths.end()), limit);
        EXPECT_EQ(Cost(frequencies, lengths), best);
    }
}

// Every code the writer makes has the shipped form and reads back to the same codewords.
TEST_F(PrefixCodeTest, CodesHaveTheShippedFormAndReadBack) {
    std::mt19937 random(8);
    for (int round = 0; round < 100; ++round) {
        const int n = round % 2 == 0 ? 8 : 6;
        std::vector<std::uint64_t> frequencies(std::size_t{1} << n, 0);
        const int used = 2 + static_cast<int>(random() % (frequencies.size() - 1));
        // A symbol can be drawn twice, so the count is an upper bound. The shifting range spreads
        // the weights over many powers of two, which gives codes of uneven lengths.
        for (int i = 0; i < used; ++i)
            frequencies[random() % frequencies.size()] = 1 + random() % (1u << (random() % 20));
        const pack::PrefixCode code = pack::MakePrefixCode(frequencies, n);

        // Runs from the longest length down; the longest starts at code 0, the last run ends
        // with the all-ones code of its length.
        int longest = 0, shortest = 99;
        for (int s : code.symbols) {
            longest = std::max(longest, code.bits(s));
            shortest = std::min(shortest, code.bits(s));
        }
        EXPECT_LE(longest, 15);
        for (int s : code.symbols) {
            if (code.bits(s) == longest) {
                EXPECT_EQ(code.code[static_cast<std::size_t>(s)], 0u);
                break;
            }
        }
        int lastShortest = -1;
        // The last match stays, because the all-ones code belongs to the end of the shortest run:
        // for length 3 it is 7, binary 111.
        for (int s : code.symbols)
            if (code.bits(s) == shortest) lastShortest = s;
        EXPECT_EQ(code.code[static_cast<std::size_t>(lastShortest)], (1u << shortest) - 1);

        std::vector<std::uint8_t> bytes;
        pack::ByteVectorSink sink(bytes);
        pack::WriteTable(sink, code);
        for (int s : code.symbols)
            sink.putBitsMsbFirst(code.code[static_cast<std::size_t>(s)], code.bits(s));
        // The last codeword may end inside a byte, which has to be put out before the vector is
        // read.
        sink.flushByte();
        MemoryBitSource source(bytes.data(), bytes.data() + bytes.size());
        CodeTree tree(n);
        ASSERT_EQ(tree.readTable(source), 1);
        // Compared before any symbol is decoded, while the counter stands for the table alone.
        EXPECT_EQ(source.bitCounter, pack::TableBits(code));
        for (int s : code.symbols)
            ASSERT_EQ(tree.decodeSymbol(source), s);
    }
}

TEST_F(PrefixCodeTest, OneSymbolOrNone) {
    std::vector<std::uint64_t> frequencies(64, 0);
    EXPECT_EQ(pack::TableBits(pack::MakePrefixCode(frequencies, 6)), 32);
    frequencies[17] = 9;
    const pack::PrefixCode single = pack::MakePrefixCode(frequencies, 6);
    EXPECT_EQ(pack::TableBits(single), 71);
    // A lone symbol needs no bits in the stream, as the table already names it.
    EXPECT_EQ(single.bits(17), 0);
}

}  // namespace
}  // namespace vl::testing
