// What both decoder benchmarks measure with: the timing rule and zlib as the yardstick.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace vl::bench {

using Bytes = std::vector<std::uint8_t>;

// The best time of a few rounds, each repeating the work for at least a fifth of a second.
template <typename Work>
double SecondsPerRun(const Work& work) {
    using Clock = std::chrono::steady_clock;
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        int runs = 0;
        const auto start = Clock::now();
        double elapsed = 0;
        do {
            work();
            ++runs;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        } while (elapsed < 0.2);
        best = std::min(best, elapsed / runs);
    }
    return best;
}

// gzip -9, whose inflate checks a CRC-32 as our sinks check theirs; with windowBits 13, the same
// with the package format's 8 KB window.
inline Bytes Gzip(const Bytes& data, int windowBits = 15) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, windowBits + 16, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())) + 64);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Inflates into out, which has the size of the contents; false when the stream is not whole.
inline bool Gunzip(const Bytes& packed, Bytes& out) {
    z_stream z{};
    inflateInit2(&z, 15 + 16);
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const bool whole = inflate(&z, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&z);
    return whole;
}

}  // namespace vl::bench
