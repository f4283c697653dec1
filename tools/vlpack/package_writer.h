// A package's bytes from its folders and files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/vlpack/parse.h"

namespace vl::pack {

class ContentSource;

struct PackageFile {
    std::string name;  // relative, backslash-separated, in the package's code page
    std::vector<std::uint8_t> contents;
    std::uint64_t fileTime = 0;  // FILETIME
};

struct PackageContents {
    std::vector<std::string> folders;  // parent first
    std::vector<PackageFile> files;
};

// What the header says of a file whose bytes come from a ContentSource.
struct PackageEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t fileTime = 0;
};

struct PackageOutline {
    std::vector<std::string> folders;
    std::vector<PackageEntry> entries;  // in the order of the source's contents
};

// Where a package's bytes go, in order; the checksum near the start is filled in last.
class PackageOutput {
  public:
    virtual ~PackageOutput() = default;
    virtual void write(const std::uint8_t* bytes, std::size_t count) = 0;
    // Replaces bytes already written.
    virtual void rewrite(std::size_t offset, const std::uint8_t* bytes, std::size_t count) = 0;
};

struct PackOptions {
    PackMode mode = PackMode::kBest;
    int threads = 1;  // the bytes are the same for any count
    PackProgress progress;
};

// The content bytes of a package must leave its stream's bit count below 2^31.
constexpr std::uint64_t kMaxContentBytes = (std::uint64_t{1} << 28) - 1;

// Lays out the header, compresses the files' contents into one stream (none without files) and
// fills in the total length and the checksum. The source is read twice, a block at a time: once
// for the files' checksums and the codes, once to write the stream; a source that differs the
// second time is a PackError. With PackMode::kSmallest the rounds that choose its parse's
// prices read it a few times before. The outline must already be checked (names, sizes, order); a
// breach is a std::invalid_argument.
void WritePackage(const PackageOutline& outline, ContentSource& source, const PackOptions& options,
                  PackageOutput& out);

// The same in memory.
std::vector<std::uint8_t> WritePackage(const PackageContents& contents, PackMode mode,
                                       const PackProgress& progress = {}, int threads = 1);

}  // namespace vl::pack
