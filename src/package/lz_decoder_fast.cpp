// The fast loop of the decoder: the same steps as the plain loop (lz_decoder.cpp) over a
// MemoryBitSource with 8-bit symbols, without a virtual call per bit. It only runs items whose
// every bit lies inside the range and which succeed; anything else is left to the plain loop.
#include <cstring>

#include "package/lz_decoder.h"

namespace vl {
namespace {

// Up to 64 bits of the range in hand, the next one in bit 0. Bits above count may hold the
// following bytes' bits already: a refill puts the same bits there again.
struct BitBuffer {
    std::uint64_t bits = 0;
    std::int32_t count = 0;
    const std::uint8_t* next;
    const std::uint8_t* begin;
    const std::uint8_t* end;

    // Afterwards at least 56 bits are in hand, or every bit that is left.
    void refill() {
        if (end - next >= 8) {
            std::uint64_t word = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            std::memcpy(&word, next, 8);
#else
            for (int i = 7; i >= 0; --i)
                word = word << 8 | next[i];
#endif
            bits |= word << count;
            next += (63 - count) >> 3;
            count |= 56;
        } else {
            while (count <= 56 && next < end) {
                bits |= static_cast<std::uint64_t>(*next++) << count;
                count += 8;
            }
        }
    }
    // Drops n bits that are in hand.
    void consume(std::int32_t n) {
        bits >>= n;
        count -= n;
    }
    std::int64_t position() const {
        return static_cast<std::int64_t>(next - begin) * 8 - count;
    }
};

// A table as the loop reads it, held in locals so that the calls of the sink and of the
// progress function do not make the compiler load it again for every symbol.
struct FastTable {
    explicit FastTable(const CodeTree& tree) : lookup(tree.lookup.data), nodes(tree.nodes.data) {}
    const std::uint32_t* lookup;
    const CodeTree::Node* nodes;
};

// A codeword through the table's lookup, then the tree for the bits beyond it. The caller has
// made sure that the codeword lies within the range.
inline std::int32_t DecodeFast(const FastTable& table, BitBuffer& in) {
    if (in.count < CodeTree::kLookupBits) in.refill();
    const std::uint32_t entry =
        table.lookup[in.bits & ((std::uint64_t{1} << CodeTree::kLookupBits) - 1)];
    in.consume(CodeTree::lookupLength(entry));
    auto node = static_cast<std::int32_t>(CodeTree::lookupIndex(entry));
    if ((entry & CodeTree::kLookupInner) == 0) return node;
    const CodeTree::Node* nodes = table.nodes;
    while (nodes[node].child0 != -1) {
        if (in.count == 0) in.refill();
        const bool one = (in.bits & 1) != 0;
        in.consume(1);
        node = one ? nodes[node].child1 : nodes[node].child0;
    }
    return node;
}

std::int32_t LongestCode(const CodeTree& table) {
    return table.lookupReady() ? table.longestCode : 0;
}

}  // namespace

int LzDecoder::runFast(MemoryBitSource& source, BitSink& sink, ProgressFn progress, Run& state) {
    const std::int32_t size = windowSize();
    const std::int32_t mask = size - 1;
    // The loop keeps the window as positions alone (filled, dropped and start follow from the
    // number of symbols produced); a decoder whose fields say otherwise stays with the plain loop.
    const bool consistent = filled >= 0 && filled <= size && dropped >= 0 &&
                            (dropped == 0 || filled == size) && start == (dropped & mask) &&
                            matchRemaining >= 0;
    const std::int64_t rangeBits = static_cast<std::int64_t>(source.end - source.begin) * 8;
    const std::int64_t startPosition = source.bitPosition();
    // Every bit the loop takes goes through nextBit in the plain loop; the loop must not take
    // the source to its bit limit.
    const bool belowLimit =
        source.bitCounter >= 0 &&
        source.bitCounter + (rangeBits - startPosition) < BitSource::kBitLimit - 1;
    if (symbolBits != 8 || window.count != size || literalPending != 0 || !consistent ||
        !belowLimit || startPosition < 0 || startPosition > rangeBits)
        return kHandOver;

    // The most bits one item can take: an item closer than that to the end of the range is
    // left to the plain loop, which notices the end exactly where the steps say.
    const std::int32_t literalItem = 1 + LongestCode(literals);
    const std::int32_t matchItem =
        1 + LongestCode(distances) + distanceLowBits + LongestCode(lengths);
    const std::int64_t longestItem = literalItem > matchItem ? literalItem : matchItem;
    const bool literalsReady = literals.lookupReady();
    const bool matchesReady = distances.lookupReady() && lengths.lookupReady();

    BitBuffer in;
    in.begin = source.begin;
    in.end = source.end;
    in.next = source.begin + startPosition / 8;
    if (startPosition % 8 != 0) {
        in.refill();
        in.consume(static_cast<std::int32_t>(startPosition % 8));
    }

    const FastTable literalTable(literals);
    const FastTable distanceTable(distances);
    const FastTable lengthTable(lengths);
    PackedBitSink* const packed = dynamic_cast<PackedBitSink*>(&sink);
    std::int32_t* const ring = window.data;
    const std::uint64_t lowMask = (std::uint64_t{1} << distanceLowBits) - 1;
    const std::int32_t total = state.total;
    std::int32_t produced = state.produced;
    std::int32_t index = state.index;
    std::int32_t position = dropped + filled;  // of the next symbol
    std::int32_t copyFrom = matchPosition;
    std::int32_t copyLeft = matchRemaining;

    // The loop's state lives in locals (a sink's or a progress function's call could otherwise
    // change it, as far as the compiler knows); every way out sets the result and the bit at
    // which the source is left.
    int result = kHandOver;
    std::int64_t leaveAt = 0;
    for (;;) {
        std::int32_t symbol;
        if (copyLeft > 0) {
            symbol = ring[copyFrom & mask];
            ++copyFrom;
            --copyLeft;
        } else {
            const std::int64_t itemStart = in.position();
            leaveAt = itemStart;
            if (rangeBits - itemStart < longestItem) break;
            in.refill();
            if ((in.bits & 1) == 0) {
                if (!literalsReady) break;
                in.consume(1);
                symbol = DecodeFast(literalTable, in);
            } else {
                if (!matchesReady) break;
                in.consume(1);
                const std::int32_t high = DecodeFast(distanceTable, in);
                if (in.count < distanceLowBits) in.refill();
                const auto low = static_cast<std::int32_t>(in.bits & lowMask);
                in.consume(distanceLowBits);
                const std::int32_t length = DecodeFast(lengthTable, in);
                const std::int32_t distance = (high << distanceLowBits) + low + 1;
                // Reaching before the first symbol fails the stream: the plain loop reads the
                // item again and fails it.
                if (distance > position) break;
                copyFrom = position - distance;
                copyLeft = length;  // the first of its length + 1 symbols is copied now
                symbol = ring[copyFrom & mask];
                ++copyFrom;
            }
        }
        ring[position & mask] = symbol;
        ++position;

        const std::int32_t left = total - produced;
        if (left >= 8) {
            if (packed != nullptr) {
                packed->putByte(static_cast<std::uint32_t>(symbol));
            } else {
                sink.putBitsLsbFirst(static_cast<std::uint32_t>(symbol), 8);
            }
            produced += 8;
        } else {
            if ((symbol >> left) != 0) {
                result = 0;
                leaveAt = in.position();
                break;
            }
            sink.putBitsLsbFirst(static_cast<std::uint32_t>(symbol), left);
            produced += left;
        }
        if (progress != nullptr) {
            if ((index & 256) != 0 && progress(static_cast<double>(produced) / total) == 0) {
                result = 0;
                leaveAt = in.position();
                break;
            }
            ++index;
        }
        if (produced >= total) {
            result = 1;
            leaveAt = in.position();
            break;
        }
    }

    // The source stands on the bit where the loop left off, the decoder's fields on its state.
    source.seekBit(leaveAt);
    source.bitCounter += static_cast<std::int32_t>(leaveAt - startPosition);
    filled = position < size ? position : size;
    dropped = position - filled;
    start = dropped & mask;
    matchPosition = copyFrom;
    matchRemaining = copyLeft;
    state.produced = produced;
    state.index = index;
    return result;
}

}  // namespace vl
