/*
 * Keeps profile files in memory as sections holding raw "key=value" lines, with no file on the
 * host. Reads look a section up through findSection, while writes go through makeSection, which
 * adds what is missing. File, section and key names are compared in lower case, but the stored
 * spelling stays as first written. The read and write calls of the program ask the fault plan
 * before they touch the store; lines, get and setLines bypass it, so a test can prepare and
 * inspect contents without using up a fault.
 */
#include "platform/fake/fake_profiles.h"

#include <cstring>

#include "platform/fake/file_name_rules.h"

namespace vl::os::fake {
namespace {

// A line without '=' is its own key as a whole, because find then gives npos and substr takes
// everything.
std::string KeyOf(const std::string& line) {
    return Lower(line.substr(0, line.find('=')));
}

// Hands out a list of zero-terminated strings, ended by one more zero, as the profile functions
// do: a list that does not fit is cut, and the count is then size - 2 (size is at least 2).
std::uint32_t CopyList(const std::string& list, char* out, std::uint32_t size) {
    // The list already holds a zero after each string, so one more byte is needed. "a=1" and "b=2"
    // make 8 bytes: size 9 fits and returns 8, while size 8 copies 6 bytes, adds two zeros and
    // returns 6.
    if (list.size() + 1 > size) {
        std::memcpy(out, list.data(), size - 2);
        out[size - 2] = '\0';
        out[size - 1] = '\0';
        return size - 2;
    }
    std::memcpy(out, list.data(), list.size());
    out[list.size()] = '\0';
    // An empty list has no string terminator of its own, so the second zero is written here.
    if (list.empty()) out[1] = '\0';
    return static_cast<std::uint32_t>(list.size());
}

}  // namespace

FakeProfiles::Section* FakeProfiles::findSection(const std::string& file,
                                                 const std::string& section) {
    auto found = files_.find(Lower(file));
    if (found == files_.end()) return nullptr;
    for (Section& s : found->second)
        if (Lower(s.name) == Lower(section)) return &s;
    return nullptr;
}

// Casting const away is sound because the search uses find, which adds no entry to files_.
const FakeProfiles::Section* FakeProfiles::findSection(const std::string& file,
                                                       const std::string& section) const {
    return const_cast<FakeProfiles*>(this)->findSection(file, section);
}

FakeProfiles::Section& FakeProfiles::makeSection(const std::string& file,
                                                 const std::string& section) {
    if (Section* s = findSection(file, section)) return *s;
    File& f = files_[Lower(file)];
    f.push_back({section, {}});
    return f.back();
}

std::uint32_t FakeProfiles::readSection(const char* section, char* out, std::uint32_t size,
                                        const char* file) {
    if (faults_.next("readSection", section)) return 0;
    // CopyList subtracts 2 from an unsigned size, which would wrap for a smaller buffer.
    if (size < 2) return 0;
    std::string list;
    if (const Section* s = findSection(file, section))
        for (const std::string& line : s->lines)
            list += line + '\0';
    return CopyList(list, out, size);
}

// Replaces the whole section. An injected fault returns before the section is created or cleared,
// so the old lines survive a failed write.
bool FakeProfiles::writeSection(const char* section, const char* entries, const char* file) {
    if (faults_.next("writeSection", section)) return false;
    Section& s = makeSection(file, section);
    s.lines.clear();
    // Each step skips one string and its zero; the empty string at the end of the list stops the
    // loop.
    for (const char* p = entries; *p != '\0'; p += std::strlen(p) + 1)
        s.lines.emplace_back(p);
    return true;
}

std::uint32_t FakeProfiles::readString(const char* section, const char* key, char* out,
                                       std::uint32_t size, const char* file) {
    if (size == 0) return 0;
    // Cleared before the fault check and the lookup, so a caller finds an empty string after every
    // failure with a nonzero size.
    out[0] = '\0';
    if (faults_.next("readString", key == nullptr ? "" : key)) return 0;
    // A null section asks for the names of all sections instead of a value.
    if (section == nullptr) return sectionNames(out, size, file);
    const std::optional<std::string> value = get(file, section, key);
    if (!value) return 0;
    // One byte is kept for the terminator: "hello" with size 4 gives "hel" and returns 3.
    const std::size_t n = value->size() < size - 1 ? value->size() : size - 1;
    std::memcpy(out, value->data(), n);
    out[n] = '\0';
    return static_cast<std::uint32_t>(n);
}

bool FakeProfiles::writeString(const char* section, const char* key, const char* value,
                               const char* file) {
    if (faults_.next("writeString", key == nullptr ? "" : key)) return false;
    // A null key removes the whole section, and succeeds even if there was none.
    if (key == nullptr) {
        auto found = files_.find(Lower(file));
        if (found != files_.end())
            for (auto it = found->second.begin(); it != found->second.end(); ++it)
                if (Lower(it->name) == Lower(section)) {
                    found->second.erase(it);
                    // Erasing invalidates the iterator, so the loop must end here.
                    break;
                }
        return true;
    }
    Section& s = makeSection(file, section);
    for (auto it = s.lines.begin(); it != s.lines.end(); ++it) {
        if (KeyOf(*it) != Lower(key)) continue;
        // A null value deletes the key. Both branches are followed by a return, so the erased
        // iterator is not used again and only the first matching line changes.
        if (value == nullptr)
            s.lines.erase(it);
        else
            *it = it->substr(0, it->find('=')) + "=" + value;  // the key keeps its spelling
        return true;
    }
    if (value != nullptr) s.lines.push_back(std::string(key) + "=" + value);
    return true;
}

std::uint32_t FakeProfiles::sectionNames(char* out, std::uint32_t size, const char* file) const {
    std::string list;
    auto found = files_.find(Lower(file));
    if (found != files_.end())
        for (const Section& s : found->second)
            list += s.name + '\0';
    if (size < 2) return 0;
    return CopyList(list, out, size);
}

std::vector<std::string> FakeProfiles::lines(const std::string& file,
                                             const std::string& section) const {
    const Section* s = findSection(file, section);
    return s == nullptr ? std::vector<std::string>{} : s->lines;
}

std::optional<std::string> FakeProfiles::get(const std::string& file, const std::string& section,
                                             const std::string& key) const {
    if (const Section* s = findSection(file, section))
        for (const std::string& line : s->lines)
            if (KeyOf(line) == Lower(key) && line.find('=') != std::string::npos)
                return line.substr(line.find('=') + 1);
    return std::nullopt;
}

// Stores the lines as given, without checking for '=' or duplicates, and drops what the section
// held before.
void FakeProfiles::setLines(const std::string& file, const std::string& section,
                            const std::vector<std::string>& lines) {
    makeSection(file, section).lines = lines;
}

}  // namespace vl::os::fake
