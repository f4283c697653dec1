// The fast loop of the decoder: the same steps as the plain loop (lz_decoder.cpp) over a
// MemoryBitSource with 8-bit symbols, without a virtual call per bit. It only runs items whose
// every bit lies inside the range and which succeed; anything else is left to the plain loop.
//
// Items are decoded into the output buffer, where out[i] is the symbol at absolute position
// base + i and the 2^w symbols before the newest one are always held. Three marks follow the
// symbols through it: pos, the next to be decoded; put, the next to be put (recorded in the
// window and counted against T, with the progress call after it where one is due); delivered,
// the next to be handed to the sink. A symbol after which a progress call is due, or the last,
// partial one, is careful: the symbols before it are delivered first, then it alone, then the
// call. The others are quiet and reach the sink as one run before the next careful symbol.
// Items are decoded while their symbols are quiet, and one item more when the next symbol is
// careful; so only the last item decoded can have symbols that are not put yet: the rest of a
// match, which becomes the decoder's match in progress when the loop stops there. With a
// progress function and a packing sink, a whole zone of items is decoded ahead instead, quiet
// and careful symbols alike; a stop inside it starts the zone again from its first item and
// decodes up to the item of the last symbol put, which leaves the same state.
//
// While the sink's put area is open, the sink holds the byte out[delivered - 1], and handing on
// the next bytes is a copy of out[delivered - 1 ...] into the area.
#include <cstring>

#include "package/item_lookup.h"
#include "package/lz_decoder.h"
#include "package/word_bit_buffer.h"

// The item decode is written once and must not cost a call in any of the loops that use it.
// The loop that makes the progress calls is kept apart from it.
#if defined(__GNUC__)
#define VL_ALWAYS_INLINE __attribute__((always_inline))
#define VL_NEVER_INLINE __attribute__((noinline))
#else
#define VL_ALWAYS_INLINE
#define VL_NEVER_INLINE
#endif

