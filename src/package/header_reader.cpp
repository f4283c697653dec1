/*
 * Walks a package's header front to back through one bounded copy, read, on which the integer,
 * count and name readers all rest. The cursor only moves forward, so calls must follow the order
 * of the stored fields. Nothing here clears failed, so several fields can be read in a row and
 * judged once.
 */
#include "package/header_reader.h"

#include <cstring>

namespace vl {

// A size below the checksum offset puts cursor and end on the same byte, so the first read of a
// field fails.
HeaderReader::HeaderReader(const void* data, std::int32_t size)
    : cursor(static_cast<const std::uint8_t*>(data) +
             (size < kChecksummedFromOffset ? (size < 0 ? 0 : size) : kChecksummedFromOffset)),
      end(static_cast<const std::uint8_t*>(data) + (size < 0 ? 0 : size)) {}

int HeaderReader::read(void* destination, std::int32_t count) {
    if (count < 0) {
        failed = 1;
        return 0;
    }
    const std::int64_t available = end > cursor ? end - cursor : 0;
    const std::int32_t n = count < available ? count : static_cast<std::int32_t>(available);
    // A count of 0 succeeds even at the end, so an empty name is not a short read.
    if (n > 0) std::memcpy(destination, cursor, static_cast<std::size_t>(n));
    cursor += n;
    if (n == count) return 1;
    failed = 1;
    return 0;
}

int HeaderReader::readUint32(std::uint32_t& value) {
    // Zeroed because a short read still yields a value: 34 12 and then the end gives 0x1234 with
    // result 0.
    std::uint8_t bytes[4] = {};
    const int ok = read(bytes, 4);
    value = LoadLe32(bytes);
    return ok;
}

int HeaderReader::readInt32(std::int32_t& value) {
    std::uint32_t bits = 0;
    const int ok = readUint32(bits);
    value = static_cast<std::int32_t>(bits);
    return ok;
}

int HeaderReader::readUint64(std::uint64_t& value) {
    std::uint8_t bytes[8] = {};
    const int ok = read(bytes, 8);
    // The upper half is widened before the shift, since shifting 32 bits by 32 is undefined.
    value = LoadLe32(bytes) | static_cast<std::uint64_t>(LoadLe32(bytes + 4)) << 32;
    return ok;
}

int ReadPackageCounts(HeaderReader& reader, std::int32_t& folderCount, std::int32_t& fileCount) {
    reader.readInt32(folderCount);
    reader.readInt32(fileCount);
    return reader.failed == 0 && folderCount >= 0 && fileCount >= 0 ? 1 : 0;
}

namespace {

// Names are judged where they are read, so that no caller can take one unchecked.
int ReadName(HeaderReader& reader, std::int32_t& nameLength, char* name, NameFault& fault) {
    // Set before the early returns: a result of 0 with kNameFine means a damaged entry, not a
    // refused name.
    name[0] = '\0';
    fault = NameFault::kNameFine;
    if (!reader.readInt32(nameLength)) return 0;
    // Must come before the read, which writes nameLength bytes into name.
    if (nameLength < 0 || nameLength > kMaxNameLength) return 0;
    if (!reader.read(name, nameLength)) return 0;
    name[nameLength] = '\0';
    fault = CheckPackageName(name, nameLength);
    return fault == NameFault::kNameFine ? 1 : 0;
}

}  // namespace

int ReadFolderEntry(HeaderReader& reader, FolderEntry& entry) {
    return ReadName(reader, entry.nameLength, entry.name, entry.nameFault);
}

int ReadFileEntry(HeaderReader& reader, FileEntry& entry) {
    reader.readUint32(entry.size);
    reader.readUint32(entry.checksum);
    reader.readUint64(entry.fileTime);
    // A cut in the fixed fields leaves the entry's name and fault as they were.
    if (reader.failed) return 0;
    return ReadName(reader, entry.nameLength, entry.name, entry.nameFault);
}

}  // namespace vl
