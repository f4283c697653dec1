// The byte layout of a package, in one place for the setup's reader and the package writer.
//
//   offset 0   total length     u32, the size of the whole package
//   offset 4   package checksum u32, Crc32 of every byte from offset 8 to the end
//   offset 8   folder count     i32, 0 or more
//   offset 12  file count       i32, 0 or more
//   offset 16  folder entries   name length i32 (0 to 259), name bytes
//   then       file entries     size u32, checksum u32, file time u64, name length i32, name
//   then       the compressed stream, present when the file count is above 0
//
// All integers are little-endian; names are backslash-separated, without a terminating zero, and
// follow the rule of package names (package_names.h), which the readers apply.
#pragma once

#include <cstdint>

namespace vl {

// A package's resource identifier (100 to 1002; the low 16 bits name the resource).
using PackageId = std::int32_t;
constexpr std::uint16_t kPackageResourceType = 1000;

// The compressed stream's parameters, which the writer and every reader share: 8-bit symbols
// and a window of 2^13 bytes.
constexpr std::int32_t kSymbolBits = 8;
constexpr std::int32_t kWindowBits = 13;

constexpr std::int32_t kTotalLengthOffset = 0;
constexpr std::int32_t kPackageChecksumOffset = 4;
constexpr std::int32_t kChecksummedFromOffset = 8;
constexpr std::int32_t kFolderCountOffset = 8;
constexpr std::int32_t kFileCountOffset = 12;
constexpr std::int32_t kFirstEntryOffset = 16;
constexpr std::int32_t kMinimumPackageSize = 16;

constexpr std::int32_t kFolderEntryFixedBytes = 4;  // name length
constexpr std::int32_t kFileEntryFixedBytes = 20;   // size, checksum, file time, name length
constexpr std::int32_t kMaxNameLength = 259;
constexpr std::int32_t kNameBufferBytes = kMaxNameLength + 1;  // with the terminating zero
// A file's size must stay below 2^31.
constexpr std::uint32_t kMaxFileSize = 0x7FFFFFFFu;

static_assert(kFirstEntryOffset == kFileCountOffset + 4, "the entries follow the counts");
static_assert(kMinimumPackageSize == kFirstEntryOffset, "the smallest package is its header");

inline std::uint32_t LoadLe32(const void* at) {
    const auto* p = static_cast<const std::uint8_t*>(at);
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void StoreLe32(void* at, std::uint32_t value) {
    auto* p = static_cast<std::uint8_t*>(at);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace vl
