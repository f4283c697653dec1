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
#include "package/progress_blocks.h"
#include "package/word_bit_buffer.h"

// The item decode is written once and must not cost a call in any of the loops that use it;
// nor must the rounds of the loop, which the compiler would otherwise keep as functions that
// reach the loop's state through a pointer. The loop that makes the progress calls is kept
// apart from them.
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

// One run of the fast loop over a decode: built once the loop may take it, then run, then left
// with the source and the decoder standing where it stopped. Every step that ends the loop
// gives decode's result (1 or 0) or kHandOver; kGoOn means the loop goes on.
class LzDecoder::FastLoop {
  public:
    // Whether the loop may take the decode: a fresh one of 8-bit symbols over a range long enough.
    static bool takes(const LzDecoder& decoder, const MemoryBitSource& source, const Run& state);
    // Makes the item lookup and stands the bit buffer on the source's next bit.
    FastLoop(LzDecoder& decoder, MemoryBitSource& source, BitSink& sink, ProgressFn progress,
             Run& state);
    // Decodes and puts until the decode ends or an item is left to the plain loop.
    int run();
    // Hands the sink what is put, and stands the source and the decoder on the loop's state.
    void leave();

  private:
    static constexpr int kGoOn = 2;
    struct ZoneStart {
        WordBitBuffer in;
        std::int32_t pos;
        std::int32_t distance;
        std::int32_t matchAfter;
    };

    // The most bytes from an item's first one to the range's end that the loop needs.
    static std::int64_t itemMargin(const LzDecoder& decoder);

    // Opens the sink's put area, with every symbol put delivered, the last held by the sink.
    void openArea();
    // Gives the put area back, the sink's held byte in it.
    void closeArea();
    // How many symbols from put on are quiet.
    std::int32_t quietSymbols() const;
    // Hands the sink the symbols put but not delivered.
    void deliver();
    // Counts n quiet symbols from put on as put.
    int putQuiet(std::int32_t n);
    // Puts the careful symbol at put, after the quiet ones before it.
    int putCareful();
    // Puts the symbols decoded so far.
    int settle();
    // Once every symbol decoded is put: moves the history to the front of the buffer.
    void slideHistory();

    // Decodes items from pos up to end; false, on the first bit of one the plain loop must take.
    bool decodeItems(std::int32_t end);
    // Decodes the item of a first look other than one or two literals; false as decodeItems.
    bool decodeRest(std::uint32_t entry, WordBitBuffer& b, std::uint8_t*& o);
    // Decodes the match of a first look; false as decodeItems.
    bool decodeMatch(std::uint32_t entry, WordBitBuffer& b, std::uint8_t*& o);

    // One zone decoded ahead of putting its symbols, then put.
    int putZoneAhead();
    // Puts the zone's symbols decoded up to limit.
    int putAhead(std::int32_t limit);
    // Puts the symbols from put to the end of their block (or limit), each with its call.
    int putCallBlock(std::int32_t limit);
    // Hands on the symbol alone through the sink's own path, the put area closed around it.
    void putAlone(const std::uint8_t* symbol);
    // After a stop in a zone: decodes its items again from its start up to the last symbol put.
    void decodeAgainUpToPut(const ZoneStart& zone);
    // One round without decoding ahead: puts what is decoded, then decodes the next items.
    int settleAndDecode();

    LzDecoder& decoder;
    MemoryBitSource& source;
    BitSink& sink;
    const ProgressFn progress;
    Run& state;
    const std::int32_t size;  // of the window
    const std::int64_t startPosition;
    // An item starts only at or before this byte, so that the buffer's word loads stay inside
    // the range for all its bits; an item closer to the end is left to the plain loop, which
    // notices the end exactly where the steps say.
    const std::uint8_t* const lastItemStart;
    const bool matchesReady;
    const std::uint32_t* const items;
    const FastTable literalTable;
    const FastTable distanceTable;
    const FastTable lengthTable;
    PackedBitSink* const packed;
    const std::int32_t lowBits;
    const std::uint32_t lowMask;
    std::uint8_t* const out;
    const std::int32_t decodeEnd;  // items start below it
    const std::int32_t total;
    const std::int32_t wholeSymbols;  // those put as 8 bits
    // With a progress function and a sink that packs bytes, zones are decoded ahead.
    const bool ahead;
    const bool areaOffered;

    WordBitBuffer in;
    std::int32_t produced = 0;
    std::int32_t index = 0;
    std::int32_t base = 0;
    std::int32_t pos = 0;
    std::int32_t put = 0;
    std::int32_t delivered = 0;
    std::int32_t lastDistance = 0;
    std::int32_t matchPositionAfter;  // as the last match left it, when put whole

