// Runs the decoder's plain and fast loops on the same stream and records everything either can
// be seen doing: its result, the bytes it handed on and the progress calls between them, the
// bits it took, and the decoder's state at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "package/bit_source.h"
#include "package/lz_decoder.h"
#include "package_test_support.h"

namespace vl::testing {

struct DecodeOutcome {
    int result = -2;
    std::vector<std::string> events;  // "b<byte>" handed on, "p<fraction>" progress calls
    std::vector<std::uint8_t> bytes;  // after the owner's last flushByte
    std::int64_t bitPosition = 0;
    std::int32_t bitCounter = 0;
    std::int32_t filled = 0, dropped = 0, start = 0;
    std::int32_t matchPosition = 0, matchRemaining = 0, literalPending = 0;
    std::vector<std::int32_t> window;  // the entries in use
    int progressCalls = 0;

    bool operator==(const DecodeOutcome& o) const {
        return result == o.result && events == o.events && bytes == o.bytes &&
               bitPosition == o.bitPosition && bitCounter == o.bitCounter && filled == o.filled &&
               dropped == o.dropped && start == o.start && matchPosition == o.matchPosition &&
               matchRemaining == o.matchRemaining && literalPending == o.literalPending &&
               window == o.window && progressCalls == o.progressCalls;
    }
};

// The fields in which two outcomes differ, for the failure message.
inline std::string Differences(const DecodeOutcome& a, const DecodeOutcome& b) {
    std::string out;
    auto note = [&out](bool same, const char* name, long long x, long long y) {
        if (!same)
            out += std::string(name) + " " + std::to_string(x) + "/" + std::to_string(y) + "; ";
    };
    note(a.result == b.result, "result", a.result, b.result);
    note(a.events == b.events, "events", static_cast<long long>(a.events.size()),
         static_cast<long long>(b.events.size()));
    note(a.bytes == b.bytes, "bytes", static_cast<long long>(a.bytes.size()),
         static_cast<long long>(b.bytes.size()));
    note(a.bitPosition == b.bitPosition, "bitPosition", a.bitPosition, b.bitPosition);
    note(a.bitCounter == b.bitCounter, "bitCounter", a.bitCounter, b.bitCounter);
    note(a.filled == b.filled, "filled", a.filled, b.filled);
    note(a.dropped == b.dropped, "dropped", a.dropped, b.dropped);
    note(a.start == b.start, "start", a.start, b.start);
    note(a.matchPosition == b.matchPosition, "matchPosition", a.matchPosition, b.matchPosition);
    note(a.matchRemaining == b.matchRemaining, "matchRemaining", a.matchRemaining,
         b.matchRemaining);
    note(a.literalPending == b.literalPending, "literalPending", a.literalPending,
         b.literalPending);
    if (a.window != b.window) {
        std::size_t i = 0;
        while (i < a.window.size() && i < b.window.size() && a.window[i] == b.window[i])
            ++i;
        note(false, "window at", static_cast<long long>(i), a.filled);
    }
    note(a.progressCalls == b.progressCalls, "progressCalls", a.progressCalls, b.progressCalls);
    return out;
}

// A RecordingSink that offers a put area as a file sink does: its room ends before every
// block-th byte handed on, which takes flushByte. The bytes handed on through the area are
// recorded when the area is closed, and before each progress call, where they must all be in
// the area already and counted.
class AreaRecordingSink final : public PackedBitSink {
  public:
    AreaRecordingSink(std::vector<std::string>* events, std::int32_t block)
        : events_(events), block_(block), area_(1 << 20) {
        offersArea = true;
    }
    void flushByte() override {
        if (bitsHeld == 0) return;
        EXPECT_EQ(areaStart_, nullptr) << "flushByte while the area is open";
        record(static_cast<std::uint8_t>(byteBuilt));
        ++handedOn_;
        byteBuilt = 0;
        bitsHeld = 0;
    }
    PutArea openArea() override {
        EXPECT_EQ(bitsHeld, 8);
        EXPECT_EQ(areaStart_, nullptr) << "an area opened twice";
        // The bytes up to the one before the next multiple of block.
        const std::int32_t room = block_ - 1 - handedOn_ % block_;
        if (room <= 0 || areaUsed_ + room > static_cast<std::int32_t>(area_.size())) return {};
        areaStart_ = area_.data() + areaUsed_;
        taken_ = 0;
        ++opened;
        return {areaStart_, room, &handedOn_};
    }
    void closeArea(std::int32_t used) override {
        EXPECT_NE(areaStart_, nullptr);
        catchUp();
        EXPECT_EQ(used, taken_);
        areaUsed_ += used;
        areaStart_ = nullptr;
    }
    // Records the bytes counted but not yet recorded, from the area.
    void catchUp() {
        while (static_cast<std::int32_t>(bytes.size()) < handedOn_) {
            if (areaStart_ == nullptr) {
                ADD_FAILURE() << "bytes counted outside an area";
                return;
            }
            record(areaStart_[taken_++]);
        }
    }
    std::vector<std::uint8_t> bytes;
    int opened = 0;

