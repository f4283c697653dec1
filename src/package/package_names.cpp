/*
 * Splits a package path at its backslashes and judges the pieces from left to right, giving back
 * the first fault met. The length is tested before a byte is read; each piece then passes tests of
 * its shape, its characters, its ending and finally its likeness to a device. No state is kept and
 * nothing is copied.
 */
#include "package/package_names.h"

#include "package/package_layout.h"
#include "runtime/ascii_case.h"

namespace vl {
namespace {

// Only a is folded, so b must be given in upper case. The test for b's end comes first, which
// keeps a longer a from reading past b.
bool SameLetters(const char* a, std::int32_t length, const char* b) {
    for (std::int32_t i = 0; i < length; ++i)
        if (b[i] == '\0' || UpperAscii(a[i]) != b[i]) return false;
    return b[length] == '\0';
}

// Windows opens a device for these names in any folder and with any extension, and takes
// trailing spaces before the extension away first.
bool IsDeviceName(const char* component, std::int32_t length) {
    // For "nul .tar.gz" the scan stops at the first dot, index 4, and the trim of the space brings
    // stem to 3, which matches NUL.
    std::int32_t stem = 0;
    while (stem < length && component[stem] != '.')
        ++stem;
    while (stem > 0 && component[stem - 1] == ' ')
        --stem;
    if (SameLetters(component, stem, "CON") || SameLetters(component, stem, "PRN") ||
        SameLetters(component, stem, "AUX") || SameLetters(component, stem, "NUL"))
        return true;
    // The length test guards the read of component[3]. COM0 fails the digit range and COM10 has a
    // stem of 5, so both are ordinary names.
    if (stem != 4 || component[3] < '1' || component[3] > '9') return false;
    return SameLetters(component, 3, "COM") || SameLetters(component, 3, "LPT");
}

bool IsReserved(char c) {
    return c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*';
}

NameFault CheckComponent(const char* component, std::int32_t length) {
    if (length == 0) return NameFault::kEmptyComponent;
    if ((length == 1 && component[0] == '.') ||
        (length == 2 && component[0] == '.' && component[1] == '.'))
        return NameFault::kDotComponent;
    for (std::int32_t i = 0; i < length; ++i) {
        const char c = component[i];
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // refused here.
        if (static_cast<unsigned char>(c) < 0x20) return NameFault::kControlCharacter;
        if (c == ':') return NameFault::kColon;
        if (c == '/') return NameFault::kSlash;
        if (IsReserved(c)) return NameFault::kReservedCharacter;
    }
    const char last = component[length - 1];
    if (last == '.' || last == ' ') return NameFault::kTrailingDotOrSpace;
    if (IsDeviceName(component, length)) return NameFault::kDeviceName;
    return NameFault::kNameFine;
}

}  // namespace

NameFault CheckPackageName(const char* name, std::int32_t length) {
    if (length <= 0) return NameFault::kEmpty;
    if (length > kMaxNameLength) return NameFault::kTooLong;
    std::int32_t begin = 0;
    // The loop takes one step past the last byte to check the final component too: for "a\" the
    // step at i = 2 finds an empty one.
    for (std::int32_t i = 0; i <= length; ++i) {
        if (i < length && name[i] != '\\') continue;
        const NameFault fault = CheckComponent(name + begin, i - begin);
        if (fault != NameFault::kNameFine) return fault;
        begin = i + 1;
    }
    return NameFault::kNameFine;
}

}  // namespace vl
