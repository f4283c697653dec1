/*
 * Reads file names and paths one character at a time, so that the second byte of a double-byte
 * character is never taken for a separator or a letter. Each walk starts at the first byte and
 * steps by CharacterLength, which asks the installed code page for lead bytes. Components cuts a
 * path into its names, and MatchCase finds one such name in a host folder, comparing Lower forms
 * of the full names and of what ShortName makes of them.
 */
#include "platform/fake/file_name_rules.h"

#include <dirent.h>

#include "platform/platform.h"

namespace vl::os::fake {

namespace {

// The names follow the code page of the platform installed now: the fake's own in the tests.
bool IsLeadByte(char c) {
    // Installed() is read instead of codePage(), which aborts on null: without a code page every
    // byte counts as a character of its own.
    CodePage* codePage = Installed().codePage;
    return codePage != nullptr && codePage->isLeadByte(c);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::size_t CharacterLength(const std::string& text, std::size_t i) {
    // A lead byte in last place counts as 1, so a walk ends exactly at size().
    return IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
}

std::string WithoutTrailingLeadByte(std::string path) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < path.size(); i += CharacterLength(path, i))
        last = i;
    // When the final byte is the second half of a pair, last stands at size() - 2 and nothing is
    // dropped.
    if (!path.empty() && last == path.size() - 1 && IsLeadByte(path[last])) path.pop_back();
    return path;
}

std::string Lower(std::string s) {
    for (std::size_t i = 0; i < s.size(); i += CharacterLength(s, i))
        s[i] = LowerAscii(s[i]);
    return s;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsSeparatorAt(const std::string& text, std::size_t i) {
    return IsSeparator(text[i]);
}

bool EndsInSeparator(const std::string& text) {
    std::size_t last = 0;
    // The walk has to start at the front: a trailing 0x5C byte may be the second half of a
    // character, which the byte alone does not show.
    for (std::size_t i = 0; i < text.size(); i += CharacterLength(text, i))
        last = i;
    return !text.empty() && IsSeparatorAt(text, last);
}

std::vector<std::string> Components(const std::string& rest) {
    std::vector<std::string> parts;
    std::string part;
    // The added separator flushes the last name. A lone lead byte must go first, or it would pair
    // with that separator and the last name would be lost.
    const std::string text = WithoutTrailingLeadByte(rest) + '\\';
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = CharacterLength(text, i);
        if (n == 2 || !IsSeparatorAt(text, i)) {
            part.append(text, i, n);
            i += n;
            continue;
        }
        ++i;
        if (part == "..") {
            // A ".." at the root has nothing to take back and is ignored: "a\.\b\..\c" gives "a",
            // "c".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    return parts;
}

namespace {

bool IsShortName(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos && name.find('.', dot + 1) != std::string::npos) return false;
    const std::string base = name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    for (char c : name)
        if (c == ' ' || c == '+' || c == ',' || c == ';' || c == '=' || c == '[' || c == ']')
            return false;
    return true;
}

}  // namespace

std::string ShortName(const std::string& name) {
    if (IsShortName(name)) return name;
    const std::size_t dot = name.rfind('.');
    auto clean = [](const std::string& s, std::size_t limit) {
        std::string out;
        for (std::size_t i = 0; i < s.size();) {
            const std::size_t n = CharacterLength(s, i);
            if (n == 1 && (s[i] == ' ' || s[i] == '.')) {
                ++i;
                continue;
            }
            // A double-byte character that would cross the limit is left out whole: after five
            // bytes of six it ends the base at five.
            if (out.size() + n > limit) break;
            out += n == 1 ? std::string(1, UpperAscii(s[i])) : s.substr(i, n);
            i += n;
        }
        return out;
    };
    // "Program Files.data" becomes "PROGRA~1.DAT".
    std::string result = clean(dot == std::string::npos ? name : name.substr(0, dot), 6) + "~1";
    if (dot != std::string::npos) result += "." + clean(name.substr(dot + 1), 3);
    return result;
}

// Short forms always end in "~1" here, so the first of two long names with the same beginning
// wins.
std::string MatchCase(const std::string& folder, const std::string& component) {
    const std::string wanted = Lower(component);
    std::string byShortForm;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return component;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (Lower(name) == wanted) {
            closedir(dir);
            return name;
        }
        // The scan goes on after a short-form match, because a later entry with the full name
        // takes precedence.
        if (byShortForm.empty() && name != "." && name != ".." && Lower(ShortName(name)) == wanted)
            byShortForm = name;
    }
    closedir(dir);
    return byShortForm.empty() ? component : byShortForm;
}

}  // namespace vl::os::fake
