/*
 * Writes a package from an outline and a source of contents. Each reading sends the source through
 * ParseBlocks, which gives back items in stream order while FileChecksums follows the raw bytes.
 * The first of the last two readings yields the checksums and symbol counts; from these come the
 * codes, the stream's exact length and so the header, which goes out before any item. The last
 * reading must then give the same items, encoded into OutputSink, whose finish() puts the package
 * checksum into the header.
 */
#include "tools/vlpack/package_writer.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "package/bit_sink.h"
#include "package/crc32.h"
#include "package/package_layout.h"
#include "tools/vlpack/block_reader.h"
#include "tools/vlpack/content_source.h"
#include "tools/vlpack/file_io.h"
#include "tools/vlpack/item_encoder.h"
#include "tools/vlpack/parallel_parse.h"
#include "tools/vlpack/smallest_parse.h"
#include "tools/vlpack/stream_writer.h"

namespace vl::pack {
namespace {

void Append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t bytes[4];
    StoreLe32(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

void AppendName(std::vector<std::uint8_t>& out, const std::string& name) {
    if (name.size() > static_cast<std::size_t>(kMaxNameLength))
        throw std::invalid_argument("name longer than 259 bytes: " + name);
    Append32(out, static_cast<std::uint32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

// Enforces the size limits before anything is written. Each file is tested before it is added,
// which keeps the 64-bit sum from wrapping, and the limit on the total lets WritePackage narrow it
// to 32 bits.
std::uint64_t ContentBytes(const PackageOutline& outline) {
    std::uint64_t total = 0;
    for (const PackageEntry& entry : outline.entries) {
        if (entry.size > kMaxFileSize)
            throw std::invalid_argument("file of 2^31 bytes or more: " + entry.name);
        total += entry.size;
    }
    if (total > kMaxContentBytes)
        throw std::invalid_argument("the files hold 2^28 bytes or more in all");
    return total;
}

// The header with the length in place and the checksum still 0.
std::vector<std::uint8_t> Header(const PackageOutline& outline,
                                 const std::vector<std::uint32_t>& checksums,
                                 std::uint64_t streamBytes) {
    std::vector<std::uint8_t> out(kFirstEntryOffset, 0);
    StoreLe32(out.data() + kFolderCountOffset, static_cast<std::uint32_t>(outline.folders.size()));
    StoreLe32(out.data() + kFileCountOffset, static_cast<std::uint32_t>(outline.entries.size()));
    for (const std::string& folder : outline.folders)
        AppendName(out, folder);
    for (std::size_t i = 0; i < outline.entries.size(); ++i) {
        const PackageEntry& entry = outline.entries[i];
        Append32(out, static_cast<std::uint32_t>(entry.size));
        Append32(out, checksums[i]);
        // Low half first, so the two words together form one little-endian 64-bit value.
        Append32(out, static_cast<std::uint32_t>(entry.fileTime));
        Append32(out, static_cast<std::uint32_t>(entry.fileTime >> 32));
        AppendName(out, entry.name);
    }
    if (out.size() + streamBytes > 0x7FFFFFFFu)
        throw std::invalid_argument("package of 2^31 bytes or more");
    StoreLe32(out.data() + kTotalLengthOffset,
              static_cast<std::uint32_t>(out.size() + streamBytes));
    return out;
}

// Each file's checksum, from the contents of all files one after another.
class FileChecksums {
  public:
    // The table has to exist before fold uses it, and empty files at the front must be passed over
    // before the first byte arrives.
    explicit FileChecksums(const PackageOutline& outline) : outline_(outline) {
        Crc32::ensureTable();
        skipEmpty();
    }

    // Splits the bytes at file boundaries, as one call may end a file and begin another. With
    // files of 3 and 5 bytes, a call with 4 bytes gives 3 to the first, stores its checksum and
    // leaves the second at at_ = 1. The current file has bytes left whenever the loop starts, so
    // run is at least 1.
    void fold(const std::uint8_t* bytes, std::size_t count) {
        const std::uint32_t* table = Crc32::table();
        while (count > 0) {
            if (file_ == outline_.entries.size())
                throw std::logic_error("the contents run past the files");
            const std::uint64_t left = outline_.entries[file_].size - at_;
            const std::size_t run = left < count ? static_cast<std::size_t>(left) : count;
            // The top byte of the state, mixed with the input byte, picks the table entry. The
            // state lives on between calls, so it does not matter where blocks divide a file.
            for (std::size_t i = 0; i < run; ++i)
                state_ = (state_ << 8) ^ table[(state_ >> 24) ^ bytes[i]];
            bytes += run;
            count -= run;
            at_ += run;
            if (at_ == outline_.entries[file_].size) {
                done_.push_back(~state_);
                nextFile();
            }
        }
    }
    // All of them, once every file's bytes were folded.
    const std::vector<std::uint32_t>& finish() {
        if (file_ != outline_.entries.size())
            throw std::logic_error("the contents end before the files do");
        return done_;
    }

  private:
    void nextFile() {
        ++file_;
        at_ = 0;
        state_ = Crc32::kInitial;
        skipEmpty();
    }
    // Gives empty files the checksum 0 without making them current. Otherwise those at the end
    // would stay open, since fold does nothing once the bytes run out, and finish() would throw.
    void skipEmpty() {
        while (file_ < outline_.entries.size() && outline_.entries[file_].size == 0) {
            done_.push_back(0);
            ++file_;
        }
    }

    const PackageOutline& outline_;
    std::vector<std::uint32_t> done_;
    std::size_t file_ = 0;
    std::uint64_t at_ = 0;
    std::uint32_t state_ = Crc32::kInitial;
};

// The package's bytes on their way out, gathered into large writes, the package checksum
// folded in as they pass.
class OutputSink final : public PackedBitSink {
  public:
    explicit OutputSink(PackageOutput& out) : out_(out) {
        Crc32::ensureTable();
        table_ = Crc32::table();
    }

    // With no bits held this adds no byte, so a repeated call is harmless. A partly filled byte is
    // stored as a whole one, so bits put afterwards begin a new byte.
    void flushByte() override {
        if (bitsHeld == 0) return;
        buffer_.push_back(static_cast<std::uint8_t>(byteBuilt));
        byteBuilt = 0;
        bitsHeld = 0;
        if (buffer_.size() >= kBufferBytes) drain();
    }
    void putBytes(const std::vector<std::uint8_t>& bytes) {
        flushByte();
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        if (buffer_.size() >= kBufferBytes) drain();
    }
    // Items through the encoder, which takes over the bits held and hands back what is left
    // of a byte.
    void putItems(ItemEncoder& encoder, const std::vector<Item>& items) {
        // A complete byte may still be waiting; it goes out first, so the encoder takes over only
        // an unfinished one. The encoder appends to buffer_ itself, and its leftover bits return
        // to the sink, where the next call carries on at the same bit.
        if (bitsHeld == 8) flushByte();
        encoder.start(byteBuilt, bitsHeld);
        encoder.put(items, buffer_);
        byteBuilt = encoder.pendingBits();
        bitsHeld = encoder.pendingCount();
        if (buffer_.size() >= kBufferBytes) drain();
    }
    // Writes out what is held, fills in the checksum, and tells how many bytes there were.
    std::uint64_t finish() {
        // The last byte and the buffer must be out before crc_ is final and the checksum's place
        // can be rewritten. The rewrite goes straight to the output, so it changes neither crc_
        // nor written_.
        flushByte();
        drain();
        std::uint8_t checksum[4];
        StoreLe32(checksum, ~crc_);
        out_.rewrite(kPackageChecksumOffset, checksum, 4);
        return written_;
    }

  private:
    void drain() {
        // Bytes before kChecksummedFromOffset are written but not folded, even when spread over
        // several drains. If the offset were 8 and the first drain held 5 bytes, from would be 8
        // and nothing would be folded; the next drain would begin at 8 - 5 = 3.
        std::size_t from = written_ >= kChecksummedFromOffset
                               ? 0
                               : static_cast<std::size_t>(kChecksummedFromOffset - written_);
        for (std::size_t i = from; i < buffer_.size(); ++i)
            crc_ = (crc_ << 8) ^ table_[(crc_ >> 24) ^ buffer_[i]];
        out_.write(buffer_.data(), buffer_.size());
        written_ += buffer_.size();
        buffer_.clear();
    }

    static constexpr std::size_t kBufferBytes = std::size_t{1} << 16;
    PackageOutput& out_;
    const std::uint32_t* table_ = nullptr;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t written_ = 0;
    std::uint32_t crc_ = Crc32::kInitial;
};

// The readings of the source: with --best, its rounds, then two; each its share of the work.
class Readings {
  public:
    Readings(const PackageOutline& outline, ContentSource& source, const PackOptions& options,
             std::uint64_t total)
        : outline_(outline),
          source_(source),
          options_(options),
          total_(total),
          planned_(options.mode == PackMode::kSmallest ? kMostSmallestRounds + 3 : 2) {}

    // One reading: each block's items to take, in order. Gives the files' checksums.
    std::vector<std::uint32_t> read(const ParseRule& rule,
                                    const std::function<void(const std::vector<Item>&)>& take) {
        FileChecksums checksums(outline_);
        source_.restart();
        BlockReader reader(source_);
        std::uint64_t done = 0;
        const double share = 1.0 / planned_;
        const double first = share * count_++;
        ParseBlocks(reader, rule, options_.threads,
                    [&](const Block& block, const std::vector<Item>& items) {
                        // A block's bytes begin with its history, which was folded with the blocks
                        // before it; only its own bytes count towards the checksums and the
                        // progress.
                        checksums.fold(block.bytes.data() + block.history,
                                       static_cast<std::size_t>(block.own()));
                        take(items);
                        done += static_cast<std::uint64_t>(block.own());
                        if (options_.progress)
                            options_.progress(first + share * static_cast<double>(done) /
                                                          static_cast<double>(total_));
                    });
        return checksums.finish();
    }

    // The last two readings' progress follows the rounds, however many there were.
    void beforeTheLastTwo() { count_ = planned_ - 2; }

  private:
    const PackageOutline& outline_;
    ContentSource& source_;
    const PackOptions& options_;
    std::uint64_t total_;
    int planned_;  // at most, for the progress
    int count_ = 0;
};

// --best: the rounds that choose the prices of the final parse (none: the default parse's).
std::optional<ItemCounts> SmallestPrices(Readings& readings) {
    // Each round costs a whole reading of the source and keeps only the symbol counts; its
    // checksums are dropped, as only the last two readings are compared.
    return SmallestRounds([&readings](const ParseRule& rule) {
        ItemCounts counts;
        readings.read(rule,
                      [&counts](const std::vector<Item>& items) { CountInto(counts, items); });
        return counts;
    });
}

// The second reading must see the contents the header describes.
void ExpectUnchanged(const PackageOutline& outline, const std::vector<std::uint32_t>& first,
                     const std::vector<std::uint32_t>& second) {
    // finish() has made sure that both vectors hold one checksum per entry, so one index serves
    // all three. The items have gone to the sink by now, so a throw leaves the output without its
    // final checksum.
    for (std::size_t i = 0; i < first.size(); ++i)
        if (first[i] != second[i])
            throw PackError("file '" + outline.entries[i].name +
                            "': its source changed while it was read");
}

}  // namespace

void WritePackage(const PackageOutline& outline, ContentSource& source, const PackOptions& options,
                  PackageOutput& out) {
    const std::uint64_t total = ContentBytes(outline);
    OutputSink sink(out);
    if (outline.entries.empty()) {
        sink.putBytes(Header(outline, {}, 0));
        sink.finish();
        return;
    }
    // A thread more than the cores or the blocks only costs memory.
    PackOptions useful = options;
    useful.threads = UsefulThreads(options.threads, std::thread::hardware_concurrency(), total);
    Readings readings(outline, source, useful, total);
    std::optional<ItemCounts> prices;
    if (options.mode == PackMode::kSmallest) prices = SmallestPrices(readings);
    // The rule points into prices, which must therefore outlive both readings below. Sharing one
    // rule keeps their items equal, and the codes and the length reckoned from the first reading
    // hold only for equal items.
    const ParseRule rule(options.mode, prices ? &*prices : nullptr);
    readings.beforeTheLastTwo();
    // The first reading: the files' checksums and how often the items use each symbol.
    ItemCounts counts;
    const std::vector<std::uint32_t> checksums = readings.read(
        rule, [&counts](const std::vector<Item>& items) { CountInto(counts, items); });
    const StreamCodes codes = MakeCodes(counts);
    // Rounds up to whole bytes: 17 bits take (17 + 7) / 8 = 3. The bit count has to include what
    // PutStreamStart writes, as the length check at the end covers everything after the header.
    const std::uint64_t streamBytes = static_cast<std::uint64_t>(StreamBits(counts, codes) + 7) / 8;
    const std::vector<std::uint8_t> header = Header(outline, checksums, streamBytes);
    sink.putBytes(header);
    PutStreamStart(sink, static_cast<std::uint32_t>(total), codes);
    // The second: the same items again, now in their codes.
    ItemEncoder encoder(codes);
    ExpectUnchanged(outline, checksums, readings.read(rule, [&](const std::vector<Item>& items) {
        sink.putItems(encoder, items);
    }));
    // The header with the total length has already gone to the sink, so a difference can only be
    // reported here.
    if (sink.finish() != header.size() + streamBytes)
        throw std::logic_error("the stream's length differs from its reckoning");
    if (options.progress) options.progress(1.0);
}

namespace {

class VectorOutput final : public PackageOutput {
  public:
    void write(const std::uint8_t* bytes, std::size_t count) override {
        bytes_.insert(bytes_.end(), bytes, bytes + count);
    }
    // Overwrites in place without growing the vector, so the range must already have been written.
    void rewrite(std::size_t offset, const std::uint8_t* bytes, std::size_t count) override {
        std::copy(bytes, bytes + count, bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> WritePackage(const PackageContents& contents, PackMode mode,
                                       const PackProgress& progress, int threads) {
    PackageOutline outline;
    outline.folders = contents.folders;
    for (const PackageFile& file : contents.files)
        outline.entries.push_back({file.name, file.contents.size(), file.fileTime});
    MemorySource source(contents.files);
    VectorOutput out;
    WritePackage(outline, source, {mode, threads, progress}, out);
    // bytes_ is a member, so without the move the return would copy the whole package.
    return std::move(out.bytes_);
}

}  // namespace vl::pack
