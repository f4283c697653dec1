// A package's acceptance, checksum, summary and header walk over any bytes: none of them may read
// outside the package, and the summary must agree with the walk, on the totals and on whether
// the header is sound.
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz_support.h"
#include "package/crc32.h"
#include "package/header_reader.h"
#include "package/package_layout.h"
#include "package/package_view.h"

namespace {

void Walk(const std::uint8_t* bytes, std::int32_t size) {
    vl::PackageView view;
    view.loadBytes(bytes, size);
    if (view.data == nullptr) return;
    view.checksumMatches();
    vl::PackageSummary summary;
    const int sound = view.summarize(summary, 32768);

    // The summary calls a header sound exactly when the extraction's walk gets through it.
    vl::HeaderReader reader(view.data, view.size);
    std::int32_t folders = 0, files = 0;
    bool walked = vl::ReadPackageCounts(reader, folders, files) != 0;
    vl::FolderEntry folder;
    for (std::int32_t i = 0; walked && i < folders; ++i)
        walked = vl::ReadFolderEntry(reader, folder) != 0;
    std::uint32_t content = 0;
    std::int32_t longest = 0;
    vl::FileEntry file;
    for (std::int32_t i = 0; walked && i < files; ++i) {
        walked = vl::ReadFileEntry(reader, file) != 0 && file.size <= vl::kMaxFileSize;
        if (!walked) break;
        content += file.size;
        if (file.nameLength > longest) longest = file.nameLength;
    }
    VL_FUZZ_CHECK(reader.cursor <= reader.end);
    VL_FUZZ_CHECK(sound == (walked ? 1 : 0));
    if (!walked) return;
    VL_FUZZ_CHECK(summary.contentBytes == static_cast<std::int32_t>(content));
    VL_FUZZ_CHECK(summary.longestName == longest);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vl::fuzz::InstallHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) return 0;
    const auto n = static_cast<std::int32_t>(size);
    // An exact copy, so that a read past the end is caught.
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size == 0 ? 1 : size]);
    if (size > 0) std::memcpy(bytes.get(), data, size);
    Walk(bytes.get(), n);

    // The same bytes with the length and the checksum made right, so that every input also gets
    // past the acceptance.
    if (n >= vl::kMinimumPackageSize) {
        vl::StoreLe32(bytes.get() + vl::kTotalLengthOffset, static_cast<std::uint32_t>(n));
        vl::StoreLe32(bytes.get() + vl::kPackageChecksumOffset,
                      vl::Crc32::compute(bytes.get() + vl::kChecksummedFromOffset,
                                         n - vl::kChecksummedFromOffset));
        vl::PackageView view;
        view.loadBytes(bytes.get(), n);
        VL_FUZZ_CHECK(view.data != nullptr);
        VL_FUZZ_CHECK(view.checksumMatches() == 1);
        Walk(bytes.get(), n);
    }
    return 0;
}
