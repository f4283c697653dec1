// The window decoder of a package's compressed stream, and its decode driver.
#pragma once

#include <cstdint>

#include "package/bit_sink.h"
#include "package/bit_source.h"
#include "package/code_tree.h"
#include "package/progress_blocks.h"
#include "runtime/grow_array.h"

namespace vl {

// The stream: the output bit count T (32 bits, signed), the literal, distance and length tables,
// then items until T bits have been produced. An item is a flag bit 0 and a literal codeword, or
// a flag bit 1, a distance codeword H, (w - 6) raw bits D and a length codeword G: a match that
// copies G + 1 symbols from H * 2^(w-6) + D + 1 symbols back, one at a time, so that a distance
// below the length repeats the latest symbols. There is no end marker.
//
// decode is the driver:
//  1. Read T and the three tables; stop at once when T is 0 or less.
//  2. Take the next symbol (nextSymbol).
//  3. Put it into the sink as s bits, fewer for a last, partial symbol, which must fit.
//  4. Call the progress function where one is due after it (ProgressBlocks).
//  5. Stop once T bits are out, else go on with step 2.
//
// Two loops run steps 2 to 5 and give the same results: they consume the same bits and hand the
// sink the same bytes, with the same progress calls in between, and the sink's count of bytes is
// the same at every call. The plain loop follows the steps through the source's and the sink's
// virtual operations. The fast loop (LzDecoder::FastLoop, lz_decoder_fast.cpp) runs them over a
// byte range without a virtual call per bit:
//  1. It takes only a fresh decode from a MemoryBitSource with s = 8 and a range that holds at
//     least one whole item (FastLoop::takes); any other is the plain loop's alone.
//  2. It decodes items into a byte buffer behind the window's history (decodeItems), reading the
//     range through a bit buffer of the machine's word: the flag and a short literal codeword
//     (often two literals) or a short distance codeword in one look, the other codewords through
//     each table's lookup; matches are copied by words. Once the buffer is used up, the history
//     slides to its front (slideHistory).
//  3. It puts the symbols decoded (settle): those that need no progress call between them reach
//     the sink as one run (putQuiet, deliver), the others one by one with their calls
//     (putCareful).
//  4. With a progress function and a sink that packs bytes, it decodes the items of a whole
//     zone (up to the end of the buffer or the last whole symbol) before putting its symbols
//     (putZoneAhead); after a stop it decodes the zone again from its start up to the last
//     symbol's item (decodeAgainUpToPut), so that the source stands where the plain loop's would.
//  5. Where the sink offers a put area (PackedBitSink::openArea), it stores the bytes straight
//     into it and counts them there, one by one in a block of calls (putCallBlock); the bytes at
//     the ends of its room take the sink's own path (putAlone).
//  6. Whenever an item could reach the end of the range, or would fail, it stands the source and
//     the decoder on that item's first bit (leave) and hands over to the plain loop, so that the
//     end of the input and every failure are met by the plain steps alone.
class LzDecoder {
  public:
    // Symbols of s bits (1 to 16; the setup uses 8), a window of 2^w symbols (w from 7 to 24; the
    // setup uses 13). Everything the decode needs is allocated here.
    LzDecoder(std::int32_t s, std::int32_t w);
    LzDecoder(const LzDecoder&) = delete;
    LzDecoder& operator=(const LzDecoder&) = delete;

    // The next output symbol, or -1 when the input has ended at an item boundary or the stream
    // is malformed. A match is read whole before its first symbol is copied.
    int nextSymbol(BitSource& source);
    // 1 when T bits were produced (at once for T of 0 or less); 0 when the progress function
    // stopped it, the input ended early or the stream is malformed. Called once per decoder;
    // the sink's owner then flushes the last byte.
    int decode(BitSource& source, BitSink& sink, ProgressFn progress);
    // The same decode through the plain loop alone: the reference that the fast loop is held to.
    int decodePlain(BitSource& source, BitSink& sink, ProgressFn progress);

    GrowArray<std::int32_t> window;  // the last 2^w symbols, a ring: position p at p mod 2^w
    std::int32_t distanceLowBits;    // w - 6: the raw bits of a distance
    std::int32_t matchPosition = 0;  // absolute position of the next symbol to copy
    std::int32_t matchRemaining = 0;
    std::int32_t literalPending = 0;  // 1 between a flag bit 0 and its literal
    std::int32_t filled = 0;          // window entries in use
    std::int32_t dropped = 0;         // symbols that left the window: the oldest one's position
    std::int32_t start = 0;           // ring index of the oldest symbol held
    std::int32_t symbolBits;
    std::int32_t windowBits;
    CodeTree literals;
    CodeTree distances;
    CodeTree lengths;
    // The fast loop's memory, allocated with the rest: the output as bytes, the window's history
    // first; and the first look at each item.
    GrowArray<std::uint8_t> output;
    GrowArray<std::uint32_t> itemLookup;

    // Output bytes decoded between two slides of the history to the front of the buffer, and the
    // room after them that a match copied by words may write into.
    static constexpr std::int32_t kOutputRun = 32768;
    static constexpr std::int32_t kOutputSlack = 128;

  private:
    struct Run {
        std::int32_t total;     // T
        std::int32_t produced;  // bits put so far
        std::int32_t index;     // symbols put so far, counted while there is a progress function
    };
    static constexpr int kHandOver = -1;
    class FastLoop;

    int run(BitSource& source, BitSink& sink, ProgressFn progress, bool fastAllowed);
    int runPlain(BitSource& source, BitSink& sink, ProgressFn progress, Run& run);
    // Gives 1 or 0 as decode does, or kHandOver with the source and the decoder standing where
    // the plain loop takes over.
    int runFast(MemoryBitSource& source, BitSink& sink, ProgressFn progress, Run& run);
    void record(std::int32_t symbol);
    std::int32_t windowSize() const { return std::int32_t{1} << windowBits; }
};

static_assert(CodeTree::kLookupBits >= 6, "a 6-bit table's codes of up to 6 bits take one look");

}  // namespace vl
