// A package's bytes from its folders and files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/vlpack/parse.h"

namespace vl::pack {

struct PackageFile {
    std::string name;  // relative, backslash-separated, in the package's code page
    std::vector<std::uint8_t> contents;
    std::uint64_t fileTime = 0;  // FILETIME
};

struct PackageContents {
    std::vector<std::string> folders;  // parent first
    std::vector<PackageFile> files;
};

// The content bytes of a package must leave its stream's bit count below 2^31.
constexpr std::uint64_t kMaxContentBytes = (std::uint64_t{1} << 28) - 1;

// Lays out the header, compresses the files' contents into one stream (none without files) and
// fills in the total length and the checksum. The contents must already be checked (names,
// sizes, order); a breach is a std::invalid_argument.
std::vector<std::uint8_t> WritePackage(const PackageContents& contents, PackMode mode,
                                       const PackProgress& progress = {});

}  // namespace vl::pack
