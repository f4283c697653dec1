// The target files of the package being extracted.
#pragma once

#include <cstdint>

#include "runtime/grow_array.h"
#include "runtime/paths.h"

namespace vl {

#pragma pack(push, 4)
struct FileRecord {
    PathBuffer path;            // full target path (file mode only)
    std::uint32_t size;         // byte count of the contents
    std::uint32_t checksum;     // Crc32 of the contents
    std::uint32_t fileTimeLow;  // FILETIME, low 32 bits first
    std::uint32_t fileTimeHigh;
};
#pragma pack(pop)
static_assert(sizeof(FileRecord) == 276, "a file record is 276 bytes");

using FileTable = GrowArray<FileRecord>;

// The process-wide table, resized for each extraction to the package's file count.
FileTable& TheFileTable();

}  // namespace vl
