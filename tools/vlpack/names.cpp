/*
 * Converts package names between UTF-8 and Windows-1252, explains why a name is refused and folds
 * case for comparison. Both conversions share the table for bytes 0x80 to 0x9F, the one range
 * where a byte and its Unicode code differ; elsewhere the number carries over unchanged.
 * NameProblem and FoldCase work on the Windows-1252 bytes, so UTF-8 text has to go through
 * Utf8ToAnsi first.
 */
#include "tools/vlpack/names.h"

#include <cstdint>

#include "package/package_layout.h"
#include "package/package_names.h"

namespace vl::pack {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page leaves the byte undefined.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Codes 0x80 to 0x9F fail here, because the table holds no code of that range and its 0 entries
// are skipped. U+20AC is found at index 0 and gives byte 0x80.
bool AnsiOf(std::uint32_t code, char& byte) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        byte = static_cast<char>(code);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == code) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// Three bytes are enough, since the codes passed in are a single byte's value or a table entry, at
// most 0x2122. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

// On false, ansi keeps the characters converted before the bad one, so callers should use it only
// after true.
bool Utf8ToAnsi(const std::string& utf8, std::string& ansi) {
    ansi.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra and must lie inside the text. A lone C3
        // gives 0 + 1 >= 1 and is refused before the loop would read past the end.
        if (i + static_cast<std::size_t>(extra) >= utf8.size() && extra > 0) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms spell a character in more bytes than it needs.
        static constexpr std::uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 that a two-byte form starts at, and is refused; C3 A9
        // gives 0xE9 and passes.
        if (code < kSmallest[extra]) return false;
        char byte = 0;
        if (!AnsiOf(code, byte)) return false;
        ansi += byte;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string AnsiToUtf8(const std::string& ansi) {
    std::string out;
    for (char c : ansi) {
        const auto byte = static_cast<std::uint8_t>(c);
        std::uint32_t code = byte;
        // A byte the code page leaves undefined, such as 0x81, keeps its own number as the code.
        // Utf8ToAnsi does not take that character back.
        if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0)
            code = kHighControls[byte - 0x80];
        AppendUtf8(out, code);
    }
    return out;
}

std::string NameProblem(const std::string& name) {
    // A name longer than any package holds is told as such, before its length is narrowed.
    if (name.size() > static_cast<std::size_t>(kMaxNameLength))
        return "the name has " + std::to_string(name.size()) + " bytes, more than 259";
    switch (CheckPackageName(name.data(), static_cast<std::int32_t>(name.size()))) {
        case NameFault::kNameFine:
            return {};
        case NameFault::kEmpty:
            return "the name is empty";
        case NameFault::kTooLong:
            return "the name has more than 259 bytes";
        case NameFault::kEmptyComponent:
            return "the name has an empty component";
        case NameFault::kDotComponent:
            return "the name has a '.' or '..' component";
        case NameFault::kControlCharacter:
            return "the name holds a control character";
        case NameFault::kColon:
            return "the name holds a colon (a drive or a stream)";
        case NameFault::kSlash:
            return "the name holds the character '/'";
        case NameFault::kReservedCharacter:
            return "the name holds one of the characters < > \" | ? *";
        case NameFault::kTrailingDotOrSpace:
            return "a component of the name ends with a dot or a space";
        case NameFault::kDeviceName:
            return "a component of the name names a device on Windows";
    }
    // Reached only for a fault that none of the cases above names.
    return "the name is refused";
}

// Works byte by byte and keeps the length. The letters from 0xE0 lie 0x20 above their capitals, so
// é (0xE9) becomes 0xC9. 0xF7 is the division sign and stays, as folding would make it the
// multiplication sign 0xD7. ÿ needs its own case because 0xFF - 0x20 is 0xDF, the letter ß.
std::string FoldCase(const std::string& ansi) {
    std::string out = ansi;
    for (char& c : out) {
        const auto byte = static_cast<std::uint8_t>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
            c = static_cast<char>(byte - 0x20);
        else if (byte == 0x9A || byte == 0x9C || byte == 0x9E)  // š œ ž
            c = static_cast<char>(byte - 0x10);
        else if (byte == 0xFF)  // ÿ
            c = static_cast<char>(0x9F);
    }
    return out;
}

}  // namespace vl::pack
