// The decoder as the setup runs it, i686 code under Wine (or on Windows), against zlib's inflate
// built for the same machine, on the inputs that vl_bench --export wrote. Not a test: it prints
// a table.
//
//   decode_bench DIR    DIR/inputs.txt names the inputs; NAME.raw is one, NAME.vl its stream
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/decode_sink.h"
#include "package/bit_source.h"
#include "package/crc32.h"
#include "package/lz_decoder.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"

namespace {

using vl::bench::Bytes;
using vl::bench::Gunzip;
using vl::bench::Gzip;
using vl::bench::SecondsPerRun;

// Leaves the reaction to a missing file to the caller, as main words its message differently for
// the list and for an input. On success the old contents of data are replaced.
bool ReadFile(const std::string& path, Bytes& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Decodes into a buffer the caller has already sized, so the timed runs allocate no output. The
// sink writes through a plain pointer with no bounds check, so out must have room for the whole
// contents. Only a return value of 1 counts as success.
bool Decode(const Bytes& stream, Bytes& out, vl::ProgressFn progress = vl::bench::GoOn) {
    vl::MemoryBitSource source(stream.data(), stream.data() + stream.size());
    vl::LzDecoder decoder(8, 13);
    vl::bench::ChecksummingSink sink(out.data());
    const int ok = decoder.decode(source, sink, progress);
    // Stores the byte the sink still holds; out is complete only after this.
    sink.flushByte();
    return ok == 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means a wrong command line; 1 means an input that could not be read or did not
    // decode.
    if (argc != 2) {
        std::fprintf(stderr, "usage: decode_bench DIR (written by vl_bench --export DIR)\n");
        return 2;
    }
    vl::os::Install(vl::os::Win32Services());
    // Must precede the first Decode, whose sink takes the table's address on construction.
    vl::Crc32::ensureTable();
    const std::string folder = argv[1];
    Bytes list;
    if (!ReadFile(folder + "/inputs.txt", list)) {
        std::fprintf(stderr, "decode_bench: no %s/inputs.txt\n", folder.c_str());
        return 1;
    }
    // The width comes from the pointer size: 4 bytes print as 32-bit code, 8 as 64-bit.
    std::printf(
        "Decoding, %zu-bit code (MB/s of output; ours into a sink that stores and checksums each "
        "byte, with a progress function; zlib inflate of gzip -9)\n\n",
        sizeof(void*) * 8);
    std::printf(
        "| input | bytes | ours | zlib inflate | ours/zlib | ours without progress function | "
        "that/zlib |\n|---|---:|---:|---:|---:|---:|---:|\n");
    const std::string names(list.begin(), list.end());
    std::size_t from = 0;
    // For "text\nrandom\n" the newlines are at 4 and 11, so from goes 0, 5, 12 and stops at the
    // length of 12. A last name without a newline runs to the end of the list.
    while (from < names.size()) {
        std::size_t to = names.find('\n', from);
        if (to == std::string::npos) to = names.size();
        const std::string name = names.substr(from, to - from);
        from = to + 1;
        if (name.empty()) continue;
        Bytes raw, stream;
        if (!ReadFile(folder + "/" + name + ".raw", raw) ||
            !ReadFile(folder + "/" + name + ".vl", stream)) {
            std::fprintf(stderr, "decode_bench: cannot read %s\n", name.c_str());
            return 1;
        }
        // Made afresh from the raw input, outside the timing; the export holds no gzip file.
        const Bytes gzip = Gzip(raw);
        // The buffer for ours has one spare byte, which is why the check below compares only the
        // length of raw, while theirs is compared whole.
        Bytes ours(raw.size() + 1), theirs(raw.size());
        // The timed runs ignore what Decode and Gunzip return, so correctness is settled here
        // first.
        if (!Decode(stream, ours) || !std::equal(raw.begin(), raw.end(), ours.begin()) ||
            !Gunzip(gzip, theirs) || theirs != raw) {
            std::fprintf(stderr, "decode_bench: a round trip failed on %s\n", name.c_str());
            return 1;
        }
        const double fast = SecondsPerRun([&] { Decode(stream, ours); });
        const double quiet = SecondsPerRun([&] { Decode(stream, ours, nullptr); });
        const double gz = SecondsPerRun([&] { Gunzip(gzip, theirs); });
        const double mb = static_cast<double>(raw.size()) / 1e6;
        // Time ratios again, zlib's over ours: above 1 means our decoder is the faster one.
        std::printf("| %s | %zu | %.1f | %.1f | %.2f | %.1f | %.2f |\n", name.c_str(), raw.size(),
                    mb / fast, mb / gz, gz / fast, mb / quiet, gz / quiet);
    }
    return 0;
}
