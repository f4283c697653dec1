#include "package/code_tree.h"

#include "runtime/internal_error.h"

namespace vl {

CodeTree::CodeTree(std::int32_t n) : leafCount(0), symbolBits(n) {
    if (n < 0 || n > 16) InternalError(kSourceFile, 540);
    leafCount = std::int32_t{1} << n;
    nodes.resize(2 * leafCount - 1);
    lookup.resize(std::int32_t{1} << kLookupBits);
}

std::int32_t CodeTree::bitWidth(std::uint64_t v) {
    std::int32_t width = 1;
    v >>= 1;
    while (v > 0) {
        ++width;
        v >>= 1;
    }
    return width;
}

int CodeTree::fail() {
    failed = 1;
    return 0;
}

int CodeTree::readTable(BitSource& source) {
    failed = 0;
    root = -1;
    symbolCount = 0;
    lookupMade = 0;
    longestCode = 0;
    for (std::int32_t i = 0; i < nodes.count; ++i)
        nodes.at(i) = Node{-1, -1, -1, 0, 0, 0};

    std::uint32_t field = 0;
    source.readBits(field, 32);
    symbolCount = static_cast<std::int32_t>(field);
    if (symbolCount < 0) return fail();
    if (symbolCount == 0) return 1;

    // Every field is read LSB first; a width of 0 or less reads nothing and gives 0. The widths
    // are formed in 64 bits because a forged length or leading-zero count may be near 2^31.
    auto readField = [&source](std::int64_t width) -> std::uint32_t {
        std::uint32_t value = 0;
        if (width > 0) source.readBits(value, static_cast<std::int32_t>(width));
        return value;
    };

    std::int32_t coded = 0;
    std::int32_t onlySymbol = -1;
    std::int64_t lengthWidth = 32;
    bool firstRun = true;
    std::int32_t longestLength = 0;
    while (coded < symbolCount) {
        std::int32_t length = 0;
        if (firstRun) {
            length = static_cast<std::int32_t>(readField(32));
            if (length < 0) return fail();
            firstRun = false;
        } else {
            // The width is bitWidth of a length below 2^31, so the field stays below 2^31.
            length = static_cast<std::int32_t>(readField(lengthWidth));
        }
        if (length > longestLength) longestLength = length;
        const auto leadingZeros =
            static_cast<std::int32_t>(readField(bitWidth(static_cast<std::uint64_t>(length))));
        const std::int64_t width = std::int64_t{length} - leadingZeros;
        if (width > 32) return fail();
        const std::uint32_t firstCode = readField(width);
        const auto runSize = static_cast<std::int32_t>(readField(width) + 1u);

        if (std::int64_t{coded} + runSize < symbolCount) {
            // After a run of length 0 the next length field would have no width.
            if (length == 0) return fail();
            lengthWidth = bitWidth(static_cast<std::uint64_t>(length) - 1);
        }

        std::int32_t previous = -1;
        for (std::int32_t j = 0; j < runSize; ++j) {
            const auto symbol = static_cast<std::int32_t>(readField(symbolBits));
            if (symbol < previous || nodes.at(symbol).depth != -1) return fail();
            if (coded == symbolCount) return fail();
            Node& leaf = nodes.at(symbol);
            leaf.depth = length;
            leaf.code = static_cast<std::int32_t>(firstCode + static_cast<std::uint32_t>(j));
            leaf.leadingZeros = leadingZeros;
            previous = symbol;
            onlySymbol = symbol;
            ++coded;
        }
    }

    if (symbolCount == 1) {
        // A single symbol needs no tree and no bits, whatever length it was sent with.
        root = onlySymbol;
    } else if (!build(longestLength)) {
        return 0;
    }
    makeLookup();
    return 1;
}

// Pairs siblings level by level, from the longest length up: each pass visits the nodes in
// index order, the inner nodes it creates included, and pairs every unmerged node of the level
// with the first later node of the same level whose code differs in bit 0 alone.
int CodeTree::build(std::int32_t longestLength) {
    std::int32_t nextFree = leafCount;
    std::int32_t level = longestLength;
    for (;;) {
        std::int32_t nextLevel = -1;
        for (std::int32_t i = 0; i < nextFree; ++i) {
            const Node& node = nodes.at(i);
            if (node.depth == -1 || node.merged) continue;
            if (node.depth < level) {
                if (node.depth > nextLevel) nextLevel = node.depth;
                continue;
            }
            std::int32_t sibling = i + 1;
            while (sibling < nextFree) {
                const Node& other = nodes.at(sibling);
                if (!other.merged && other.depth == level && other.code == (node.code ^ 1)) break;
                ++sibling;
            }
            if (sibling == nextFree) return fail();
            Node& a = nodes.at(i);
            Node& b = nodes.at(sibling);
            const std::int32_t leadingZeros =
                a.leadingZeros < b.leadingZeros ? a.leadingZeros : b.leadingZeros;
            if (leadingZeros > level - 1) return fail();
            const bool aEven = (a.code & 1) == 0;
            // Codes are 32-bit signed values; the shift keeps the sign, as the codes' own
            // arithmetic does.
            nodes.at(nextFree) = Node{aEven ? i : sibling, aEven ? sibling : i, level - 1,
                                      leadingZeros,        a.code >> 1,         0};
            a.merged = 1;
            b.merged = 1;
            ++nextFree;
        }
        if (nextLevel < 1) break;
        level = nextLevel;
    }
    if (nextFree != leafCount + symbolCount - 1) return fail();
    root = nextFree - 1;
    return 1;
}

int CodeTree::decodeSymbol(BitSource& source) {
    if (failed || symbolCount == 0 || root < 0) return -1;
    std::int32_t node = root;
    while (nodes.at(node).child0 != -1) {
        const int bit = source.nextBit();
        if (bit < 0) return -1;
        node = bit ? nodes.at(node).child1 : nodes.at(node).child0;
    }
    return node;
}

// The lookup is derived from the finished tree, so both decoders follow the same codewords.
// Every node of an accepted tree has two children and a node's depth is its distance from the
// root, so a leaf's depth is its codeword's length.
void CodeTree::makeLookup() {
    if (lookup.count != (std::int32_t{1} << kLookupBits)) return;
    longestCode = 0;
    if (symbolCount > 1) {
        for (std::int32_t s = 0; s < leafCount; ++s)
            if (nodes.at(s).depth > longestCode) longestCode = nodes.at(s).depth;
    }
    fillLookup(root, 0, 0);
    lookupMade = 1;
}

void CodeTree::fillLookup(std::int32_t node, std::int32_t depth, std::uint32_t bits) {
    const Node& n = nodes.at(node);
    if (n.child0 == -1 || depth == kLookupBits) {
        const std::uint32_t entry = static_cast<std::uint32_t>(node) |
                                    static_cast<std::uint32_t>(depth) << kLookupLengthShift |
                                    (n.child0 == -1 ? 0 : kLookupInner);
        // The bits after the codeword may be anything: the entry fills every index that starts
        // with this codeword's bits.
        for (std::uint32_t rest = 0; rest < (1u << (kLookupBits - depth)); ++rest)
            lookup.data[bits | rest << depth] = entry;
        return;
    }
    fillLookup(n.child0, depth + 1, bits);
    fillLookup(n.child1, depth + 1, bits | 1u << depth);
}

}  // namespace vl
