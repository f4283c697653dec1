// Reading a package with the setup's own reader and decoder, for listing, checking and
// extracting it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vl::pack {

struct DecodedFile {
    std::string name;  // as stored: backslashes, the package's code page
    std::uint32_t size = 0;
    std::uint32_t checksum = 0;
    std::uint64_t fileTime = 0;
    std::vector<std::uint8_t> contents;  // when decoded
    bool intact = false;                 // decoded completely with a matching checksum
};

struct DecodedPackage {
    bool recognised = false;  // its length is right: the rest was read as a package
    std::uint32_t storedChecksum = 0;
    std::vector<std::string> folders;
    std::vector<DecodedFile> files;
    std::int64_t streamBytes = 0;
    // What is wrong with the package, one reason per entry; empty when it is intact.
    std::vector<std::string> problems;
};

// The share of the stream decoded, from 0 to 1.
using DecodeProgress = std::function<void(double)>;

// Accepts the bytes as the setup does (length, checksum), walks the header and, when asked,
// decodes the stream and checks every file, telling progress (when given) as the bytes come.
// Never throws for bad bytes: they become problems.
DecodedPackage ReadPackageBytes(const std::vector<std::uint8_t>& bytes, bool decode,
                                const DecodeProgress& progress = {});

}  // namespace vl::pack
