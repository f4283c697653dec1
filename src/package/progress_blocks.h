// When the decode driver calls the progress function: after each symbol of every second block
// of 256 symbols, counted from the first symbol put (index 0). Half of all symbols are followed
// by a call, and a block without calls alternates with a block of calls, which is what lets the
// fast loop hand a quiet block to the sink as one run.
#pragma once

#include <cstdint>

namespace vl {

// Told the fraction of the output produced so far (above 0, at most 1); non-zero to go on, 0 to
// stop the decode.
using ProgressFn = int (*)(double fraction);

struct ProgressBlocks {
    static constexpr std::int32_t kBlock = 256;

    // Whether a call follows the symbol with this index: those whose index has bit 8 set.
    static constexpr bool callAfter(std::int32_t index) { return (index & kBlock) != 0; }
    // The symbols from index on that lie in its block.
    static constexpr std::int32_t restOfBlock(std::int32_t index) {
        return kBlock - (index & (kBlock - 1));
    }
    // The symbols from index on that no call follows: the rest of a quiet block, else 0.
    static constexpr std::int32_t quietFrom(std::int32_t index) {
        return callAfter(index) ? 0 : restOfBlock(index);
    }

    // After the symbol with this index has been put and produced of total bits are out: the
    // call due after it, if any, then the symbol counted. Symbols are counted only while there
    // is a progress function. false when the progress function stopped the decode, with the
    // symbol not counted.
    static bool goOnAfter(ProgressFn progress, std::int32_t& index, std::int32_t produced,
                          std::int32_t total) {
        if (progress == nullptr) return true;
        if (callAfter(index) && progress(static_cast<double>(produced) / total) == 0) return false;
        ++index;
        return true;
    }
};

}  // namespace vl
