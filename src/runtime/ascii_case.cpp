#include "runtime/ascii_case.h"

#include <cstring>

#include "runtime/path_characters.h"

namespace vl {

bool EqualIgnoringAsciiCase(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
        // Equal so far, both texts have a character start here; a lead byte takes the byte
        // after it as it stands.
        if (i + 1 < n && IsLeadByte(a[i]) && a[i + 1] != '\0') {
            ++i;
            if (a[i] != b[i]) return false;
        }
    }
    return true;
}

bool SameTextIgnoringAsciiCase(const char* a, const char* b) {
    const std::size_t n = std::strlen(a);
    return n == std::strlen(b) && EqualIgnoringAsciiCase(a, b, n);
}

}  // namespace vl
