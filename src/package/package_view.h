// A package mapped in place from the program's resources, its acceptance checks and the totals of
// its file table.
#pragma once

#include <cstdint>

#include "package/package_layout.h"
#include "platform/types.h"

namespace vl {

struct PackageSummary {
    std::int32_t contentBytes = 0;  // the sum of the files' sizes
    std::int32_t clusterBytes = 0;  // each file rounded up to whole clusters
    std::int32_t clusterSize = 0;   // the cluster size the summary was made for
    std::int32_t longestName = 0;   // the greatest file-name length; folders do not count
};

// The bytes belong to the program's image (or to the caller, for loadBytes): the view neither
// copies nor frees them, and they stay valid until release. A view gives back what it took when
// it is released or destroyed.
struct PackageView {
    PackageView() = default;
    // Gives back what load took and was not released yet; reports nothing.
    ~PackageView();
    PackageView(const PackageView&) = delete;
    PackageView& operator=(const PackageView&) = delete;

    // Finds and maps resource (low 16 bits of id, type 1000). Afterwards data is non-null exactly
    // when the package was found and its size and stored total length agree (at least 16).
    void load(PackageId id);
    // The same acceptance over bytes that the caller owns (the host tools read packages from
    // files); such a view has no resource to give back.
    void loadBytes(const void* bytes, std::int32_t size);
    // Gives the resource back when the view holds a package; the view is empty afterwards.
    void release();

    // 1 when the stored package checksum equals the Crc32 of the bytes from offset 8 on.
    int checksumMatches() const;
    // Measures the file table; 1 when the whole header is sound, as the extraction will read
    // it: counts that are not negative, every entry whole, every name one the rule of package
    // names accepts. It never reads outside the package: the walk stops at the first fault,
    // with the totals so far, and gives 0.
    int summarize(PackageSummary& summary, std::int32_t clusterSize) const;

    os::ResourceHandle resource = nullptr;  // what release gives back
    const std::uint8_t* data = nullptr;     // null when the view holds no package
    std::int32_t size = 0;
    int borrowed = 0;  // 1 when the bytes are the caller's (loadBytes)
};

}  // namespace vl
