// The bounded forward reader over a package's header, and the reading of its entries.
#pragma once

#include <cstdint>

#include "package/package_layout.h"
#include "package/package_names.h"

namespace vl {

struct HeaderReader {
    // Over a package's data and size: the cursor stands just after the package checksum.
    HeaderReader(const void* data, std::int32_t size);

    // Copies count bytes to the destination; 1 when all of them were there. A short read copies
    // what there was, leaves the cursor at the end and sets failed; a negative count reads
    // nothing and fails.
    int read(void* destination, std::int32_t count);
    // Little-endian fields through read: 1 when all their bytes were there.
    int readUint32(std::uint32_t& value);
    int readInt32(std::int32_t& value);
    int readUint64(std::uint64_t& value);

    const std::uint8_t* cursor;
    const std::uint8_t* end;
    int failed = 0;
};

// The two counts after the checksum. 0 when they are cut short or either count is negative: no
// package is written with a negative count, so every reader takes one for damage.
int ReadPackageCounts(HeaderReader& reader, std::int32_t& folderCount, std::int32_t& fileCount);

struct FolderEntry {
    std::int32_t nameLength = 0;
    char name[kNameBufferBytes] = {};  // zero-terminated
    NameFault nameFault = NameFault::kNameFine;
};

struct FileEntry {
    std::uint32_t size = 0;
    std::uint32_t checksum = 0;
    std::uint64_t fileTime = 0;  // FILETIME, 100 ns since 1601, UTC
    std::int32_t nameLength = 0;
    char name[kNameBufferBytes] = {};  // zero-terminated
    NameFault nameFault = NameFault::kNameFine;
};

// One entry each; 0 when the entry is cut short, its name length lies outside 0 to 259, or its
// name breaks the rule of package names. A refused name is still read in full, with its fault,
// so that the header after it can be walked and the name shown; nothing may use it as a path.
int ReadFolderEntry(HeaderReader& reader, FolderEntry& entry);
int ReadFileEntry(HeaderReader& reader, FileEntry& entry);

}  // namespace vl
