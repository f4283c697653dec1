/*
 * Rewrites drive paths into one spelling, so that containment, parent and depth become plain text
 * work on the result. ParentFolder and PathDepth index straight past "C:\" without checking, so
 * they need a path that is already normalised. NamesPath takes its spelling from LongFullPath
 * instead and then compares whole paths.
 */
#include "uninstall/contained_path.h"

#include <cstring>

#include "runtime/ascii_case.h"
#include "runtime/path_characters.h"
#include "uninstall/path_spelling.h"

namespace vl {
namespace {

// The system drops trailing dots and spaces from a name, so ". ." or "..." may mean what "."
// or ".." mean; none of them is ever a name the setup creates.
bool IsDotsAndSpaces(const char* begin, const char* end) {
    for (const char* p = begin; p != end; ++p)
        if (*p != '.' && *p != ' ') return false;
    return true;
}

}  // namespace

// Copies component by component, putting one '\' before each. The contents of out count only on
// true: a refusal midway leaves it partly written and unterminated.
bool NormaliseDrivePath(const char* path, PathBuffer& out) {
    if (!IsDrivePath(path)) return false;
    std::size_t n = 0;
    out[n++] = path[0];
    out[n++] = ':';
    const char* p = path + 2;
    while (*p != '\0') {
        while (IsPathSeparator(*p))
            ++p;
        if (*p == '\0') break;
        const char* begin = p;
        // Steps by whole characters, so that a byte inside a multibyte character is not taken for
        // a separator.
        while (*p != '\0' && !IsSeparatorAt(p, 0))
            p += NextCharacter(p, 0);
        const auto length = static_cast<std::size_t>(p - begin);
        if (IsDotsAndSpaces(begin, p) || std::memchr(begin, ':', length) != nullptr) return false;
        // Counts the new '\' and keeps a byte for the terminator: after "C:", 256 characters fit
        // and 257 do not.
        if (n + 1 + length > kPathBufferSize - 1) return false;
        out[n++] = '\\';
        std::memcpy(out + n, begin, length);
        n += length;
    }
    if (n == 2) out[n++] = '\\';
    out[n] = '\0';
    return true;
}

bool SamePath(const char* a, const char* b) {
    const std::size_t n = std::strlen(a);
    return n == std::strlen(b) && EqualIgnoringAsciiCase(a, b, n);
}

bool StartsWithIgnoringCase(const char* text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return std::strlen(text) >= n && EqualIgnoringAsciiCase(text, prefix, n);
}

bool IsBelowFolder(const char* folder, const char* path) {
    const std::size_t m = std::strlen(folder);
    const std::size_t n = std::strlen(path);
    // The length test refuses the folder itself and keeps path[m] inside the text.
    if (n <= m || !EqualIgnoringAsciiCase(folder, path, m)) return false;
    // The root "C:\" ends in its separator; any other folder must end where a component does,
    // so that "C:\Apps\Velmora2" does not count as inside "C:\Apps\Velmora".
    return EndsInSeparator(folder, m) || path[m] == '\\';
}

bool NamesPath(const char* text, const char* spelledPath) {
    PathBuffer spelled;
    return LongFullPath(text, spelled) && SamePath(spelled, spelledPath);
}

bool ParentFolder(const char* normalisedPath, PathBuffer& folder) {
    const char* last = LastComponent(normalisedPath);
    // For a root, LastComponent points at the terminator, index 3. For "C:\Apps" it is also 3, so
    // length becomes 2 and is raised to 3.
    if (last == normalisedPath + 3 && normalisedPath[3] == '\0') return false;  // "C:\"
    auto length = static_cast<std::size_t>(last - normalisedPath) - 1;          // without '\'
    if (length == 2) length = 3;                                                // keep "C:\"
    std::memcpy(folder, normalisedPath, length);
    folder[length] = '\0';
    return true;
}

const char* LastComponent(const char* normalisedPath) {
    const std::size_t separator = LastSeparator(normalisedPath, std::strlen(normalisedPath));
    return separator == kNoSeparator ? normalisedPath : normalisedPath + separator + 1;
}

// Counts separators after the root's, plus one: "C:\Apps\Velmora" has one, so 2.
int PathDepth(const char* normalisedPath) {
    int depth = 0;
    for (std::size_t i = 3; normalisedPath[i] != '\0'; i = NextCharacter(normalisedPath, i))
        if (IsSeparatorAt(normalisedPath, i)) ++depth;
    return normalisedPath[3] == '\0' ? 0 : depth + 1;
}

}  // namespace vl
