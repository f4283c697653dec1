/*
 * Applies Windows naming rules to strings and to the entries of a host folder. Components splits a
 * path into names; MatchCase maps a single name onto an existing entry, comparing the forms made
 * by Lower and falling back on the alias computed by ShortName. Only MatchCase reads the disk.
 */
#include "platform/fake/file_name_rules.h"

#include <dirent.h>

#include <cctype>

namespace vl::os::fake {

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::string> Components(const std::string& rest) {
    std::vector<std::string> parts;
    std::string part;
    // The added separator flushes the last name, which would otherwise stay behind in part.
    for (char c : rest + '\\') {
        if (!IsSeparator(c)) {
            part += c;
            continue;
        }
        if (part == "..") {
            // With nothing left to take back, ".." is ignored, so "..\a" gives just "a".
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
    // A leading dot leaves the base empty, so ".profile" does not count as short and ShortName
    // turns it into "~1.PRO".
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
        for (char c : s) {
            if (c == ' ' || c == '.') continue;
            if (out.size() == limit) break;
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return out;
    };
    // Spaces and dots are skipped without counting towards the limit: "My Long File.text" becomes
    // "MYLONG~1.TEX".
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
        // A short-form match is only remembered, because a later entry may still match by its full
        // name, which takes precedence.
        if (byShortForm.empty() && name != "." && name != ".." && Lower(ShortName(name)) == wanted)
            byShortForm = name;
    }
    closedir(dir);
    return byShortForm.empty() ? component : byShortForm;
}

}  // namespace vl::os::fake
