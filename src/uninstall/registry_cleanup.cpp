/*
 * Works on existing keys only: deletions that the system refuses go into the report, while a key
 * or value already gone counts as success. Key removal funnels through RemoveKeyIfEmpty, whose
 * answer decides whether a climb goes on to the parent. The two Finish functions act only on what
 * the setup noted as made by it and delete that note last. The notes are values in the product
 * key, so a caller that wants that key empty must finish the shared keys and sections first.
 */
#include "uninstall/registry_cleanup.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "system/created_keys.h"
#include "system/registry_key.h"
#include "system/registry_keys.h"
#include "uninstall/contained_path.h"

namespace vl {
namespace {

const char* RootName(os::RegKey root) {
    return root == os::kHkeyCurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

// A null name reports the key as a whole and an empty one its default value, so callers turn a
// null value name into "" first.
void ReportKey(os::RegKey root, const char* key, const char* name, long error,
               UninstallReport& report) {
    char item[600];
    if (name == nullptr)
        std::snprintf(item, sizeof item, "%s\\%s", RootName(root), key);
    else
        std::snprintf(item, sizeof item, "%s\\%s, value %s", RootName(root), key,
                      *name == '\0' ? "(default)" : name);
    report.notRemoved(item, RemovalFailureReason(static_cast<std::uint32_t>(error)));
}

}  // namespace

bool ReadRegistryText(os::RegKey root, const char* key, const char* name, PathBuffer& out) {
    // Reading needs no more: a user who may not change a key still learns what it says.
    OwnedKey k;
    if (k.openExisting(root, key, os::kKeyRead) != os::kErrorSuccess) return false;
    // One byte more than the query may fill: the terminator written at data[size] stays inside the
    // buffer even when the value takes all kPathBufferSize bytes.
    char data[kPathBufferSize + 1];
    std::uint32_t type = 0;
    std::uint32_t size = kPathBufferSize;
    if (k.query(name, type, data, size) != os::kErrorSuccess || type != os::kRegSz) return false;
    // Stored with or without its terminator; nothing beyond the data counts.
    data[size] = '\0';
    CopyPath(out, data);
    return true;
}

bool RemoveRegistryValue(os::RegKey root, const char* key, const char* name,
                         UninstallReport& report) {
    OwnedKey k;
    const long opened = k.openExisting(root, key);
    if (os::IsNotThere(opened)) return true;
    const long deleted = opened == os::kErrorSuccess ? k.deleteValue(name) : opened;
    if (deleted == os::kErrorSuccess || os::IsNotThere(deleted)) return true;
    ReportKey(root, key, name == nullptr ? "" : name, deleted, report);
    return false;
}

void RemoveValuesAndKey(os::RegKey root, const char* key, std::initializer_list<const char*> names,
                        UninstallReport& report) {
    {
        // The inner scope releases this handle before RemoveKeyIfEmpty opens the key again and
        // deletes it.
        OwnedKey k;
        const long opened = k.openExisting(root, key);
        if (os::IsNotThere(opened)) return;
        if (opened != os::kErrorSuccess) {
            ReportKey(root, key, nullptr, opened, report);
            return;
        }
        for (const char* name : names) {
            const long deleted = k.deleteValue(name);
            if (deleted != os::kErrorSuccess && !os::IsNotThere(deleted))
                ReportKey(root, key, name == nullptr ? "" : name, deleted, report);
        }
    }
    RemoveKeyIfEmpty(root, key, report);
}

bool RemoveKeyIfEmpty(os::RegKey root, const char* key, UninstallReport& report) {
    std::uint32_t subkeys = 0;
    std::uint32_t values = 0;
    {
        OwnedKey k;
        const long opened = k.openExisting(root, key);
        if (os::IsNotThere(opened)) return true;
        const long counted = opened == os::kErrorSuccess ? k.counts(subkeys, values) : opened;
        if (counted != os::kErrorSuccess) {
            ReportKey(root, key, nullptr, counted, report);
            return false;
        }
    }
    // A key that still holds something is a normal end and not reported; the false keeps a climb
    // from going on to its parents.
    if (subkeys != 0 || values != 0) return false;
    const long deleted = os::registry().deleteKey(root, key);
    if (deleted == os::kErrorSuccess || os::IsNotThere(deleted)) return true;
    ReportKey(root, key, nullptr, deleted, report);
    return false;
}

bool KeyExists(os::RegKey root, const char* key) {
    OwnedKey k;
    // An error other than absence, such as denied access, counts as there, so that an unreadable
    // entry is not taken for a removed one.
    return !os::IsNotThere(k.openExisting(root, key, os::kKeyRead));
}

void RemoveEmptyKeysUpTo(os::RegKey root, const char* key, const char* topmost,
                         UninstallReport& report) {
    PathBuffer level;
    CopyPath(level, key);
    // With key "A\B\C" and topmost "A\B", C goes first, then B if that left it empty, and the loop
    // ends without touching A.
    while (RemoveKeyIfEmpty(root, level, report) && !SamePath(level, topmost)) {
        char* cut = std::strrchr(level, '\\');
        if (cut == nullptr) return;
        *cut = '\0';
    }
}

void FinishSharedKey(os::RegKey root, const char* shared, UninstallReport& report) {
    PathBuffer topmost;
    if (!ReadCreatedKey(root, shared, topmost)) return;
    RemoveEmptyKeysUpTo(root, shared, topmost, report);
    NoteName note;
    // The note goes even when the key stayed because it holds something else; a later run then
    // leaves that key alone.
    if (CreatedKeyNote(shared, note)) RemoveRegistryValue(root, kProductKey, note, report);
}

void FinishSharedSection(const char* section, const char* file, UninstallReport& report) {
    if (!SectionNotedAsCreated(section, file)) return;
    os::Profiles& profiles = os::profiles();
    // A tiny buffer is enough, since only an empty answer matters. The null key name in the write
    // below deletes the whole section.
    char rest[4];
    if (profiles.readSection(section, rest, sizeof rest, file) == 0 &&
        !profiles.writeString(section, nullptr, nullptr, file)) {
        char item[300];
        std::snprintf(item, sizeof item, "the section [%s] of %s", section, file);
        report.notRemoved(item, nullptr);
    }
    NoteName note;
    if (CreatedSectionNote(section, file, note))
        RemoveRegistryValue(os::kHkeyLocalMachine, kProductKey, note, report);
}

}  // namespace vl