    // The sink's put area while it is open: the next byte handed on goes to areaNext; the
    // sink's held byte is out[delivered - 1] meanwhile.
    std::uint8_t* areaBegin = nullptr;
    std::uint8_t* areaNext = nullptr;
    std::uint8_t* areaEnd = nullptr;
    std::int32_t* areaCount = nullptr;
};

int LzDecoder::runFast(MemoryBitSource& source, BitSink& sink, ProgressFn progress, Run& state) {
    if (!FastLoop::takes(*this, source, state)) return kHandOver;
    FastLoop loop(*this, source, sink, progress, state);
    const int result = loop.run();
    loop.leave();
    return result;
}

inline std::int64_t LzDecoder::FastLoop::itemMargin(const LzDecoder& decoder) {
    const std::int32_t literalItem = 1 + LongestCode(decoder.literals);
    const std::int32_t matchItem =
        1 + LongestCode(decoder.distances) + decoder.distanceLowBits + LongestCode(decoder.lengths);
    const std::int64_t longestItem = literalItem > matchItem ? literalItem : matchItem;
    return (longestItem + WordBitBuffer::kWordBits - 1) / 8 + 1 + sizeof(WordBitBuffer::Word);
}

inline bool LzDecoder::FastLoop::takes(const LzDecoder& decoder, const MemoryBitSource& source,
                                       const Run& state) {
    const std::int32_t size = decoder.windowSize();
    // The loop starts from an empty window and no match in progress, as every decode does.
    const bool fresh = decoder.filled == 0 && decoder.dropped == 0 && decoder.start == 0 &&
                       decoder.matchRemaining == 0 && decoder.literalPending == 0 &&
                       state.produced == 0 && state.index == 0;
    const std::int64_t rangeBits = static_cast<std::int64_t>(source.end - source.begin) * 8;
    const std::int64_t startPosition = source.bitPosition();
    // Every bit the loop takes goes through nextBit in the plain loop; the loop must not take
    // the source to its bit limit.
    const bool belowLimit =
        source.bitCounter >= 0 &&
        source.bitCounter + (rangeBits - startPosition) < BitSource::kBitLimit - 1;
    const bool allocated = decoder.window.count == size &&
                           decoder.output.count == size + kOutputRun + kOutputSlack &&
                           decoder.itemLookup.count == ItemLookup::kEntries;
    if (decoder.symbolBits != 8 || !allocated || !fresh || !belowLimit ||
        !decoder.literals.lookupReady() || startPosition < 0 || startPosition > rangeBits)
        return false;
    return source.end - source.begin >= itemMargin(decoder) + startPosition / 8;
}

inline LzDecoder::FastLoop::FastLoop(LzDecoder& decoder, MemoryBitSource& source, BitSink& sink,
                                     ProgressFn progress, Run& state)
    : decoder(decoder),
      source(source),
      sink(sink),
      progress(progress),
      state(state),
      size(decoder.windowSize()),
      startPosition(source.bitPosition()),
      lastItemStart(source.end - itemMargin(decoder)),
      matchesReady(decoder.distances.lookupReady() && decoder.lengths.lookupReady()),
      items(decoder.itemLookup.data),
      literalTable(decoder.literals),
      distanceTable(decoder.distances),
      lengthTable(decoder.lengths),
      packed(dynamic_cast<PackedBitSink*>(&sink)),
      lowBits(decoder.distanceLowBits),
      lowMask((1u << decoder.distanceLowBits) - 1),
      out(decoder.output.data),
      decodeEnd(size + kOutputRun),
      total(state.total),
      wholeSymbols(state.total / 8),
      ahead(progress != nullptr && packed != nullptr),
      areaOffered(packed != nullptr && packed->offersArea),
      matchPositionAfter(decoder.matchPosition) {
    ItemLookup::make(decoder.literals, matchesReady ? &decoder.distances : nullptr,
                     decoder.itemLookup.data);
    in.next = source.begin + startPosition / 8;
    in.refill();
    in.consume(static_cast<std::int32_t>(startPosition % 8));
}

inline void LzDecoder::FastLoop::openArea() {
    if (!areaOffered || delivered == 0 || packed->bitsHeld != 8) return;
    const PackedBitSink::PutArea area = packed->openArea();
    if (area.room <= 0) return;
    areaBegin = areaNext = area.next;
    areaEnd = area.next + area.room;
    areaCount = area.count;
}