namespace vl {
namespace {

// A table as the loop reads it, held in locals so that the calls of the sink and of the
// progress function do not make the compiler load it again for every symbol.
struct FastTable {
    explicit FastTable(const CodeTree& tree) : lookup(tree.lookup.data), nodes(tree.nodes.data) {}
    const std::uint32_t* lookup;
    const CodeTree::Node* nodes;
};

// A codeword through the table's lookup, then the tree for the bits beyond it. The caller has
// made sure that the codeword lies within the range.
VL_ALWAYS_INLINE inline std::int32_t DecodeFast(const FastTable& table, WordBitBuffer& in) {
    in.ensure(CodeTree::kLookupBits);
    const std::uint32_t entry = table.lookup[in.bits & ((1u << CodeTree::kLookupBits) - 1)];
    in.consume(CodeTree::lookupLength(entry));
    auto node = static_cast<std::int32_t>(CodeTree::lookupIndex(entry));
    if ((entry & CodeTree::kLookupInner) == 0) return node;
    const CodeTree::Node* nodes = table.nodes;
    while (nodes[node].child0 != -1) {
        in.ensure(1);
        const bool one = (in.bits & 1) != 0;
        in.consume(1);
        node = one ? nodes[node].child1 : nodes[node].child0;
    }
    return node;
}

// Copies a match of length symbols from distance back, with the result of copying one symbol at
// a time. At a distance of 8 or more it moves 8 bytes a step and may write up to 7 bytes past
// the match, which the output buffer's slack takes.
inline void CopyMatch(std::uint8_t* to, std::int32_t distance, std::int32_t length) {
    const std::uint8_t* from = to - distance;
    if (distance >= 8) {
        const std::uint8_t* const end = to + length;
        do {
            std::memcpy(to, from, 8);
            to += 8;
            from += 8;
        } while (to < end);
    } else if (distance == 1) {
        std::memset(to, *from, static_cast<std::size_t>(length));
    } else {
        for (std::int32_t i = 0; i < length; ++i)
            to[i] = from[i];
    }
}

std::int32_t LongestCode(const CodeTree& table) {
    return table.lookupReady() ? table.longestCode : 0;
}

constexpr int kGoOn = 2;

// Where PutWithCalls ended: after the symbol at symbol - 1, with bits put in all.
struct CallRun {
    const std::uint8_t* symbol;
    std::int32_t bits;
    bool stopped;  // by the progress call after the last symbol
};

// Hands on the symbols from symbol to stop through a put area, each with a progress call after
// it: the area's bytes start at to, where the byte before symbol goes first (the sink's held
// byte), and the sink's count is at counter. Apart from the loop that decodes, so that neither
// takes the other's registers.
VL_NEVER_INLINE CallRun PutWithCalls(const std::uint8_t* symbol, const std::uint8_t* const stop,
                                     std::uint8_t* to, std::int32_t* const counter,
                                     std::int32_t bits, const ProgressFn call,
                                     const double totalBits) {
    // The bytes go into the room at once; each is handed on by its count.
    std::memcpy(to, symbol - 1, static_cast<std::size_t>(stop - symbol));
    std::int32_t count = *counter;
    do {
        ++symbol;
        *counter = ++count;
        bits += 8;
        if (call(bits / totalBits) == 0) return {symbol, bits, true};
    } while (symbol < stop);
    return {symbol, bits, false};
}

}  // namespace

int LzDecoder::runFast(MemoryBitSource& source, BitSink& sink, ProgressFn progress, Run& state) {
    const std::int32_t size = windowSize();
    const std::int32_t mask = size - 1;
    // The loop starts from an empty window and no match in progress, as every decode does.
    const bool fresh = filled == 0 && dropped == 0 && start == 0 && matchRemaining == 0 &&
                       literalPending == 0 && state.produced == 0 && state.index == 0;
    const std::int64_t rangeBits = static_cast<std::int64_t>(source.end - source.begin) * 8;
    const std::int64_t startPosition = source.bitPosition();
    // Every bit the loop takes goes through nextBit in the plain loop; the loop must not take
    // the source to its bit limit.
    const bool belowLimit =
        source.bitCounter >= 0 &&
        source.bitCounter + (rangeBits - startPosition) < BitSource::kBitLimit - 1;
    const bool allocated = window.count == size &&
                           output.count == size + kOutputRun + kOutputSlack &&
                           itemLookup.count == ItemLookup::kEntries;
    if (symbolBits != 8 || !allocated || !fresh || !belowLimit || !literals.lookupReady() ||
        startPosition < 0 || startPosition > rangeBits)
        return kHandOver;

    // The most bits one item can take. An item starts only while the buffer's word loads stay
    // inside the range for all of them; an item closer to the end is left to the plain loop,
    // which notices the end exactly where the steps say.
    const std::int32_t literalItem = 1 + LongestCode(literals);
    const std::int32_t matchItem =
        1 + LongestCode(distances) + distanceLowBits + LongestCode(lengths);
    const std::int64_t longestItem = literalItem > matchItem ? literalItem : matchItem;
    const std::int64_t margin =
        (longestItem + WordBitBuffer::kWordBits - 1) / 8 + 1 + sizeof(WordBitBuffer::Word);
    if (source.end - source.begin < margin + startPosition / 8) return kHandOver;
    const std::uint8_t* const lastItemStart = source.end - margin;
    const bool matchesReady = distances.lookupReady() && lengths.lookupReady();

    ItemLookup::make(literals, matchesReady ? &distances : nullptr, itemLookup.data);
    const std::uint32_t* const items = itemLookup.data;
    const FastTable literalTable(literals);
    const FastTable distanceTable(distances);
    const FastTable lengthTable(lengths);
    PackedBitSink* const packed = dynamic_cast<PackedBitSink*>(&sink);
    const std::uint32_t lowMask = (1u << distanceLowBits) - 1;

    WordBitBuffer in;
    in.next = source.begin + startPosition / 8;
    in.refill();
    in.consume(static_cast<std::int32_t>(startPosition % 8));

    std::uint8_t* const out = output.data;
    const std::int32_t decodeEnd = size + kOutputRun;  // items start below it
    const std::int32_t total = state.total;
    const std::int32_t wholeSymbols = total / 8;  // those put as 8 bits
    std::int32_t produced = 0;
    std::int32_t index = 0;
    std::int32_t base = 0;
    std::int32_t pos = 0;
    std::int32_t put = 0;
    std::int32_t delivered = 0;
    std::int32_t lastDistance = 0;
    std::int32_t matchPositionAfter = matchPosition;  // as the last match left it, when put whole

    // The sink's put area while it is open: the next byte handed on goes to areaNext; the
    // sink's held byte is out[delivered - 1] meanwhile.
    const bool areaOffered = packed != nullptr && packed->offersArea;
    std::uint8_t* areaBegin = nullptr;
    std::uint8_t* areaNext = nullptr;
    std::uint8_t* areaEnd = nullptr;
    std::int32_t* areaCount = nullptr;
    // With every symbol put delivered, the last of them held by the sink.
    auto openArea = [&]() {
        if (!areaOffered || delivered == 0 || packed->bitsHeld != 8) return;
        const PackedBitSink::PutArea area = packed->openArea();
        if (area.room <= 0) return;
        areaBegin = areaNext = area.next;
        areaEnd = area.next + area.room;
        areaCount = area.count;
    };
    auto closeArea = [&]() {
        if (areaBegin == nullptr) return;
        packed->byteBuilt = out[delivered - 1];
        packed->closeArea(static_cast<std::int32_t>(areaNext - areaBegin));
        areaBegin = areaNext = areaEnd = nullptr;
    };

    // How many symbols from put on are quiet.
    auto quietSymbols = [&]() -> std::int32_t {
        std::int32_t quiet = wholeSymbols - (base + put);
        if (progress != nullptr) {
            const std::int32_t rest = (index & 256) != 0 ? 0 : 256 - (index & 255);
            if (rest < quiet) quiet = rest;
        }
        return quiet;
    };
    auto deliver = [&]() {
        if (put == delivered) return;
        if (areaBegin != nullptr) {
            std::int32_t n = put - delivered;
            if (n > areaEnd - areaNext) n = static_cast<std::int32_t>(areaEnd - areaNext);
            std::memcpy(areaNext, out + delivered - 1, static_cast<std::size_t>(n));
            areaNext += n;
            *areaCount += n;
            delivered += n;
            if (put == delivered) return;
            closeArea();  // the next byte does more than a store
        }
        if (packed != nullptr) {
            packed->putBytes(out + delivered, put - delivered);
        } else {
            for (std::int32_t i = delivered; i < put; ++i)
                sink.putBitsLsbFirst(out[i], 8);
        }
        delivered = put;
        openArea();
    };
    // Puts the careful symbol at put, after the quiet ones before it: kGoOn, or decode's result
    // when the loop ends here.
    auto putCareful = [&]() -> int {
        deliver();
        const std::uint32_t symbol = out[put];
        const std::int32_t left = total - produced;
        ++put;  // recorded even when it does not fit, as in the plain loop
        if (left >= 8 && areaNext != areaEnd) {
            *areaNext++ = out[delivered - 1];
            ++*areaCount;
            delivered = put;
            produced += 8;
        } else {
            closeArea();
            delivered = put;
            if (left >= 8) {
                if (packed != nullptr) {
                    packed->putByte(symbol);
                } else {
                    sink.putBitsLsbFirst(symbol, 8);
                }
                produced += 8;
                openArea();
            } else {
                if ((symbol >> left) != 0) return 0;
                sink.putBitsLsbFirst(symbol, left);
                produced += left;
            }
        }
        if (progress != nullptr) {
            if ((index & 256) != 0 && progress(static_cast<double>(produced) / total) == 0)
                return 0;
            ++index;
        }
        return produced >= total ? 1 : kGoOn;
    };
    // Puts the symbols decoded so far.
    auto settle = [&]() -> int {
        while (put < pos) {
            std::int32_t quiet = quietSymbols();
            if (quiet == 0) {
                const int result = putCareful();
                if (result != kGoOn) return result;
                continue;
            }
            if (quiet > pos - put) quiet = pos - put;
            put += quiet;
            produced += 8 * quiet;
            if (progress != nullptr) index += quiet;
            if (produced >= total) return 1;
        }
        return kGoOn;
    };
    // The rest of an item at o whose first look gave entry, other than one or two literals,
    // from the buffer b refilled at the item's first bit. false, with b standing on that bit
    // again, when the plain loop must take the item.
    auto decodeRest = [&](std::uint32_t entry, WordBitBuffer& b, std::uint8_t*& o)
                          VL_ALWAYS_INLINE -> bool {
        if (ItemLookup::kind(entry) == ItemLookup::kLongLiteral) {
            b.consume(1);
            *o++ = static_cast<std::uint8_t>(DecodeFast(literalTable, b));
            return true;
        }
        if (matchesReady) {
            const WordBitBuffer itemStart = b;
            std::int32_t high;
            if (ItemLookup::kind(entry) == ItemLookup::kMatchDistance) {
                b.consume(ItemLookup::totalLength(entry));
                high = ItemLookup::firstSymbol(entry);
            } else {
                b.consume(1);
                high = DecodeFast(distanceTable, b);
            }
            b.ensure(distanceLowBits);
            const auto low = static_cast<std::int32_t>(b.bits & lowMask);
            b.consume(distanceLowBits);
            const std::int32_t length = DecodeFast(lengthTable, b) + 1;
            const std::int32_t distance = (high << distanceLowBits) + low + 1;
            // Reaching before the first symbol fails the stream: the plain loop reads the item
            // again and fails it.
            const auto at = static_cast<std::int32_t>(o - out);
            if (distance <= base + at) {
                CopyMatch(o, distance, length);
                o += length;
                lastDistance = distance;
                matchPositionAfter = base + at + length - distance;
                return true;
            }
            b = itemStart;
        }
        return false;
    };
    // Decodes items from pos until it reaches end; two literals in one look only when both end
    // before end. false, with the buffer standing on the item's first bit, when the plain loop
    // must take an item. The buffer and the next symbol's place are held in locals meanwhile,
    // which nothing else can reach, so that i686 code keeps them in registers.
    auto decodeItems = [&](std::int32_t end) VL_ALWAYS_INLINE -> bool {
        WordBitBuffer b = in;
        std::uint8_t* o = out + pos;
        std::uint8_t* const stop = out + end;
        const std::uint32_t* const look = items;
        bool done = true;
        while (o < stop) {
            if (b.next > lastItemStart) {
                done = false;
                break;
            }
            b.refill();
            const std::uint32_t entry = look[b.bits & (ItemLookup::kEntries - 1)];
            const ItemLookup::Kind kind = ItemLookup::kind(entry);
            // One literal or two: both stored, whichever it is, so that the two need no branch
            // of their own; a single literal's second store lands before stop, where the next
            // item overwrites it.
            if (kind - ItemLookup::kOneLiteral < 2u) {
                if (o + 2 <= stop) {
                    b.consume(ItemLookup::totalLength(entry));
                    o[0] = ItemLookup::firstSymbol(entry);
                    o[1] = ItemLookup::secondSymbol(entry);
                    o += static_cast<std::int32_t>(kind);
                } else {
                    b.consume(ItemLookup::firstLength(entry));
                    *o++ = ItemLookup::firstSymbol(entry);
                }
            } else if (!decodeRest(entry, b, o)) {
                done = false;
                break;
            }
        }
        in = b;
        pos = static_cast<std::int32_t>(o - out);
        return done;
    };

    // With a progress function and a sink that packs bytes, a zone of items is decoded ahead of
    // putting its symbols, up to the end of the buffer or the last whole symbol, whether a call
    // is due after them or not. The symbols are put afterwards: a run at once where no call is
    // due, else one by one with the calls, into the put area while it has room. A stop goes
    // back to the zone's start and decodes its items again up to the one that the last symbol
    // put came from.
    const bool ahead = progress != nullptr && packed != nullptr;
    struct ZoneStart {
        WordBitBuffer in;
        std::int32_t pos;
        std::int32_t distance;
        std::int32_t matchAfter;
    };
    // Puts the symbols decoded up to limit: kGoOn, or decode's result when the loop ends here.
    auto putAhead = [&](std::int32_t limit) -> int {
        // In locals of this loop alone, which the calls cannot reach.
        const ProgressFn call = progress;
        const double totalBits = total;
        int result = kGoOn;
        while (put < limit) {
            std::int32_t quiet = quietSymbols();
            if (quiet > 0) {
                if (quiet > limit - put) quiet = limit - put;
                put += quiet;
                produced += 8 * quiet;
                index += quiet;
                if (produced >= total) return 1;
                continue;
            }
            deliver();
            std::int32_t n = 256 - (index & 255);
            if (n > limit - put) n = limit - put;
            const std::uint8_t* symbol = out + put;
            const std::uint8_t* const end = symbol + n;
            std::int32_t bits = produced;
            while (symbol < end) {
                std::int32_t fit = static_cast<std::int32_t>(areaEnd - areaNext);
                if (fit == 0) {
                    const auto at = static_cast<std::int32_t>(symbol - out);
                    delivered = at;
                    closeArea();
                    packed->putByte(*symbol++);
                    delivered = at + 1;
                    openArea();
                    bits += 8;
                    if (call(bits / totalBits) == 0) {
                        result = 0;
                        break;
                    }
                    continue;
                }
                if (fit > end - symbol) fit = static_cast<std::int32_t>(end - symbol);
                const CallRun run =
                    PutWithCalls(symbol, symbol + fit, areaNext, areaCount, bits, call, totalBits);
                areaNext += run.symbol - symbol;
                symbol = run.symbol;
                bits = run.bits;
                if (run.stopped) result = 0;
                if (result == 0) break;
            }
            const auto done = static_cast<std::int32_t>(symbol - (out + put));
            put += done;
            delivered = put;
            produced = bits;
            index += result == 0 ? done - 1 : done;
            if (result == 0) return 0;
            if (produced >= total) return 1;
        }
        return kGoOn;
    };

    // Once every symbol decoded is put: the history moves to the front of the buffer.
    auto slideHistory = [&]() {
        deliver();
        std::memmove(out, out + pos - size, static_cast<std::size_t>(size));
        base += pos - size;
        pos = put = delivered = size;
    };

    int result = kGoOn;
    for (;;) {
        if (ahead && base + put < wholeSymbols) {
            if (put == pos && pos >= decodeEnd) slideHistory();
            const ZoneStart zone{in, pos, lastDistance, matchPositionAfter};
            const std::int32_t zoneEnd =
                wholeSymbols - base < decodeEnd ? wholeSymbols - base : decodeEnd;
            const bool handOver = !decodeItems(zoneEnd);
            result = putAhead(pos < wholeSymbols - base ? pos : wholeSymbols - base);
            if (result == 0) {
                // Nothing after the item of the last symbol put has been read.
                pos = zone.pos;
                in = zone.in;
                lastDistance = zone.distance;
                matchPositionAfter = zone.matchAfter;
                decodeItems(put);
                break;
            }
            if (result != kGoOn) break;
            if (handOver) {
                result = kHandOver;
                break;
            }
            continue;
        }
        result = settle();
        if (result != kGoOn) break;
        if (pos >= decodeEnd) slideHistory();
        const std::int32_t quiet = quietSymbols();
        if (quiet > 0) {
            // The items of the quiet symbols; settling puts them.
            const std::int32_t zoneEnd = quiet < decodeEnd - pos ? pos + quiet : decodeEnd;
            if (!decodeItems(zoneEnd)) {
                result = kHandOver;
                break;
            }
            continue;
        }
        // The last, partial symbol's item; without a sink that packs bytes, also each item of a
        // block of progress calls.
        if (!decodeItems(pos + 1)) {
            result = kHandOver;
            break;
        }
    }
    // The symbols before a handed-over item are quiet, or (after a zone decoded ahead) put
    // already but for a last, partial one.
    if (result == kHandOver) {
        const int settled = settle();
        if (settled != kGoOn) result = settled;
    }
    const std::int64_t leaveAt = in.position(source.begin);
    deliver();
    closeArea();

    // The source stands on the bit where the loop left off, the decoder's fields on its state:
    // the window holds the symbols put, a match cut short is in progress.
    source.seekBit(leaveAt);
    source.bitCounter += static_cast<std::int32_t>(leaveAt - startPosition);
    const std::int32_t recorded = base + put;
    filled = recorded < size ? recorded : size;
    dropped = recorded - filled;
    start = dropped & mask;
    for (std::int32_t p = dropped; p < recorded; ++p)
        window.data[p & mask] = out[p - base];
    matchRemaining = pos - put;
    matchPosition = matchRemaining > 0 ? recorded - lastDistance : matchPositionAfter;
    state.produced = produced;
    state.index = index;
    return result;
}

}  // namespace vl
