// Sizes and speeds of the package format against gzip -9 (zlib) and xz -9 (liblzma) on the same
// inputs, in the same run. Not a test: it prints a table.
//
//   vl_bench [--export DIR] [FILE...]
//       the fixed corpus, then each named file as one more input; a named folder is one input,
//       its files one after another in name order (the Win32 build's payload/files is the
//       product's payload). --export also writes the inputs and their streams into DIR, where
//       the Win32 build's decode_bench.exe reads them under Wine.
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/decode_sink.h"
#include "package/bit_sink.h"
#include "package/bit_source.h"
#include "package/crc32.h"
#include "package/lz_decoder.h"
#include "platform/host/host_services.h"
#include "platform/platform.h"
#include "tools/vlpack/package_writer.h"
#include "tools/vlpack/parse.h"
#include "tools/vlpack/stream_writer.h"

namespace {

using Bytes = vl::bench::Bytes;
using Clock = std::chrono::steady_clock;

// One row of every table. The name is printed as it stands and, with dashes for spaces, becomes a
// file name on export; the name "random" also keeps an input out of the second corpus sum in main.
struct Input {
    std::string name;
    Bytes data;
};

// Reads in binary mode, so that no byte is translated, and ends the whole program when the file
// cannot be opened: a table without one of its inputs would not be comparable.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vl_bench: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file, or a folder's files concatenated in the order of their paths.
Bytes ReadInput(const std::string& path) {
    namespace fs = std::filesystem;
    // A path that does not exist is no directory either, so it ends in ReadFile's error message
    // and exit.
    if (!fs::is_directory(path)) return ReadFile(path);
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory iteration has no specified order. Sorting makes the concatenation, and with it the
    // sizes, repeatable from run to run.
    std::sort(files.begin(), files.end());
    Bytes all;
    for (const fs::path& file : files) {
        const Bytes data = ReadFile(file.string());
        all.insert(all.end(), data.begin(), data.end());
    }
    return all;
}

// The package as the setup carries it: one file entry, then the stream.
struct Packed {
    // Only the stream is decoded and exported; packageSize serves the size table alone.
    Bytes stream;
    std::size_t packageSize;
};
// Packs in two steps: Parse turns the data into items according to the mode, and WriteStream
// encodes these. The times for packing in main cover both steps.
Packed Pack(const Bytes& data, vl::pack::PackMode mode) {
    const std::vector<vl::pack::Item> items =
        vl::pack::Parse(data.data(), static_cast<std::int64_t>(data.size()), mode, {});
    Packed p;
    p.stream = vl::pack::WriteStream(items, static_cast<std::uint32_t>(data.size()));
    // The fixed part is 44 bytes, so a stream of 1000 bytes counts as 1044. This keeps the
    // comparison fair to gzip and xz, whose sizes include their own headers and trailers.
    p.packageSize = 16 + 20 + 8 + p.stream.size();  // header, one entry with an 8-byte name
    return p;
}

// The caller must know the unpacked size. A failure is only reported here; the buffer is still
// returned, and the round-trip comparison in main is what stops the program.
Bytes Gunzip(const Bytes& packed, std::size_t size) {
    Bytes out(size);
    if (!vl::bench::Gunzip(packed, out)) std::fprintf(stderr, "vl_bench: inflate failed\n");
    return out;
}

Bytes Xz(const Bytes& data) {
    // The bound is the worst case for a single-call encoding, so incompressible data fits too; the
    // buffer is cut to the real length afterwards.
    Bytes out(lzma_stream_buffer_bound(data.size()));
    std::size_t size = 0;
    lzma_easy_buffer_encode(9, LZMA_CHECK_CRC64, nullptr, data.data(), data.size(), out.data(),
                            &size, out.size());  // xz -9
    out.resize(size);
    return out;
}

// As with Gunzip, the output buffer is allocated on each call, so the timed runs of all decoders
// include that cost.
Bytes Unxz(const Bytes& packed, std::size_t size) {
    Bytes out(size);
    // The largest value switches off liblzma's memory limit, which could otherwise refuse a stream
    // made with the large dictionary of level 9.
    std::uint64_t limit = UINT64_MAX;
    // Both are positions that the decoder reads as its starting points and advances, so they must
    // begin at zero.
    std::size_t in = 0, done = 0;
    if (lzma_stream_buffer_decode(&limit, 0, nullptr, packed.data(), &in, packed.size(), out.data(),
                                  &done, out.size()) != LZMA_OK)
        std::fprintf(stderr, "vl_bench: xz decoding failed\n");
    return out;
}

// Which decoder loop to time: decode with a progress function, decodePlain with the same function,
// or decode with a null one. The difference between the first and the last is the price of the
// progress calls.
enum class Loop { kFast, kPlain, kFastWithoutProgress };

Bytes Decode(const Bytes& stream, std::size_t size, Loop loop) {
    // One byte more than the contents need; the resize below drops it, so that the result can be
    // compared with the input directly.
    Bytes out(size + 1);
    vl::MemoryBitSource source(stream.data(), stream.data() + stream.size());
    vl::LzDecoder decoder(8, 13);
    vl::bench::ChecksummingSink sink(out.data());
    const int ok = loop == Loop::kPlain  ? decoder.decodePlain(source, sink, vl::bench::GoOn)
                   : loop == Loop::kFast ? decoder.decode(source, sink, vl::bench::GoOn)
                                         : decoder.decode(source, sink, nullptr);
    // The sink holds back the latest byte until the next one arrives. Without this flush the last
    // byte of the contents would never reach the buffer.
    sink.flushByte();
    if (!ok) std::fprintf(stderr, "vl_bench: the package decoder failed\n");
    out.resize(size);
    return out;
}

void WriteFile(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out) {
        std::fprintf(stderr, "vl_bench: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// Each input as NAME.raw and its default stream as NAME.vl, and their names in order in
// inputs.txt (spaces become dashes); then each again as NAME--best with its --best stream.
template <typename Rows>
void Export(const std::string& folder, const std::vector<Input>& inputs, const Rows& rows) {
    std::filesystem::create_directories(folder);
    std::string names;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::string name = inputs[i].name;
        std::replace(name.begin(), name.end(), ' ', '-');
        WriteFile(folder + "/" + name + ".raw", inputs[i].data);
        WriteFile(folder + "/" + name + ".vl", rows[i].best.stream);
        names += name + "\n";
    }
    // The --best streams as inputs of their own, so that the Win32 program decodes them too.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::string name = inputs[i].name + "--best";
        std::replace(name.begin(), name.end(), ' ', '-');
        WriteFile(folder + "/" + name + ".raw", inputs[i].data);
        WriteFile(folder + "/" + name + ".vl", rows[i].smallest.stream);
        names += name + "\n";
    }
    // The list holds all default names first and then all --best names, for example "whole-corpus"
    // and later "whole-corpus--best".
    WriteFile(folder + "/inputs.txt", Bytes(names.begin(), names.end()));
}

// Decimal megabytes: 2,500,000 bytes are 2.5.
double Megabytes(std::size_t bytes) {
    return static_cast<double>(bytes) / 1e6;
}

}  // namespace

