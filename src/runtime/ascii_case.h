// Names compared as the system compares them: ASCII letters without regard to case, every other
// byte as it stands (the system's case rules beyond ASCII depend on the code page). The second
// byte of a double-byte character is no letter, even where it has a letter's value: ア (83 41)
// and ヂ (83 61) are two characters.
#pragma once

#include <cstddef>

namespace vl {

inline char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The first n bytes of a and b are equal without regard to ASCII case.
bool EqualIgnoringAsciiCase(const char* a, const char* b, std::size_t n);

// The whole texts are equal without regard to ASCII case: the same path as a log holds it.
bool SameTextIgnoringAsciiCase(const char* a, const char* b);

}  // namespace vl
