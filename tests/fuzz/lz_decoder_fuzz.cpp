// The decoder over any stream: both of its loops must end, stay inside the input and agree on
// everything that can be seen of them (result, bytes, progress calls, bits taken, final state).
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "package/bit_sink.h"
#include "package/bit_source.h"
#include "package/lz_decoder.h"

namespace {

// Bytes (0 to 255) and progress calls share one list, so a call made one byte earlier or later
// shows as a difference.
struct Trace {
    std::vector<int> events;  // the bytes handed on, and -1 for each progress call
    std::vector<double> fractions;
    int calls = 0;
    int stopAt = 0;
};
// Progress receives nothing but a fraction, so it finds its trace here; Run sets the pointer
// before decoding and clears it afterwards.
Trace* current = nullptr;

// Counts before comparing, so a stopAt of 0 never matches and each call returns 1.
int Progress(double fraction) {
    ++current->calls;
    current->events.push_back(-1);
    current->fractions.push_back(fraction);
    return current->calls == current->stopAt ? 0 : 1;
}

class TraceSink final : public vl::PackedBitSink {
  public:
    explicit TraceSink(Trace& trace) : trace_(trace) {}
    void flushByte() override {
        // Without held bits there is no byte to record, so a further flush adds no event.
        if (bitsHeld == 0) return;
        trace_.events.push_back(static_cast<int>(byteBuilt));
        byteBuilt = 0;
        bitsHeld = 0;
    }

  private:
    Trace& trace_;
};

struct Outcome {
    int result;
    Trace trace;
    std::int64_t position;
    std::int32_t counter;
    std::int32_t filled, dropped, start, matchPosition, matchRemaining, literalPending;
    std::vector<std::int32_t> window;
};

Outcome Run(const std::uint8_t* begin, const std::uint8_t* end, bool fast, bool progress,
            int stopAt) {
    Outcome out{};
    out.trace.stopAt = stopAt;
    current = &out.trace;
    vl::MemoryBitSource source(begin, end);
    vl::LzDecoder decoder(8, 13);
    TraceSink sink(out.trace);
    vl::ProgressFn fn = progress ? Progress : nullptr;
    out.result = fast ? decoder.decode(source, sink, fn) : decoder.decodePlain(source, sink, fn);
    // Records a last byte that is only partly filled, before the results are compared.
    sink.flushByte();
    out.position = source.bitPosition();
    out.counter = source.bitCounter;
    out.filled = decoder.filled;
    out.dropped = decoder.dropped;
    out.start = decoder.start;
    out.matchPosition = decoder.matchPosition;
    out.matchRemaining = decoder.matchRemaining;
    out.literalPending = decoder.literalPending;
    // Only the filled part of the window is kept; bytes beyond it take no part in the comparison.
    out.window.assign(decoder.window.data, decoder.window.data + decoder.filled);
    current = nullptr;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vl::fuzz::InstallHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1 << 16) return 0;
    // The first byte: whether there is a progress function, and at which call it stops.
    const bool progress = (data[0] & 0x80) != 0;
    // A first byte of 0x83 turns progress on and gives 3 * 7 = 21, so the 21st call returns 0. The
    // largest value is 127 * 7 = 889.
    const int stopAt = (data[0] & 0x7F) * 7;
    // The copy has exactly the input's size, so that a memory checker can notice a read past its
    // end. An input of one byte leaves an empty stream.
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    std::memcpy(bytes.get(), data, size);
    const std::uint8_t* begin = bytes.get() + 1;
    const std::uint8_t* end = bytes.get() + size;

    const Outcome plain = Run(begin, end, false, progress, stopAt);
    const Outcome fast = Run(begin, end, true, progress, stopAt);
    VL_FUZZ_CHECK(plain.result == fast.result);
    VL_FUZZ_CHECK(plain.trace.events == fast.trace.events);
    // The fractions are compared exactly, without a tolerance.
    VL_FUZZ_CHECK(plain.trace.fractions == fast.trace.fractions);
    VL_FUZZ_CHECK(plain.position == fast.position);
    VL_FUZZ_CHECK(plain.counter == fast.counter);
    VL_FUZZ_CHECK(plain.filled == fast.filled && plain.dropped == fast.dropped &&
                  plain.start == fast.start);
    VL_FUZZ_CHECK(plain.matchPosition == fast.matchPosition &&
                  plain.matchRemaining == fast.matchRemaining &&
                  plain.literalPending == fast.literalPending);
    VL_FUZZ_CHECK(plain.window == fast.window);
    // The first byte is not part of the stream: 5 bytes of input allow at most 32 bits. Testing
    // one run is enough, as the positions were found equal above.
    VL_FUZZ_CHECK(plain.position <= static_cast<std::int64_t>(size - 1) * 8);
    return 0;
}
