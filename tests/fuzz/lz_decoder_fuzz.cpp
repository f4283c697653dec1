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

// With a block size, the sink offers a put area whose room ends before every block-th byte, as
// the file sink's ends before the byte that fills its stream's block; the bytes stored in it are
// traced when the next progress call comes or the area is taken back.
class TraceSink final : public vl::PackedBitSink {
  public:
    // A block of at most 65536 bytes.
    TraceSink(Trace& trace, std::int32_t block) : trace_(trace), block_(block), area_(1 << 16) {
        offersArea = block > 0;
    }
    void flushByte() override {
        if (bitsHeld == 0) return;
        VL_FUZZ_CHECK(areaStart_ == nullptr);
        trace_.events.push_back(static_cast<int>(byteBuilt));
        ++handedOn_;
        byteBuilt = 0;
        bitsHeld = 0;
    }
    PutArea openArea() override {
        VL_FUZZ_CHECK(bitsHeld == 8 && areaStart_ == nullptr);
        const std::int32_t room = block_ - 1 - handedOn_ % block_;
        if (room <= 0) return {};
        areaStart_ = area_.data();
        traced_ = 0;
        areaCount_ = handedOn_;
        return {areaStart_, room, &handedOn_};
    }
    void closeArea(std::int32_t used) override {
        VL_FUZZ_CHECK(areaStart_ != nullptr);
        catchUp();
        VL_FUZZ_CHECK(used == traced_);
        areaStart_ = nullptr;
    }
    // Traces the bytes counted through the area but not traced yet.
    void catchUp() {
        if (areaStart_ == nullptr) return;
        while (areaCount_ + traced_ < handedOn_)
            trace_.events.push_back(areaStart_[traced_++]);
    }

  private:
    Trace& trace_;
    std::int32_t block_;
    std::vector<std::uint8_t> area_;
    std::uint8_t* areaStart_ = nullptr;
    std::int32_t handedOn_ = 0;   // bytes handed on, through the area or not
    std::int32_t areaCount_ = 0;  // handedOn_ when the area was opened
    std::int32_t traced_ = 0;     // bytes of the area traced
};
TraceSink* currentSink = nullptr;

int Progress(double fraction) {
    if (currentSink != nullptr) currentSink->catchUp();
    ++current->calls;
    current->events.push_back(-1);
    current->fractions.push_back(fraction);
    return current->calls == current->stopAt ? 0 : 1;
}

struct Outcome {
    int result;
    Trace trace;
    std::int64_t position;
    std::int32_t counter;
    std::int32_t filled, dropped, start, matchPosition, matchRemaining, literalPending;
    std::vector<std::int32_t> window;
};

Outcome Run(const std::uint8_t* begin, const std::uint8_t* end, bool fast, bool progress,
            int stopAt, std::int32_t areaBlock = 0) {
    Outcome out{};
    out.trace.stopAt = stopAt;
    current = &out.trace;
    vl::MemoryBitSource source(begin, end);
    vl::LzDecoder decoder(8, 13);
    TraceSink sink(out.trace, areaBlock);
    currentSink = &sink;
    vl::ProgressFn fn = progress ? Progress : nullptr;
    out.result = fast ? decoder.decode(source, sink, fn) : decoder.decodePlain(source, sink, fn);
    sink.flushByte();
    out.position = source.bitPosition();
    out.counter = source.bitCounter;
    out.filled = decoder.filled;
    out.dropped = decoder.dropped;
    out.start = decoder.start;
    out.matchPosition = decoder.matchPosition;
    out.matchRemaining = decoder.matchRemaining;
    out.literalPending = decoder.literalPending;
    out.window.assign(decoder.window.data, decoder.window.data + decoder.filled);
    current = nullptr;
    currentSink = nullptr;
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
    const int stopAt = (data[0] & 0x7F) * 7;
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    std::memcpy(bytes.get(), data, size);
    const std::uint8_t* begin = bytes.get() + 1;
    const std::uint8_t* end = bytes.get() + size;

    const Outcome plain = Run(begin, end, false, progress, stopAt);
    const Outcome fast = Run(begin, end, true, progress, stopAt);
    // The same through a put area whose room ends at a size taken from the input's length.
    const Outcome area = Run(begin, end, true, progress, stopAt, 1 + static_cast<int>(size % 300));
    VL_FUZZ_CHECK(plain.result == area.result && plain.trace.events == area.trace.events &&
                  plain.trace.fractions == area.trace.fractions);
    VL_FUZZ_CHECK(plain.position == area.position && plain.matchRemaining == area.matchRemaining &&
                  plain.window == area.window);
    VL_FUZZ_CHECK(plain.result == fast.result);
    VL_FUZZ_CHECK(plain.trace.events == fast.trace.events);
    VL_FUZZ_CHECK(plain.trace.fractions == fast.trace.fractions);
    VL_FUZZ_CHECK(plain.position == fast.position);
    VL_FUZZ_CHECK(plain.counter == fast.counter);
    VL_FUZZ_CHECK(plain.filled == fast.filled && plain.dropped == fast.dropped &&
                  plain.start == fast.start);
    VL_FUZZ_CHECK(plain.matchPosition == fast.matchPosition &&
                  plain.matchRemaining == fast.matchRemaining &&
                  plain.literalPending == fast.literalPending);
    VL_FUZZ_CHECK(plain.window == fast.window);
    VL_FUZZ_CHECK(plain.position <= static_cast<std::int64_t>(size - 1) * 8);
    return 0;
}