// Runs in phases that build on each other: collect the inputs, pack each one and prove every round
// trip, time the decoders, export if asked, and last print the packing times kept from the first
// phase.
int main(int argc, char** argv) {
    vl::os::Install(vl::os::HostToolServices());
    // Must come before the first Decode, since the sink takes the table's address when it is
    // constructed.
    vl::Crc32::ensureTable();

    // --export DIR: the inputs and their streams as files, for the Win32 decode benchmark.
    std::string exportDir;
    if (argc >= 3 && std::string(argv[1]) == "--export") {
        exportDir = argv[2];
        // Shifts the arguments so that the files start at argv[1] either way: "vl_bench --export
        // out a b" has argc 5, which becomes 3, with "a" at argv[1].
        argc -= 2;
        argv += 2;
    }

    std::vector<Input> inputs;
    inputs.push_back({"text", ReadFile(VL_BENCH_CORPUS "/licences.txt")});
    inputs.push_back({"executable", ReadFile(VL_BENCH_CORPUS "/zlib1.dll")});
    Bytes random(32768);
    // The seed is fixed and the standard defines this generator's sequence exactly, so the random
    // input is the same in every run.
    std::mt19937 generator(20021);
    for (std::uint8_t& b : random)
        b = static_cast<std::uint8_t>(generator());
    inputs.push_back({"random", random});
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        // Without this, "payload/files/" would give an empty name instead of "files". A lone "/"
        // is left as it is.
        while (name.size() > 1 && name.back() == '/')
            name.pop_back();
        const std::size_t slash = name.find_last_of('/');
        inputs.push_back(
            {slash == std::string::npos ? name : name.substr(slash + 1), ReadInput(argv[i])});
    }
    // The whole corpus as one package; and without the random data, which no coder shrinks and
    // on which the format spends a flag bit per byte.
    Input all{"whole corpus", {}};
    Input compressible{"whole corpus without random", {}};
    for (const Input& in : inputs) {
        all.data.insert(all.data.end(), in.data.begin(), in.data.end());
        if (in.name != "random")
            compressible.data.insert(compressible.data.end(), in.data.begin(), in.data.end());
    }
    // Added only after the loop, so that neither sum contains the other and the vector does not
    // grow while it is being iterated.
    inputs.push_back(all);
    inputs.push_back(compressible);

    std::printf(
        "Compressed sizes (bytes; the package with one file entry, gzip -9 and xz -9 files)\n\n");
    std::printf(
        "| input | bytes | vlpack fast | vlpack default | vlpack --best | gzip -9 | xz -9 | "
        "default/fast | --best/default | default/gzip | --best/gzip | default/xz | "
        "gzip -9, 8 KB window | default/that | --best/that |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    // The fields follow PackMode, not the command line: best is vlpack's default, and smallest is
    // its --best. The last three are seconds for one packing run.
    struct Row {
        Packed fast, best, smallest;
        Bytes gzip, xz;
        double packFast, packBest, packSmallest;
    };
    std::vector<Row> rows;
    for (const Input& in : inputs) {
        Row row;
        const auto t0 = Clock::now();
        row.fast = Pack(in.data, vl::pack::PackMode::kFast);
        const auto t1 = Clock::now();
        row.best = Pack(in.data, vl::pack::PackMode::kBest);
        const auto t2 = Clock::now();
        row.smallest = Pack(in.data, vl::pack::PackMode::kSmallest);
        const auto t3 = Clock::now();
        row.packFast = std::chrono::duration<double>(t1 - t0).count();
        row.packBest = std::chrono::duration<double>(t2 - t1).count();
        row.packSmallest = std::chrono::duration<double>(t3 - t2).count();
        row.gzip = vl::bench::Gzip(in.data);
        row.xz = Xz(in.data);
        // Only the size is kept, as this variant is never decoded here.
        const std::size_t gzipSmallWindow = vl::bench::Gzip(in.data, 13).size();
        const auto best = static_cast<double>(row.best.packageSize);
        const auto smallest = static_cast<double>(row.smallest.packageSize);
        // Each ratio divides the first named size by the second, so below 1 means the first is
        // smaller: 500 bytes against 1000 print as 0.500.
        std::printf(
            "| %s | %zu | %zu | %zu | %zu | %zu | %zu | %.3f | %.3f | %.3f | %.3f | %.3f | %zu | "
            "%.3f | %.3f |\n",
            in.name.c_str(), in.data.size(), row.fast.packageSize, row.best.packageSize,
            row.smallest.packageSize, row.gzip.size(), row.xz.size(), best / row.fast.packageSize,
            smallest / best, best / row.gzip.size(), smallest / row.gzip.size(),
            best / row.xz.size(), gzipSmallWindow, best / gzipSmallWindow,
            smallest / gzipSmallWindow);
        // Every stream must give back its input exactly before any decoding speed is measured; the
        // timed runs later discard their output unchecked.
        if (Decode(row.best.stream, in.data.size(), Loop::kFast) != in.data ||
            Decode(row.smallest.stream, in.data.size(), Loop::kFast) != in.data ||
            Decode(row.fast.stream, in.data.size(), Loop::kFast) != in.data ||
            Gunzip(row.gzip, in.data.size()) != in.data ||
            Unxz(row.xz, in.data.size()) != in.data) {
            std::fprintf(stderr, "vl_bench: a round trip failed on %s\n", in.name.c_str());
            return 1;
        }
        // One row per input, in the same order; the loops below and Export index both vectors
        // together.
        rows.push_back(std::move(row));
    }

    std::printf(
        "\nDecoding (MB/s of output; ours into a sink that stores and checksums each "
        "byte, with a progress function)\n\n");
    std::printf(
        "| input | ours, fast loop | ours, plain loop | zlib inflate | xz | ours/xz | "
        "ours/zlib | fast loop without progress function | that/zlib | fast loop on --best | "
        "--best/default |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const Bytes& data = inputs[i].data;
        const Row& row = rows[i];
        const double fast =
            vl::bench::SecondsPerRun([&] { Decode(row.best.stream, data.size(), Loop::kFast); });
        const double plain =
            vl::bench::SecondsPerRun([&] { Decode(row.best.stream, data.size(), Loop::kPlain); });
        const double quiet = vl::bench::SecondsPerRun(
            [&] { Decode(row.best.stream, data.size(), Loop::kFastWithoutProgress); });
        const double gz = vl::bench::SecondsPerRun([&] { Gunzip(row.gzip, data.size()); });
        const double xz = vl::bench::SecondsPerRun([&] { Unxz(row.xz, data.size()); });
        const double smallest = vl::bench::SecondsPerRun(
            [&] { Decode(row.smallest.stream, data.size(), Loop::kFast); });
        const double mb = Megabytes(data.size());
        // Speeds are megabytes over seconds, but ratios of speeds are ratios of times turned
        // round: with fast at 0.02 s and xz at 0.05 s, ours/xz is 0.05 / 0.02 = 2.50, that is,
        // ours is 2.5 times as fast.
        std::printf(
            "| %s | %.1f | %.1f | %.1f | %.1f | %.2f | %.2f | %.1f | %.2f | %.1f | %.2f |\n",
            inputs[i].name.c_str(), mb / fast, mb / plain, mb / gz, mb / xz, xz / fast, gz / fast,
            mb / quiet, gz / quiet, mb / smallest, fast / smallest);
    }

    // Comes after the checks and the decoding times, so the exported streams have all passed their
    // round trip.
    if (!exportDir.empty()) Export(exportDir, inputs, rows);

    std::printf("\nPacking (MB/s of input, one run each)\n\n");
    std::printf("| input | vlpack fast | vlpack default | vlpack --best |\n|---|---:|---:|---:|\n");
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Uses the single runs timed while the rows were built, so these figures vary more than
        // the decoding ones, which are the best of several rounds.
        const double mb = Megabytes(inputs[i].data.size());
        std::printf("| %s | %.1f | %.1f | %.1f |\n", inputs[i].name.c_str(), mb / rows[i].packFast,
                    mb / rows[i].packBest, mb / rows[i].packSmallest);
    }
#if defined(__SANITIZE_ADDRESS__)
    std::printf("\n(built with AddressSanitizer: the speeds are not representative)\n");
#endif
    return 0;
}
