#include "runtime/setup_arguments.h"

#include <cstring>
#include <initializer_list>

#include "product/product.h"
#include "runtime/ascii_case.h"

namespace vl {
namespace {

// The names of the components' switches, in catalogue order (the seventh, always installed,
// has none).
constexpr const char* const* kComponentNames = product::kComponentNames;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p))
        ++p;
    return p;
}

// One blank-separated word of the line into out, double quotes removed (they only group
// blanks); p is left after the word. False when it does not fit or a quote stays open.
bool ReadWord(const char*& p, char* out, std::size_t capacity) {
    std::size_t n = 0;
    bool quoted = false;
    bool fits = true;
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

// The switch's name matches, ASCII case aside; for a name ending in "=" value points after it.
bool IsSwitch(const char* word, const char* name, const char*& value) {
    const std::size_t n = std::strlen(name);
    if (!EqualIgnoringAsciiCase(word, name, n)) return false;
    const bool takesValue = name[n - 1] == '=';
    if (!takesValue && word[n] != '\0') return false;
    value = word + n;
    return true;
}

// A component by name or by its index as one digit.
int ComponentNamed(const char* name, std::size_t n) {
    if (n == 1 && name[0] >= '0' && name[0] <= '5') return name[0] - '0';
    for (int k = 0; k < 6; ++k)
        if (std::strlen(kComponentNames[k]) == n &&
            EqualIgnoringAsciiCase(name, kComponentNames[k], n))
            return k;
    return -1;
}

bool ReadComponents(const char* list, std::int32_t (&chosen)[6]) {
    for (std::int32_t& flag : chosen)
        flag = 0;
    if (*list == '\0') return false;
    for (const char* p = list;;) {
        const char* comma = std::strchr(p, ',');
        const std::size_t n =
            comma != nullptr ? static_cast<std::size_t>(comma - p) : std::strlen(p);
        const int k = ComponentNamed(p, n);
        if (k < 0) return false;
        chosen[k] = 1;
        if (comma == nullptr) return true;
        p = comma + 1;
    }
}

bool CopyValue(const char* value, PathBuffer& out) {
    const std::size_t n = std::strlen(value);
    if (n == 0 || n >= kPathBufferSize) return false;
    std::memcpy(out, value, n + 1);
    return true;
}

// The word (after its "/" or "-") is one of the switches, whatever its value.
bool NamesASwitch(const char* word) {
    const char* value = nullptr;
    for (const char* name : {"S", "?", "NORESTART", "COMPONENTS=", "LOG=", "D="})
        if (IsSwitch(word, name, value)) return true;
    return false;
}

// Where the folder that starts at p ends: before the blanks that lead to another switch, else
// at the end of the line. A folder's own " /" or " -" does not end it unless a switch's name
// follows.
const char* FolderEnd(const char* p) {
    for (; *p != '\0'; ++p) {
        if (!IsBlank(*p)) continue;
        const char* next = SkipBlanks(p);
        if (*next != '/' && *next != '-') continue;
        const char* q = next;
        char word[kPathBufferSize + 16];
        if (ReadWord(q, word, sizeof word) && NamesASwitch(word + 1)) return p;
    }
    return p;
}

bool ReadFolder(const char* from, const char* end, PathBuffer& out) {
    std::size_t n = static_cast<std::size_t>(end - from);
    while (n > 0 && IsBlank(from[n - 1]))
        --n;
    if (n == 0 || n >= kPathBufferSize) return false;
    std::memcpy(out, from, n);
    out[n] = '\0';
    return true;
}

bool ReadSwitch(const char* word, SetupArguments& out) {
    const char* value = nullptr;
    if (IsSwitch(word, "S", value)) return out.unattended = true;
    if (IsSwitch(word, "?", value)) return out.usage = true;
    if (IsSwitch(word, "NORESTART", value)) return out.noRestart = true;
    if (IsSwitch(word, "COMPONENTS=", value))
        return out.hasComponents = ReadComponents(value, out.components);
    if (IsSwitch(word, "LOG=", value)) return out.hasLog = CopyValue(value, out.log);
    return false;
}

}  // namespace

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

bool ParseSetupArguments(const char* arguments, SetupArguments& out) {
    out = SetupArguments{};
    // A bad switch does not stop the reading: a /S after it still keeps every window away.
    bool good = true;
    for (const char* p = SkipBlanks(arguments); *p != '\0'; p = SkipBlanks(p)) {
        out.any = true;
        const char* value = nullptr;
        const bool quotedWord = *p == '"';
        const char* name = quotedWord ? p + 1 : p;
        if ((*name == '/' || *name == '-') && IsSwitch(name + 1, "D=", value)) {
            if (quotedWord || *value == '"') {
                // A quoted folder ("/D=C:\A B" or /D="C:\A B", as tools that quote every
                // argument with a blank write it) ends at its closing quote.
                char word[kPathBufferSize + 16];
                out.hasFolder = ReadWord(p, word, sizeof word) && CopyValue(word + 3, out.folder);
            } else {
                p = FolderEnd(value);
                out.hasFolder = ReadFolder(value, p, out.folder);
            }
            good = good && out.hasFolder;
            continue;
        }
        char word[kPathBufferSize + 16];
        const bool read = ReadWord(p, word, sizeof word);
        if (!read || (word[0] != '/' && word[0] != '-') || !ReadSwitch(word + 1, out)) good = false;
    }
    return good;
}

const char* ComponentSwitchName(int component) {
    return component >= 0 && component < 6 ? kComponentNames[component] : "";
}

}  // namespace vl
