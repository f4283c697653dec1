#include "package/lz_decoder.h"

#include "package/item_lookup.h"
#include "package/progress_blocks.h"
#include "runtime/internal_error.h"

namespace vl {

LzDecoder::LzDecoder(std::int32_t s, std::int32_t w)
    : distanceLowBits(w - 6), symbolBits(s), windowBits(w), literals(s), distances(6), lengths(6) {
    if (w <= 6) InternalError(kSourceFile, 550);
    if (w > 24 || s < 1) InternalError(kSourceFile, 551);
    window.resize(windowSize());
    output.resize(windowSize() + kOutputRun + kOutputSlack);
    itemLookup.resize(ItemLookup::kEntries);
}

void LzDecoder::record(std::int32_t symbol) {
    const std::int32_t mask = windowSize() - 1;
    if (filled < windowSize()) {
        window.at((start + filled) & mask) = symbol;
        ++filled;
    } else {
        window.at(start) = symbol;
        ++dropped;
        start = (start + 1) & mask;
    }
}

// Either a match is being copied (match remaining above 0), or a literal is due (literal pending,
// after its flag), or the next item starts: at the end of the input there is none; otherwise its
// flag bit says literal (0) or match (1). A match's distance, raw bits and length are all read
// before any of them is judged.
int LzDecoder::nextSymbol(BitSource& source) {
    if (matchRemaining <= 0) {
        if (!literalPending) {
            if (source.atEnd()) return -1;
            const int flag = source.nextBit();
            if (flag < 0) return -1;
            if (flag == 0) {
                literalPending = 1;
            } else {
                const int high = distances.decodeSymbol(source);
                std::uint32_t low = 0;
                source.readBits(low, distanceLowBits);
                const int length = lengths.decodeSymbol(source);
                if (high < 0 || length < 0) return -1;
                const std::int32_t distance =
                    (high << distanceLowBits) + static_cast<std::int32_t>(low) + 1;
                matchRemaining = length + 1;
                matchPosition = dropped + filled - distance;
            }
        }
        if (literalPending) {
            const int symbol = literals.decodeSymbol(source);
            if (symbol < 0) return -1;
            literalPending = 0;
            record(symbol);
            return symbol;
        }
    }
    // The copy: the position must still be held, and not lie before the stream's first symbol.
    if (matchPosition < dropped || matchPosition >= dropped + filled) return -1;
    const std::int32_t symbol = window.at((start + matchPosition - dropped) & (windowSize() - 1));
    --matchRemaining;
    ++matchPosition;
    record(symbol);
    return symbol;
}

int LzDecoder::decode(BitSource& source, BitSink& sink, ProgressFn progress) {
    return run(source, sink, progress, true);
}

int LzDecoder::decodePlain(BitSource& source, BitSink& sink, ProgressFn progress) {
    return run(source, sink, progress, false);
}

int LzDecoder::run(BitSource& source, BitSink& sink, ProgressFn progress, bool fastAllowed) {
    std::uint32_t field = 0;
    source.readBits(field, 32);
    const auto total = static_cast<std::int32_t>(field);
    // A malformed table fails the decode only when a symbol is taken from it.
    literals.readTable(source);
    distances.readTable(source);
    lengths.readTable(source);
    if (total <= 0) return 1;

    Run state{total, 0, 0};
    if (fastAllowed) {
        if (auto* memory = dynamic_cast<MemoryBitSource*>(&source)) {
            const int result = runFast(*memory, sink, progress, state);
            if (result != kHandOver) return result;
        }
    }
    return runPlain(source, sink, progress, state);
}

int LzDecoder::runPlain(BitSource& source, BitSink& sink, ProgressFn progress, Run& state) {
    for (;;) {
        const int symbol = nextSymbol(source);
        if (symbol < 0) return 0;
        const std::int32_t left = state.total - state.produced;
        const std::int32_t k = left < symbolBits ? left : symbolBits;
        if (k < symbolBits && (symbol >> k) != 0) return 0;
        sink.putBitsLsbFirst(static_cast<std::uint32_t>(symbol), k);
        state.produced += k;
        if (!ProgressBlocks::goOnAfter(progress, state.index, state.produced, state.total))
            return 0;
        if (state.produced >= state.total) return 1;
    }
}

}  // namespace vl
