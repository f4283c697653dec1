#include "ui/setup_arguments.h"

#include <cstring>
#include <initializer_list>

#include "product/product.h"
#include "runtime/ascii_case.h"
#include "runtime/switch_words.h"

namespace vl {
namespace {

// A component by its switch name or by its number as one digit.
int ComponentNamed(const char* name, std::size_t n) {
    if (n == 1 && name[0] >= '0' && name[0] < '0' + kOptionalComponentCount) return name[0] - '0';
    for (int k = 0; k < kOptionalComponentCount; ++k) {
        const char* switchName = ComponentSwitchName(k);
        if (std::strlen(switchName) == n && EqualIgnoringAsciiCase(name, switchName, n)) return k;
    }
    return -1;
}

bool ReadComponents(const char* list, std::int32_t (&chosen)[kOptionalComponentCount]) {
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
        if (!IsSwitchMark(*next)) continue;
        const char* q = next;
        char word[kSwitchWordSize];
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
    if (IsSwitch(word, "LOG=", value)) return out.hasLog = CopySwitchValue(value, out.log);
    return false;
}

}  // namespace

bool ParseSetupArguments(const char* arguments, SetupArguments& out) {
    out = SetupArguments{};
    // A bad switch does not stop the reading: a /S after it still keeps every window away.
    bool good = true;
    for (const char* p = SkipBlanks(arguments); *p != '\0'; p = SkipBlanks(p)) {
        out.any = true;
        const char* value = nullptr;
        const bool quotedWord = *p == '"';
        const char* name = quotedWord ? p + 1 : p;
        if (IsSwitchMark(*name) && IsSwitch(name + 1, "D=", value)) {
            if (quotedWord || *value == '"') {
                // A quoted folder ("/D=C:\A B" or /D="C:\A B", as tools that quote every
                // argument with a blank write it) ends at its closing quote.
                char word[kSwitchWordSize];
                out.hasFolder =
                    ReadWord(p, word, sizeof word) && CopySwitchValue(word + 3, out.folder);
            } else {
                p = FolderEnd(value);
                out.hasFolder = ReadFolder(value, p, out.folder);
            }
            good = good && out.hasFolder;
            continue;
        }
        char word[kSwitchWordSize];
        const bool read = ReadWord(p, word, sizeof word);
        if (!read || !IsSwitchMark(word[0]) || !ReadSwitch(word + 1, out)) good = false;
    }
    return good;
}

const char* ComponentSwitchName(int component) {
    static_assert(kOptionalComponentCount < 10, "a component's number is one digit");
    return component >= 0 && component < kOptionalComponentCount
               ? product::kComponentNames[component]
               : "";
}

}  // namespace vl
