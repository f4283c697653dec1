/*
 * Reads ANSI text from its start in steps of one or two bytes, each scan advancing by
 * NextCharacter, so separators and cuts fall only where characters begin.
 */
#include "runtime/path_characters.h"

#include "platform/platform.h"
#include "runtime/paths.h"

namespace vl {

bool IsLeadByte(char c) {
    // Every ASCII byte stands alone in every code page the system offers for ANSI text.
    return static_cast<unsigned char>(c) >= 0x80 && os::codePage().isLeadByte(c);
}

std::size_t NextCharacter(const char* text, std::size_t i) {
    return IsLeadByte(text[i]) && text[i + 1] != '\0' ? i + 2 : i + 1;
}

std::size_t PreviousCharacter(const char* text, std::size_t end) {
    std::size_t start = 0;
    // In cp932, bytes 41 95 5C with end 3 move i through 0, 1, 3, leaving start at 1.
    for (std::size_t i = 0; i < end; i = NextCharacter(text, i))
        start = i;
    return start;
}

bool IsSeparatorAt(const char* text, std::size_t i) {
    return IsPathSeparator(text[i]);
}

std::size_t LastSeparator(const char* text, std::size_t n) {
    std::size_t last = kNoSeparator;
    for (std::size_t i = 0; i < n; i = NextCharacter(text, i))
        if (IsSeparatorAt(text, i)) last = i;
    return last;
}

bool EndsInSeparator(const char* text, std::size_t n) {
    return n > 0 && IsSeparatorAt(text, PreviousCharacter(text, n));
}

std::size_t CutLength(const char* text, std::size_t limit) {
    std::size_t i = 0;
    while (i < limit && text[i] != '\0') {
        const std::size_t next = NextCharacter(text, i);
        // A character straddling the limit is dropped whole: 41 95 5C with limit 2 gives 1.
        if (next > limit) break;
        i = next;
    }
    return i;
}

void CutToLength(char* text, std::size_t limit) {
    // The index never passes the existing terminator, so a short text stays unchanged.
    text[CutLength(text, limit)] = '\0';
}

}  // namespace vl
