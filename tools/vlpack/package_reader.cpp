/*
 * Takes a package apart in memory: its length and checksum, the header's folder and file lists,
 * and on request the compressed stream, which is cut into the files' contents in header order.
 * Faults are not thrown but gathered as texts in the result. One that leaves the following bytes
 * without a known position ends the reading, while others are noted and the reading goes on, so
 * that one run reports as much as it can. The decoder writes into BoundedSink, whose count is then
 * compared with the sizes the header states.
 */
#include "tools/vlpack/package_reader.h"

#include <cstdio>

#include "package/bit_sink.h"
#include "package/bit_source.h"
#include "package/crc32.h"
#include "package/header_reader.h"
#include "package/lz_decoder.h"
#include "package/package_layout.h"
#include "package/package_view.h"
#include "tools/vlpack/names.h"
#include "tools/vlpack/stream_writer.h"

namespace vl::pack {
namespace {

// Keeps the bytes the files account for and only counts any beyond them, so that a forged bit
// count cannot make the reader hold more than the header announced. Progress is told once per
// mebibyte: a test of the count per byte, so that a decode without a display runs as fast.
class BoundedSink final : public PackedBitSink {
  public:
    // Keeps references to out and progress, so both must outlive the sink.
    BoundedSink(std::vector<std::uint8_t>& out, std::uint64_t limit, const DecodeProgress& progress)
        : out_(out), limit_(limit), progress_(progress) {}
    // Does nothing when no bits are held, so the closing call after a decode adds no byte if the
    // stream ended on a byte boundary.
    void flushByte() override {
        if (bitsHeld == 0) return;
        // With a limit of 10 and a stream of 12 bytes, out ends with 10 and count with 12, which
        // is how the reader notices the surplus.
        if (out_.size() < limit_) out_.push_back(static_cast<std::uint8_t>(byteBuilt));
        ++count;
        byteBuilt = 0;
        bitsHeld = 0;
        // The mask leaves zero only at multiples of 2^20. Since count is at least that here and
        // limit_ no smaller, the division never meets a zero and the share never passes 1.
        if ((count & kProgressMask) == 0 && progress_ && count <= limit_)
            progress_(static_cast<double>(count) / static_cast<double>(limit_));
    }
    std::uint64_t count = 0;