inline void LzDecoder::FastLoop::closeArea() {
    if (areaBegin == nullptr) return;
    packed->byteBuilt = out[delivered - 1];
    packed->closeArea(static_cast<std::int32_t>(areaNext - areaBegin));
    areaBegin = areaNext = areaEnd = nullptr;
}

inline std::int32_t LzDecoder::FastLoop::quietSymbols() const {
    std::int32_t quiet = wholeSymbols - (base + put);
    if (progress != nullptr) {
        const std::int32_t rest = ProgressBlocks::quietFrom(index);
        if (rest < quiet) quiet = rest;
    }
    return quiet;
}

inline void LzDecoder::FastLoop::deliver() {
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
}

inline int LzDecoder::FastLoop::putQuiet(std::int32_t n) {
    put += n;
    produced += 8 * n;
    if (progress != nullptr) index += n;
    return produced >= total ? 1 : kGoOn;
}

inline int LzDecoder::FastLoop::putCareful() {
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
    if (!ProgressBlocks::goOnAfter(progress, index, produced, total)) return 0;
    return produced >= total ? 1 : kGoOn;
}

inline int LzDecoder::FastLoop::settle() {
    while (put < pos) {
        const std::int32_t quiet = quietSymbols();
        const int result =
            quiet == 0 ? putCareful() : putQuiet(quiet < pos - put ? quiet : pos - put);
        if (result != kGoOn) return result;
    }
    return kGoOn;
}

inline void LzDecoder::FastLoop::slideHistory() {
    deliver();
    std::memmove(out, out + pos - size, static_cast<std::size_t>(size));
    base += pos - size;
    pos = put = delivered = size;
}

// Two literals in one look only when both end before end. The buffer and the next symbol's
// place are held in locals meanwhile, which nothing else can reach, so that i686 code keeps
// them in registers.
VL_ALWAYS_INLINE inline bool LzDecoder::FastLoop::decodeItems(std::int32_t end) {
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
        // One literal or two: both stored, whichever it is, so that the two need no branch of
        // their own; a single literal's second store lands before stop, where the next item
        // overwrites it.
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
}

// From the buffer b refilled at the item's first bit.
VL_ALWAYS_INLINE inline bool LzDecoder::FastLoop::decodeRest(std::uint32_t entry, WordBitBuffer& b,
                                                             std::uint8_t*& o) {
    if (ItemLookup::kind(entry) == ItemLookup::kLongLiteral) {
        b.consume(1);
        *o++ = static_cast<std::uint8_t>(DecodeFast(literalTable, b));
        return true;
    }
    return matchesReady && decodeMatch(entry, b, o);
}

VL_ALWAYS_INLINE inline bool LzDecoder::FastLoop::decodeMatch(std::uint32_t entry, WordBitBuffer& b,
                                                              std::uint8_t*& o) {
    const WordBitBuffer itemStart = b;
    std::int32_t high;
    if (ItemLookup::kind(entry) == ItemLookup::kMatchDistance) {
        b.consume(ItemLookup::totalLength(entry));
        high = ItemLookup::firstSymbol(entry);
    } else {
        b.consume(1);
        high = DecodeFast(distanceTable, b);
    }
    b.ensure(lowBits);
    const auto low = static_cast<std::int32_t>(b.bits & lowMask);
    b.consume(lowBits);
    const std::int32_t length = DecodeFast(lengthTable, b) + 1;
    const std::int32_t distance = (high << lowBits) + low + 1;
    // Reaching before the first symbol fails the stream: the plain loop reads the item again
    // and fails it.
    const auto at = static_cast<std::int32_t>(o - out);
    if (distance > base + at) {
        b = itemStart;
        return false;
    }
    CopyMatch(o, distance, length);
    o += length;
    lastDistance = distance;
    matchPositionAfter = base + at + length - distance;
    return true;
}

// The zone reaches up to the end of the buffer or the last whole symbol, whether a call is due
// after its symbols or not. Its symbols are put afterwards: a run at once where no call is due,
// else one by one with the calls, into the put area while it has room.
VL_ALWAYS_INLINE inline int LzDecoder::FastLoop::putZoneAhead() {
    if (put == pos && pos >= decodeEnd) slideHistory();
    const ZoneStart zone{in, pos, lastDistance, matchPositionAfter};
    const std::int32_t wholeLeft = wholeSymbols - base;
    const bool handOver = !decodeItems(wholeLeft < decodeEnd ? wholeLeft : decodeEnd);
    const int result = putAhead(pos < wholeLeft ? pos : wholeLeft);
    if (result == 0) {
        decodeAgainUpToPut(zone);
        return 0;
    }
    if (result != kGoOn) return result;
    return handOver ? kHandOver : kGoOn;
}

