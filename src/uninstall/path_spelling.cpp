#include "uninstall/path_spelling.h"

#include <cstring>

#include "platform/platform.h"
#include "runtime/path_characters.h"
#include "uninstall/contained_path.h"

namespace vl {
namespace {

bool Fits(std::uint32_t n) {
    return n > 0 && n < static_cast<std::uint32_t>(kPathBufferSize);
}

// The long form of the longest part of the path that exists, followed by the rest as it is.
bool LongestLongPrefix(const char* full, PathBuffer& out) {
    os::Files& files = os::files();
    PathBuffer prefix;
    CopyPath(prefix, full);
    std::size_t cut = std::strlen(prefix);
    while (true) {
        if (Fits(files.longPath(prefix, out, kPathBufferSize))) break;
        // Up one name; the drive root is where the search ends.
        const std::size_t separator = LastSeparator(prefix, cut);
        cut = separator == kNoSeparator ? 0 : separator + 1;
        if (cut <= 3) {
            CopyPath(out, full);
            return true;
        }
        prefix[--cut] = '\0';
    }
    const char* rest = full + std::strlen(prefix);
    if (*rest == '\0') return true;
    const std::size_t used = std::strlen(out);
    if (used + std::strlen(rest) + 1 > static_cast<std::size_t>(kPathBufferSize)) return false;
    std::strcat(out, rest);
    return true;
}

}  // namespace

bool LongFullPath(const char* path, PathBuffer& out) {
    // A relative path would be taken from the current folder, a network path is no drive path.
    if (!IsDrivePath(path)) return false;
    PathBuffer full;
    if (!Fits(os::files().fullPath(path, full, kPathBufferSize)) || !IsDrivePath(full))
        return false;
    PathBuffer longForm;
    return LongestLongPrefix(full, longForm) && NormaliseDrivePath(longForm, out);
}

}  // namespace vl
