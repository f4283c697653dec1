#include "system/created_keys.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "runtime/ascii_case.h"
#include "runtime/grow_array.h"
#include "system/registry_keys.h"

namespace vl {
namespace {

// The profile functions hand out at most 32 K of section names.
constexpr std::int32_t kSectionNamesSize = 32000;

// The first level of path, from the root down, that is not there: the topmost key that creating
// path makes. False when every level is there. A level that cannot be looked at counts as there:
// nothing is noted that the setup cannot be sure to make.
bool TopmostMissing(os::RegKey root, const char* path, PathBuffer& out) {
    const std::size_t n = std::strlen(path);
    if (n >= sizeof out) return false;
    for (std::size_t i = 1; i <= n; ++i) {
        if (i < n && path[i] != '\\') continue;
        std::memcpy(out, path, i);
        out[i] = '\0';
        OwnedKey level;
        if (os::IsNotThere(level.openExisting(root, out, os::kKeyRead))) return true;
    }
    return false;
}

// The product key of the root, which holds the record, made when missing; the vendor key that
// making it makes is noted in it as well.
bool OpenRecord(JournaledKey& product, os::RegKey root) {
    PathBuffer vendorMade;
    const bool madeVendor = TopmostMissing(root, kVendorKey, vendorMade);
    if (!product.create(root, kProductKey)) return false;
    NoteName note;
    if (madeVendor && CreatedKeyNote(kVendorKey, note)) product.setString(note, vendorMade);
    return true;
}

// The REG_SZ note of the record, when it is there.
bool ReadNote(os::RegKey root, const char* note, PathBuffer& out) {
    OwnedKey product;
    if (product.openExisting(root, kProductKey, os::kKeyRead) != os::kErrorSuccess) return false;
    char data[kPathBufferSize + 1];
    std::uint32_t type = 0;
    std::uint32_t size = kPathBufferSize;
    if (product.query(note, type, data, size) != os::kErrorSuccess || type != os::kRegSz)
        return false;
    data[size] = '\0';
    CopyPath(out, data);
    return true;
}

}  // namespace

bool CreatedKeyNote(const char* shared, NoteName& out) {
    const int n = std::snprintf(out, sizeof out, "Created %s", shared);
    return n > 0 && n < kNoteNameSize;
}

bool CreatedSectionNote(const char* section, const char* file, NoteName& out) {
    const int n = std::snprintf(out, sizeof out, "Created %s [%s]", file, section);
    return n > 0 && n < kNoteNameSize;
}

bool CreateKeyNotingShared(JournaledKey& key, os::RegKey root, const char* path,
                           const char* shared) {
    PathBuffer topmost;
    const bool made = TopmostMissing(root, shared, topmost);
    if (!key.create(root, path)) return false;
    NoteName note;
    if (!made || !CreatedKeyNote(shared, note)) return true;
    JournaledKey product;
    if (OpenRecord(product, root)) product.setString(note, topmost);
    return true;
}

bool ProfileSectionMissing(const char* section, const char* file) {
    GrowArray<char> names;
    names.resize(kSectionNamesSize);
    if (names.count != kSectionNamesSize) return false;
    const std::uint32_t n =
        os::profiles().readString(nullptr, nullptr, names.data, kSectionNamesSize, file);
    // A list cut short may hold the section further on.
    if (n >= static_cast<std::uint32_t>(kSectionNamesSize) - 2) return false;
    names.data[n] = '\0';
    const std::size_t wanted = std::strlen(section);
    for (const char* name = names.data; *name != '\0'; name += std::strlen(name) + 1)
        if (std::strlen(name) == wanted && EqualIgnoringAsciiCase(name, section, wanted))
            return false;
    return true;
}

void NoteCreatedSection(const char* section, const char* file) {
    NoteName note;
    JournaledKey product;
    if (CreatedSectionNote(section, file, note) && OpenRecord(product, os::kHkeyLocalMachine))
        product.setString(note, "");
}

bool ReadCreatedKey(os::RegKey root, const char* shared, PathBuffer& topmost) {
    NoteName note;
    if (!CreatedKeyNote(shared, note) || !ReadNote(root, note, topmost)) return false;
    // Only the key itself or a parent on its own path: a record changed by hand widens nothing.
    const std::size_t n = std::strlen(topmost);
    const std::size_t m = std::strlen(shared);
    const bool onPath = n > 0 && n <= m && EqualIgnoringAsciiCase(topmost, shared, n) &&
                        (n == m || shared[n] == '\\');
    if (!onPath) CopyPath(topmost, shared);
    return true;
}

bool SectionNotedAsCreated(const char* section, const char* file) {
    NoteName note;
    PathBuffer data;
    return CreatedSectionNote(section, file, note) && ReadNote(os::kHkeyLocalMachine, note, data);
}

}  // namespace vl