  private:
    void record(std::uint8_t byte) {
        bytes.push_back(byte);
        events_->push_back("b" + std::to_string(byte));
    }
    std::vector<std::string>* events_;
    std::int32_t block_;
    std::vector<std::uint8_t> area_;
    std::int32_t areaUsed_ = 0;
    std::uint8_t* areaStart_ = nullptr;
    std::int32_t taken_ = 0;
    std::int32_t handedOn_ = 0;
};

// The progress function of the harness: records each call, and stops at the call given.
struct ProgressScript {
    std::vector<std::string>* events = nullptr;
    int calls = 0;
    int stopAtCall = 0;  // 0: never
    AreaRecordingSink* areaSink = nullptr;
};
inline ProgressScript*& CurrentScript() {
    static ProgressScript* script = nullptr;
    return script;
}
inline int ScriptedProgress(double fraction) {
    ProgressScript& script = *CurrentScript();
    if (script.areaSink != nullptr) script.areaSink->catchUp();
    ++script.calls;
    char text[40];
    std::snprintf(text, sizeof text, "p%.17g", fraction);
    script.events->push_back(text);
    return script.calls == script.stopAtCall ? 0 : 1;
}

// A stream of random items over flat tables (every literal 8 bits, every H and G 6 bits): matches
// of every length from 1 to 64 at every distance the output allows, the last one cut by T. The
// output it stands for, worked out here one symbol at a time, goes to expected.
inline std::vector<std::uint8_t> SyntheticStream(unsigned seed, std::size_t symbols,
                                                 std::vector<std::uint8_t>& expected) {
    std::mt19937 random(seed);
    StreamBuilder b;
    b.field(symbols * 8, 32);
    auto flat = [&b](int n) {
        b.field(std::uint64_t{1} << n, 32).field(static_cast<std::uint64_t>(n), 32);
        b.field(0, n == 8 ? 4 : 3).field(0, n).field((1u << n) - 1, n);  // K 0, F 0, M - 1
        for (std::uint32_t s = 0; s < (1u << n); ++s)
            b.field(s, n);
    };
    flat(8);
    flat(6);
    flat(6);
    expected.clear();
    while (expected.size() < symbols) {
        if (expected.empty() || random() % 3 == 0) {
            const auto literal = static_cast<std::uint8_t>(random() % (random() % 2 ? 256 : 8));
            b.bit(0).code(literal, 8);
            expected.push_back(literal);
            continue;
        }
        const std::size_t reach = expected.size() < 8192 ? expected.size() : 8192;
        const std::size_t distance =
            random() % 4 == 0 ? 1 + random() % reach : 1 + random() % (reach < 16 ? reach : 16);
        const std::size_t length = 1 + random() % 64;
        b.bit(1).code(static_cast<std::uint32_t>((distance - 1) >> 7), 6);
        b.field((distance - 1) & 127, 7).code(static_cast<std::uint32_t>(length - 1), 6);
        for (std::size_t i = 0; i < length; ++i)
            expected.push_back(expected[expected.size() - distance]);
    }
    expected.resize(symbols);
    return b.bytes();
}

enum class Loop { kPlain, kFast };

// With progress false the decoder gets no progress function; stopAtCall stops at that call.
// With an areaBlock the sink is an AreaRecordingSink of that block.
inline DecodeOutcome RunDecoder(const std::vector<std::uint8_t>& stream, Loop loop,
                                bool progress = true, int stopAtCall = 0,
                                std::int32_t areaBlock = 0, int* areasOpened = nullptr) {
    DecodeOutcome out;
    ProgressScript script{&out.events, 0, stopAtCall};
    CurrentScript() = &script;
    MemoryBitSource source(stream.data(), stream.data() + stream.size());
    LzDecoder decoder(8, 13);
    RecordingSink plainSink(&out.events);
    AreaRecordingSink areaSink(&out.events, areaBlock > 0 ? areaBlock : 1);
    PackedBitSink& sink = areaBlock > 0 ? static_cast<PackedBitSink&>(areaSink) : plainSink;
    if (areaBlock > 0) script.areaSink = &areaSink;
    ProgressFn fn = progress ? ScriptedProgress : nullptr;
    out.result = loop == Loop::kFast ? decoder.decode(source, sink, fn)
                                     : decoder.decodePlain(source, sink, fn);
    sink.flushByte();
    out.bytes = areaBlock > 0 ? areaSink.bytes : plainSink.bytes;
    if (areasOpened != nullptr) *areasOpened = areaSink.opened;
    out.bitPosition = source.bitPosition();
    out.bitCounter = source.bitCounter;
    out.filled = decoder.filled;
    out.dropped = decoder.dropped;
    out.start = decoder.start;
    out.matchPosition = decoder.matchPosition;
    out.matchRemaining = decoder.matchRemaining;
    out.literalPending = decoder.literalPending;
    // Only the entries that hold symbols mean anything; the rest is as it was allocated.
    out.window.assign(decoder.window.data, decoder.window.data + decoder.filled);
    out.progressCalls = script.calls;
    CurrentScript() = nullptr;
    return out;
}

// Both loops must agree; the fast one also with unused bytes after the stream, which let it run
// up to the stream's last items instead of handing over at once. Gives the plain outcome.
inline DecodeOutcome RunBothLoops(const std::vector<std::uint8_t>& stream, bool padding = true,
                                  bool progress = true, int stopAtCall = 0) {
    const DecodeOutcome plain = RunDecoder(stream, Loop::kPlain, progress, stopAtCall);
    const DecodeOutcome fast = RunDecoder(stream, Loop::kFast, progress, stopAtCall);
    EXPECT_TRUE(fast == plain) << "the fast loop differs from the plain one (plain/fast): "
                               << Differences(plain, fast);
    if (padding) {
        std::vector<std::uint8_t> padded = stream;
        padded.resize(stream.size() + 64, 0);
        const DecodeOutcome plainPadded = RunDecoder(padded, Loop::kPlain, progress, stopAtCall);
        const DecodeOutcome fastPadded = RunDecoder(padded, Loop::kFast, progress, stopAtCall);
        EXPECT_TRUE(fastPadded == plainPadded)
            << "the fast loop differs from the plain one on the padded stream (plain/fast): "
            << Differences(plainPadded, fastPadded);
    }
    return plain;
}

// The fast loop into a sink with a put area whose room ends every block bytes, against the
// plain loop into one without; gives how many areas the fast loop opened.
inline int RunWithArea(const std::vector<std::uint8_t>& stream, std::int32_t block,
                       bool progress = true, int stopAtCall = 0) {
    const DecodeOutcome plain = RunDecoder(stream, Loop::kPlain, progress, stopAtCall);
    int opened = 0;
    const DecodeOutcome fast =
        RunDecoder(stream, Loop::kFast, progress, stopAtCall, block, &opened);
    EXPECT_TRUE(fast == plain) << "the fast loop into a put area differs (plain/fast): "
                               << Differences(plain, fast);
    return opened;
}

}  // namespace vl::testing
