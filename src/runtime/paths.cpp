/*
 * Builds, trims and creates paths in fixed buffers, keeping room for the terminator within the 260
 * bytes. Separators inside a path are looked up through the character helpers, because a backslash
 * byte can be the second half of a double-byte character. Folder creation checks the drive prefix
 * first, then works down level by level.
 */
#include "runtime/paths.h"

#include <cstring>

#include "platform/platform.h"
#include "runtime/path_characters.h"

namespace vl {

int AppendPathComponent(PathBuffer& path, const char* component) {
    std::size_t n = std::strlen(path);
    const std::size_t m = std::strlen(component);
    if (n > 0 && !EndsInSeparator(path, n)) {
        if (n >= kPathBufferSize - 1) return 0;
        path[n++] = '\\';
        path[n] = '\0';
    }
    // A separator written above stays when the component does not fit.
    if (n + m >= kPathBufferSize) return 0;
    std::memcpy(path + n, component, m + 1);
    return 1;
}

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsDrivePath(const char* path) {
    const char c = path[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    if (path[1] != ':') return false;
    return IsPathSeparator(path[2]);
}

int CreateDirectoryChain(const char* path, MadeLevels* made) {
    if (made != nullptr) made->count = 0;
    if (!IsDrivePath(path)) return 0;
    std::size_t i = 3;  // the drive root itself is never created
    while (path[i] != '\0') {
        if (IsSeparatorAt(path, i)) {
            ++i;
            continue;
        }
        while (path[i] != '\0' && !IsSeparatorAt(path, i))
            i = NextCharacter(path, i);
        if (i >= kPathBufferSize) return 0;  // callers pass at most 259 characters
        PathBuffer level;
        std::memcpy(level, path, i);
        level[i] = '\0';
        os::Files& files = os::files();
        // A level that already exists is no failure and is not listed: for C:\a\b with C:\a
        // present, i is 4 and then 6, and only 6 is recorded.
        if (files.createFolder(level)) {
            // Two characters per level at least, so the list cannot run over.
            if (made != nullptr) made->ends[made->count++] = static_cast<short>(i);
        } else if (files.lastError() != os::kErrorAlreadyExists) {
            return 0;
        }
    }
    return 1;
}

void CopyPath(PathBuffer& path, const char* text) {
    const std::size_t n = CutLength(text, kPathBufferSize - 1);
    // The text may lie inside the buffer itself, an overlap that memcpy does not allow.
    std::memmove(path, text, n);
    path[n] = '\0';
}

void TrimTrailingSeparators(PathBuffer& path) {
    std::size_t n = std::strlen(path);
    while (n > 3 && EndsInSeparator(path, n) && path[n - 2] != ':')
        path[--n] = '\0';
}

}  // namespace vl
