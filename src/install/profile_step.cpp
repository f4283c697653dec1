#include "install/profile_step.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "runtime/ascii_case.h"
#include "runtime/grow_array.h"

namespace vl {
namespace {

// The profile functions exchange sections of at most 32 K.
constexpr std::int32_t kSectionSize = 32000;
constexpr char kDigits[] = "0123456789ABCDEF";

// The file and the section of "<file> [<section>]".
bool SplitProfileSection(const char* text, PathBuffer& file, PathBuffer& section) {
    const char* open = std::strstr(text, " [");
    const std::size_t n = std::strlen(text);
    if (open == nullptr || n < 4 || text[n - 1] != ']') return false;
    const auto fileLength = static_cast<std::size_t>(open - text);
    const std::size_t sectionLength = n - fileLength - 3;
    if (fileLength == 0 || sectionLength == 0) return false;
    std::memcpy(file, text, fileLength);
    file[fileLength] = '\0';
    std::memcpy(section, open + 2, sectionLength);
    section[sectionLength] = '\0';
    return true;
}

int HexDigit(char c) {
    const char* at = c != '\0' ? std::strchr(kDigits, c) : nullptr;
    return at != nullptr ? static_cast<int>(at - kDigits) : -1;
}

}  // namespace

bool FormatProfileSection(const char* file, const char* section, PathBuffer& out) {
    const int n = std::snprintf(out, sizeof out, "%s [%s]", file, section);
    return n > 0 && static_cast<std::size_t>(n) < sizeof out;
}

bool ReadPreviousProfileValue(const char* file, const char* section, const char* key,
                              PreviousValueText& out, bool& sure) {
    sure = false;
    GrowArray<char> lines;
    lines.resize(kSectionSize);
    if (lines.count != kSectionSize) return false;
    const std::uint32_t n = os::profiles().readSection(section, lines.data, kSectionSize, file);
    if (n >= static_cast<std::uint32_t>(kSectionSize) - 2) return false;
    lines.data[n] = '\0';
    sure = true;
    const std::size_t keyLength = std::strlen(key);
    for (const char* line = lines.data; *line != '\0'; line += std::strlen(line) + 1) {
        if (!EqualIgnoringAsciiCase(line, key, keyLength) || line[keyLength] != '=') continue;
        const char* value = line + keyLength + 1;
        const std::size_t length = std::strlen(value);
        if (length > kLongestRecordedValue) {
            sure = false;
            return false;
        }
        std::size_t at = 0;
        out[at++] = 's';
        out[at++] = ':';
        for (std::size_t i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(value[i]);
            out[at++] = kDigits[byte >> 4];
            out[at++] = kDigits[byte & 15];
        }
        out[at] = '\0';
        return true;
    }
    return false;
}

void DeleteNewProfileValue(const char* fileSection, const char* key) {
    PathBuffer file;
    PathBuffer section;
    if (SplitProfileSection(fileSection, file, section))
        os::profiles().writeString(section, key, nullptr, file);
}

void RestorePreviousProfileValue(const char* fileSection, const char* key, const char* previous) {
    PathBuffer file;
    PathBuffer section;
    if (!SplitProfileSection(fileSection, file, section) || previous[0] != 's' ||
        previous[1] != ':')
        return;
    char value[kLongestRecordedValue + 1];
    std::size_t length = 0;
    for (const char* p = previous + 2; *p != '\0'; p += 2) {
        const int high = HexDigit(p[0]);
        const int low = high < 0 ? -1 : HexDigit(p[1]);
        if (low < 0 || length == kLongestRecordedValue) return;  // not written by a run
        value[length++] = static_cast<char>(high * 16 + low);
    }
    value[length] = '\0';
    os::profiles().writeString(section, key, value, file);
}

void RemoveAddedProfileLine(const char* fileSection, const char* key, const char* value) {
    PathBuffer file;
    PathBuffer section;
    if (!SplitProfileSection(fileSection, file, section)) return;
    GrowArray<char> lines;
    lines.resize(kSectionSize);
    if (lines.count != kSectionSize) return;
    const std::uint32_t n = os::profiles().readSection(section, lines.data, kSectionSize, file);
    if (n >= static_cast<std::uint32_t>(kSectionSize) - 2) return;  // cut short: left alone
    lines.data[n] = '\0';
    lines.data[n + 1] = '\0';
    const std::size_t keyLength = std::strlen(key);
    for (char* line = lines.data; *line != '\0'; line += std::strlen(line) + 1) {
        const std::size_t length = std::strlen(line);
        if (length != keyLength + 1 + std::strlen(value) ||
            !EqualIgnoringAsciiCase(line, key, keyLength) || line[keyLength] != '=' ||
            !EqualIgnoringAsciiCase(line + keyLength + 1, value, length - keyLength - 1))
            continue;
        // The rest of the list, its closing terminator included, moves over the line.
        const std::size_t rest = static_cast<std::size_t>(lines.data + n + 1 - (line + length + 1));
        std::memmove(line, line + length + 1, rest + 1);
        os::profiles().writeSection(section, lines.data, file);
        return;
    }
}

}  // namespace vl