// Nothing after the item of the last symbol put has been read then.
VL_ALWAYS_INLINE inline void LzDecoder::FastLoop::decodeAgainUpToPut(const ZoneStart& zone) {
    pos = zone.pos;
    in = zone.in;
    lastDistance = zone.distance;
    matchPositionAfter = zone.matchAfter;
    decodeItems(put);
}

inline int LzDecoder::FastLoop::putAhead(std::int32_t limit) {
    while (put < limit) {
        const std::int32_t quiet = quietSymbols();
        const int result =
            quiet > 0 ? putQuiet(quiet < limit - put ? quiet : limit - put) : putCallBlock(limit);
        if (result != kGoOn) return result;
    }
    return kGoOn;
}

// The call, the fraction's divisor, the symbol and the bits put are held in locals of this loop
// alone, which the calls cannot reach.
inline int LzDecoder::FastLoop::putCallBlock(std::int32_t limit) {
    deliver();
    std::int32_t n = ProgressBlocks::restOfBlock(index);
    if (n > limit - put) n = limit - put;
    const ProgressFn call = progress;
    const double totalBits = total;
    const std::uint8_t* symbol = out + put;
    const std::uint8_t* const end = symbol + n;
    std::int32_t bits = produced;
    bool stopped = false;
    while (symbol < end && !stopped) {
        std::int32_t fit = static_cast<std::int32_t>(areaEnd - areaNext);
        if (fit == 0) {
            putAlone(symbol++);
            bits += 8;
            stopped = call(bits / totalBits) == 0;
            continue;
        }
        if (fit > end - symbol) fit = static_cast<std::int32_t>(end - symbol);
        const CallRun run =
            PutWithCalls(symbol, symbol + fit, areaNext, areaCount, bits, call, totalBits);
        areaNext += run.symbol - symbol;
        symbol = run.symbol;
        bits = run.bits;
        stopped = run.stopped;
    }
    const auto done = static_cast<std::int32_t>(symbol - (out + put));
    put += done;
    delivered = put;
    produced = bits;
    index += stopped ? done - 1 : done;
    if (stopped) return 0;
    return produced >= total ? 1 : kGoOn;
}

inline void LzDecoder::FastLoop::putAlone(const std::uint8_t* symbol) {
    const auto at = static_cast<std::int32_t>(symbol - out);
    delivered = at;
    closeArea();
    packed->putByte(*symbol);
    delivered = at + 1;
    openArea();
}

// Items are decoded for the quiet symbols ahead, which the next round's settling puts; else
// the one item of the careful symbol: the last, partial symbol, or (without a sink that packs
// bytes) a symbol of a block of progress calls.
VL_ALWAYS_INLINE inline int LzDecoder::FastLoop::settleAndDecode() {
    const int result = settle();
    if (result != kGoOn) return result;
    if (pos >= decodeEnd) slideHistory();
    const std::int32_t quiet = quietSymbols();
    std::int32_t end = pos + 1;
    if (quiet > 0) end = quiet < decodeEnd - pos ? pos + quiet : decodeEnd;
    return decodeItems(end) ? kGoOn : kHandOver;
}

VL_ALWAYS_INLINE inline int LzDecoder::FastLoop::run() {
    int result = kGoOn;
    while (result == kGoOn)
        result = ahead && base + put < wholeSymbols ? putZoneAhead() : settleAndDecode();
    // The symbols before a handed-over item are quiet, or (after a zone decoded ahead) put
    // already but for a last, partial one.
    if (result == kHandOver) {
        const int settled = settle();
        if (settled != kGoOn) result = settled;
    }
    return result;
}

// The window holds the symbols put, and a match cut short is in progress.
inline void LzDecoder::FastLoop::leave() {
    const std::int64_t leaveAt = in.position(source.begin);
    deliver();
    closeArea();
    source.seekBit(leaveAt);
    source.bitCounter += static_cast<std::int32_t>(leaveAt - startPosition);
    const std::int32_t mask = size - 1;
    const std::int32_t recorded = base + put;
    decoder.filled = recorded < size ? recorded : size;
    decoder.dropped = recorded - decoder.filled;
    decoder.start = decoder.dropped & mask;
    for (std::int32_t p = decoder.dropped; p < recorded; ++p)
        decoder.window.data[p & mask] = out[p - base];
    decoder.matchRemaining = pos - put;
    decoder.matchPosition =
        decoder.matchRemaining > 0 ? recorded - lastDistance : matchPositionAfter;
    state.produced = produced;
    state.index = index;
}

}  // namespace vl
