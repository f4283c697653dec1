/*
 * Splits a command line into words and matches them against switch names. A word loses its quotes
 * first, and its text after the mark is then compared. The value pointer leads into that same
 * word, so it lasts only as long as the word's buffer.
 */
#include "runtime/switch_words.h"

#include <cstring>

#include "runtime/ascii_case.h"

namespace vl {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsSwitchMark(char c) {
    return c == '/' || c == '-';
}

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p))
        ++p;
    return p;
}

const char* SkipProgramName(const char* commandLine) {
    const char* p = commandLine;
    if (*p == '"') {
        const char* close = std::strchr(p + 1, '"');
        p = close != nullptr ? close + 1 : p + std::strlen(p);
    } else {
        while (*p != '\0' && !IsBlank(*p))
            ++p;
    }
    return SkipBlanks(p);
}

bool ReadWord(const char*& p, char* out, std::size_t capacity) {
    std::size_t n = 0;
    bool quoted = false;
    bool fits = true;
    // A word that is too long is still read to its end, so p does not stop inside it: with
    // capacity 4, abcde leaves abc and returns false.
    for (; *p != '\0' && (quoted || !IsBlank(*p)); ++p) {
        if (*p == '"')
            quoted = !quoted;
        else if (n + 1 < capacity)
            out[n++] = *p;
        else
            fits = false;
    }
    out[n] = '\0';
    return fits && !quoted;
}

bool IsSwitch(const char* word, const char* name, const char*& value) {
    const std::size_t n = std::strlen(name);
    if (!EqualIgnoringAsciiCase(word, name, n)) return false;
    const bool takesValue = name[n - 1] == '=';
    // A name without a value must match the whole word: S accepts s but not SX.
    if (!takesValue && word[n] != '\0') return false;
    value = word + n;
    return true;
}

bool CopySwitchValue(const char* value, PathBuffer& out) {
    const std::size_t n = std::strlen(value);
    if (n == 0 || n >= kPathBufferSize) return false;
    std::memcpy(out, value, n + 1);
    return true;
}

}  // namespace vl
