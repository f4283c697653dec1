// A prefix code read from its transmitted table, as a tree decoded one bit at a time.
#pragma once

#include <cstdint>

#include "package/bit_source.h"
#include "runtime/grow_array.h"

namespace vl {

// The transmitted table: a 32-bit symbol count, then runs of symbols that share a code length.
// Each run sends its length L, the leading zeros K of its codes, its first code F and its size
// M (both in L - K bits), then its M symbols in ascending order; the j-th gets code F + j. The
// tree is assembled bottom-up by pairing the nodes whose codes differ in their last bit only, so
// a table is accepted exactly when its codes form a complete prefix code.
class CodeTree {
  public:
    struct Node {
        std::int32_t child0;        // node index for bit 0, or -1 in a leaf
        std::int32_t child1;        // node index for bit 1, or -1 in a leaf
        std::int32_t depth;         // code length in a leaf (-1: no code), else distance from root
        std::int32_t leadingZeros;  // top bits of the code known to be 0
        std::int32_t code;          // the code value, written in depth bits
        std::int32_t merged;        // 1 once the node has a parent
    };

    // For symbols of n bits (at most 16): 2^n leaves, then room for 2^n - 1 inner nodes.
    explicit CodeTree(std::int32_t n);
    CodeTree(const CodeTree&) = delete;
    CodeTree& operator=(const CodeTree&) = delete;

    // Reads, checks and builds the table; 0 when it is malformed (failed is then 1), with the
    // source left wherever the reading stopped.
    int readTable(BitSource& source);
    // Walks the tree from the root, one nextBit per step; -1 for a failed or empty table and
    // when the input runs out inside a codeword.
    int decodeSymbol(BitSource& source);

    // The number of binary digits of v, with bitWidth(0) = 1.
    static std::int32_t bitWidth(std::uint64_t v);

    GrowArray<Node> nodes;
    std::int32_t leafCount;
    std::int32_t symbolBits;
    std::int32_t root = -1;
    std::int32_t symbolCount = 0;
    int failed = 0;

    // The fast decoder's view of the same tree, made after each successful read: entry i of the
    // lookup tells what the next kLookupBits stream bits, first bit in bit 0 of i, lead to.
    // Either a leaf (kLookupLeaf clear): the symbol in the low bits and the bits its code takes;
    // or an inner node reached after kLookupBits bits, from which the walk goes on bit by bit.
    static constexpr std::int32_t kLookupBits = 10;
    static constexpr std::uint32_t kLookupInner = 0x80000000u;
    static constexpr std::uint32_t kLookupIndexMask = 0xFFFFFu;
    static constexpr int kLookupLengthShift = 24;
    static std::uint32_t lookupIndex(std::uint32_t entry) { return entry & kLookupIndexMask; }
    static std::int32_t lookupLength(std::uint32_t entry) {
        return static_cast<std::int32_t>((entry >> kLookupLengthShift) & 0x1F);
    }
    // A table from which the fast decoder can take symbols: read without fault and not empty.
    bool lookupReady() const { return lookupMade != 0; }

    GrowArray<std::uint32_t> lookup;
    std::int32_t longestCode = 0;  // bits of the longest codeword (0 for a single symbol)
    int lookupMade = 0;

  private:
    int fail();
    int build(std::int32_t longestLength);
    void makeLookup();
    void fillLookup(std::int32_t node, std::int32_t depth, std::uint32_t bits);
};

static_assert(CodeTree::kLookupBits < 32, "a lookup entry keeps its code length in five bits");
static_assert(CodeTree::kLookupIndexMask >= 2 * (1u << 16) - 2,
              "a lookup entry can name every node of a 16-bit table");

}  // namespace vl
