#include "package/package_view.h"

#include "package/crc32.h"
#include "package/header_reader.h"
#include "package/package_layout.h"
#include "platform/platform.h"
#include "runtime/internal_error.h"

namespace vl {
namespace {

// A package must at least hold its header, and its first field must repeat its size: a
// truncated or padded resource is refused before anything else reads it.
bool Acceptable(const void* data, std::int32_t size) {
    return size >= kMinimumPackageSize &&
           LoadLe32(static_cast<const std::uint8_t*>(data) + kTotalLengthOffset) ==
               static_cast<std::uint32_t>(size);
}

}  // namespace

void PackageView::load(PackageId id) {
    release();
    os::Resources& resources = os::resources();
    const os::ResourceRef found =
        resources.find(static_cast<std::uint16_t>(id & 0xFFFF), kPackageResourceType);
    if (found == nullptr) return;
    resource = resources.load(found);
    if (resource == nullptr) return;
    size = static_cast<std::int32_t>(resources.sizeOf(found));
    const void* locked = resources.lock(resource);
    if (locked == nullptr || !Acceptable(locked, size)) {
        resources.free(resource);
        resource = nullptr;
        return;
    }
    data = static_cast<const std::uint8_t*>(locked);
}

void PackageView::loadBytes(const void* bytes, std::int32_t count) {
    release();
    if (bytes == nullptr || !Acceptable(bytes, count)) return;
    data = static_cast<const std::uint8_t*>(bytes);
    size = count;
    borrowed = 1;
}

PackageView::~PackageView() {
    if (data != nullptr && !borrowed && resource != nullptr) os::resources().free(resource);
}

void PackageView::release() {
    if (data == nullptr) return;
    if (!borrowed) {
        if (resource == nullptr) InternalError(kSourceFile, 520);
        os::resources().free(resource);
    }
    resource = nullptr;
    data = nullptr;
    borrowed = 0;
}

int PackageView::checksumMatches() const {
    if (data == nullptr) InternalError(kSourceFile, 521);
    const std::uint32_t stored = LoadLe32(data + kPackageChecksumOffset);
    return Crc32::compute(data + kChecksummedFromOffset, size - kChecksummedFromOffset) == stored
               ? 1
               : 0;
}

int PackageView::summarize(PackageSummary& summary, std::int32_t clusterSize) const {
    if (clusterSize <= 0) InternalError(kSourceFile, 522);
    summary.contentBytes = 0;
    summary.clusterBytes = 0;
    summary.clusterSize = clusterSize;
    summary.longestName = 0;

    HeaderReader reader(data, size);
    std::int32_t folderCount = 0;
    std::int32_t fileCount = 0;
    if (!ReadPackageCounts(reader, folderCount, fileCount)) return 0;
    FolderEntry folder;
    for (std::int32_t i = 0; i < folderCount; ++i)
        if (!ReadFolderEntry(reader, folder)) return 0;

    // The sums are 32-bit, as the file table's own fields; they are formed unsigned so that a
    // forged size cannot overflow a signed value.
    const auto cluster = static_cast<std::uint32_t>(clusterSize);
    std::uint32_t content = 0;
    std::uint32_t clusters = 0;
    FileEntry file;
    int sound = 1;
    for (std::int32_t i = 0; i < fileCount; ++i) {
        // The extraction counts a file's bytes in a signed 32-bit number.
        if (!ReadFileEntry(reader, file) || file.size > kMaxFileSize) {
            sound = 0;
            break;
        }
        content += file.size;
        clusters += (cluster + file.size - 1) / cluster * cluster;
        if (file.nameLength > summary.longestName) summary.longestName = file.nameLength;
    }
    summary.contentBytes = static_cast<std::int32_t>(content);
    summary.clusterBytes = static_cast<std::int32_t>(clusters);
    return sound;
}

}  // namespace vl
