#include "tools/vlpack/package_writer.h"

#include <stdexcept>

#include "package/crc32.h"
#include "package/package_layout.h"
#include "tools/vlpack/stream_writer.h"

namespace vl::pack {
namespace {

void Append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t bytes[4];
    StoreLe32(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

void AppendName(std::vector<std::uint8_t>& out, const std::string& name) {
    if (name.size() > static_cast<std::size_t>(kMaxNameLength))
        throw std::invalid_argument("name longer than 259 bytes: " + name);
    Append32(out, static_cast<std::uint32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

}  // namespace

std::vector<std::uint8_t> WritePackage(const PackageContents& contents, PackMode mode,
                                       const PackProgress& progress) {
    std::vector<std::uint8_t> out(kFirstEntryOffset, 0);
    StoreLe32(out.data() + kFolderCountOffset, static_cast<std::uint32_t>(contents.folders.size()));
    StoreLe32(out.data() + kFileCountOffset, static_cast<std::uint32_t>(contents.files.size()));
    for (const std::string& folder : contents.folders)
        AppendName(out, folder);

    std::uint64_t total = 0;
    for (const PackageFile& file : contents.files) {
        if (file.contents.size() > kMaxFileSize)
            throw std::invalid_argument("file of 2^31 bytes or more: " + file.name);
        total += file.contents.size();
        Append32(out, static_cast<std::uint32_t>(file.contents.size()));
        Append32(out, Crc32::compute(file.contents.data(),
                                     static_cast<std::int32_t>(file.contents.size())));
        Append32(out, static_cast<std::uint32_t>(file.fileTime));
        Append32(out, static_cast<std::uint32_t>(file.fileTime >> 32));
        AppendName(out, file.name);
    }
    if (total > kMaxContentBytes)
        throw std::invalid_argument("the files hold 2^28 bytes or more in all");

    if (!contents.files.empty()) {
        // One stream over the files one after another: matches run across file boundaries.
        std::vector<std::uint8_t> joined;
        joined.reserve(static_cast<std::size_t>(total));
        for (const PackageFile& file : contents.files)
            joined.insert(joined.end(), file.contents.begin(), file.contents.end());
        const std::vector<Item> items =
            Parse(joined.data(), static_cast<std::int64_t>(joined.size()), mode, progress);
        const std::vector<std::uint8_t> stream =
            WriteStream(items, static_cast<std::uint32_t>(joined.size()));
        out.insert(out.end(), stream.begin(), stream.end());
    }
    if (out.size() > 0x7FFFFFFFu) throw std::invalid_argument("package of 2^31 bytes or more");

    StoreLe32(out.data() + kTotalLengthOffset, static_cast<std::uint32_t>(out.size()));
    StoreLe32(out.data() + kPackageChecksumOffset,
              Crc32::compute(out.data() + kChecksummedFromOffset,
                             static_cast<std::int32_t>(out.size()) - kChecksummedFromOffset));
    return out;
}

}  // namespace vl::pack