  private:
    static constexpr std::uint64_t kProgressMask = (std::uint64_t{1} << 20) - 1;
    std::vector<std::uint8_t>& out_;
    std::uint64_t limit_;
    const DecodeProgress& progress_;
};

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Called only after ReadPackageCounts has refused the counts. The order of the tests matters:
// after a failed read the counts say nothing, and a negative file count is what remains when the
// other two causes are ruled out.
std::string CountsProblem(const HeaderReader& reader, std::int32_t folders, std::int32_t files) {
    if (reader.failed) return "header: cut short before its two counts";
    if (folders < 0) return "header: negative folder count " + std::to_string(folders);
    return "header: negative file count " + std::to_string(files);
}

// A name the setup refuses, with why; its control characters spelled out, so that a forged name
// cannot play tricks on the terminal.
std::string NamedProblem(const char* kind, std::int32_t index, const std::string& name) {
    std::string shown;
    for (char c : AnsiToUtf8(name)) {
        // The cast keeps the bytes of UTF-8 sequences, which a signed char would make negative and
        // so smaller than 0x20. An escape character, byte 0x1B, comes out as the four characters
        // \x1B.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            shown += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
        shown += escaped;
    }
    // Entries are counted from 1 in messages, from 0 in the loops.
    return std::string("header: ") + kind + " entry " + std::to_string(index + 1) + " '" + shown +
           "': " + NameProblem(name);
}

}  // namespace

DecodedPackage ReadPackageBytes(const std::vector<std::uint8_t>& bytes, bool decode,
                                const DecodeProgress& progress) {
    DecodedPackage result;
    // Must come before the cast below, which could not hold a larger size.
    if (bytes.size() > 0x7FFFFFFFu) {
        result.problems.push_back("not a package: 2^31 bytes or more");
        return result;
    }
    const auto size = static_cast<std::int32_t>(bytes.size());
    PackageView view;
    view.loadBytes(bytes.data(), size);
    if (view.data == nullptr) {
        // Tells the two reasons for a refusal apart. The size is tested first because reading the
        // stored length needs four bytes to be there.
        if (size < kMinimumPackageSize) {
            result.problems.push_back("not a package: " + std::to_string(size) +
                                      " bytes, fewer than the 16 of a header");
        } else {
            result.problems.push_back("not a package: its stored length " +
                                      std::to_string(LoadLe32(bytes.data())) +
                                      " differs from its size " + std::to_string(size));
        }
        return result;
    }
    result.recognised = true;
    result.storedChecksum = LoadLe32(view.data + kPackageChecksumOffset);
    // A wrong checksum does not end the reading: the header and the files' own checksums can still
    // show where the damage lies.
    if (!view.checksumMatches()) {
        result.problems.push_back(
            "package checksum " + Hex(result.storedChecksum) + " stored, " +
            Hex(Crc32::compute(view.data + kChecksummedFromOffset, size - kChecksummedFromOffset)) +
            " computed");
    }

    HeaderReader reader(view.data, view.size);
    std::int32_t folderCount = 0;
    std::int32_t fileCount = 0;
    if (!ReadPackageCounts(reader, folderCount, fileCount)) {
        result.problems.push_back(CountsProblem(reader, folderCount, fileCount));
        return result;
    }
    FolderEntry folder;
    for (std::int32_t i = 0; i < folderCount; ++i) {
        // A refused entry with a name fault was still read to its end, so the next one can follow;
        // it is kept and reported below. A refusal without a name fault means that the entry
        // itself could not be read, and nothing after it can be located.
        if (!ReadFolderEntry(reader, folder) && folder.nameFault == NameFault::kNameFine) {
            result.problems.push_back("header: folder entry " + std::to_string(i + 1) +
                                      " is cut short or its name length lies outside 0 to 259");
            return result;
        }
        result.folders.emplace_back(folder.name, static_cast<std::size_t>(folder.nameLength));
        if (folder.nameFault != NameFault::kNameFine)
            result.problems.push_back(NamedProblem("folder", i, result.folders.back()));
    }
    FileEntry file;
    // 64 bits wide, so that large sizes from a forged header add up without wrapping to a small
    // sum that would pass the 2^28 test.
    std::uint64_t total = 0;
    for (std::int32_t i = 0; i < fileCount; ++i) {
        if (!ReadFileEntry(reader, file) && file.nameFault == NameFault::kNameFine) {
            result.problems.push_back("header: file entry " + std::to_string(i + 1) +
                                      " is cut short or its name length lies outside 0 to 259");
            return result;
        }
        DecodedFile entry;
        entry.name.assign(file.name, static_cast<std::size_t>(file.nameLength));
        entry.size = file.size;
        entry.checksum = file.checksum;
        entry.fileTime = file.fileTime;
        total += file.size;
        if (file.nameFault != NameFault::kNameFine)
            result.problems.push_back(NamedProblem("file", i, entry.name));
        if (file.size > kMaxFileSize)
            result.problems.push_back("file '" + entry.name + "': size of 2^31 bytes or more");
        // Moves the entry away, so the messages that use its name have to come before this.
        result.files.push_back(std::move(entry));
    }
    // The cursor now stands behind the last entry, and whatever is left belongs to the stream.
    result.streamBytes = reader.end - reader.cursor;
    if (fileCount == 0) {
        if (result.streamBytes != 0)
            result.problems.push_back(std::to_string(result.streamBytes) +
                                      " bytes follow a header without files");
        return result;
    }
    if (!decode) return result;
    // Tested before any memory is reserved, because total is only what the header claims.
    if (total >= (std::uint64_t{1} << 28)) {
        result.problems.push_back("the files claim 2^28 bytes or more: not decoded");
        return result;
    }

    std::vector<std::uint8_t> out;
    // The sink stores at most total bytes, so out never has to grow during the decode.
    out.reserve(static_cast<std::size_t>(total) + 1);
    {
        MemoryBitSource source(reader.cursor, reader.end);
        LzDecoder decoder(kSymbolBits, kWindowBits);
        BoundedSink sink(out, total, progress);
        const int decoded = decoder.decode(source, sink, nullptr);
        // Brings out the bits of a last byte still held in the sink, and has to run before count
        // is compared.
        sink.flushByte();
        // At most one problem is noted for the stream. Even after a failure the bytes decoded so
        // far are shared out below, so files that end before the break can still prove intact.
        if (!decoded) {
            result.problems.push_back("the stream ends early or is malformed after " +
                                      std::to_string(sink.count) + " of " + std::to_string(total) +
                                      " bytes");
        } else if (sink.count != total) {
            result.problems.push_back("the stream holds " + std::to_string(sink.count) +
                                      " bytes, the files " + std::to_string(total));
        }
    }
    std::size_t at = 0;
    for (DecodedFile& entry : result.files) {
        // Cuts the decoded bytes in header order, each file starting where the one before it
        // ended. With 150 bytes decoded for files of 100 and 80, the first takes 100 and the
        // second the remaining 50, and is reported as short.
        const std::size_t available = at < out.size() ? out.size() - at : 0;
        const std::size_t taken = entry.size < available ? entry.size : available;
        entry.contents.assign(out.begin() + static_cast<std::ptrdiff_t>(at),
                              out.begin() + static_cast<std::ptrdiff_t>(at + taken));
        at += taken;
        if (taken < entry.size) {
            result.problems.push_back("file '" + entry.name + "': " + std::to_string(taken) +
                                      " of its " + std::to_string(entry.size) + " bytes decoded");
            continue;
        }
        const std::uint32_t computed =
            Crc32::compute(entry.contents.data(), static_cast<std::int32_t>(entry.size));
        if (computed != entry.checksum) {
            result.problems.push_back("file '" + entry.name + "': checksum " + Hex(entry.checksum) +
                                      " stored, " + Hex(computed) + " of its decoded bytes");
            continue;
        }
        // Reached only by a file with its full length and a matching checksum. A call without
        // decoding returns before this loop and marks no file.
        entry.intact = true;
    }
    return result;
}

}  // namespace vl::pack
