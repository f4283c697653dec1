#include "uninstall/registry_cleanup.h"

#include <cstdio>

#include "platform/platform.h"
#include "system/registry_key.h"

namespace vl {
namespace {

const char* RootName(os::RegKey root) {
    return root == os::kHkeyCurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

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

bool IsMissing(long error) {
    return error == static_cast<long>(os::kErrorFileNotFound) ||
           error == static_cast<long>(os::kErrorPathNotFound);
}

}  // namespace

bool ReadRegistryText(os::RegKey root, const char* key, const char* name, PathBuffer& out) {
    // Reading needs no more: a user who may not change a key still learns what it says.
    OwnedKey k;
    if (k.openExisting(root, key, os::kKeyRead) != os::kErrorSuccess) return false;
    char data[kPathBufferSize + 1];
    std::uint32_t type = 0;
    std::uint32_t size = kPathBufferSize;
    if (k.query(name, type, data, size) != os::kErrorSuccess || type != os::kRegSz) return false;
    // Stored with or without its terminator; nothing beyond the data counts.
    data[size] = '\0';
    CopyPath(out, data);
    return true;
}

void RemoveRegistryValue(os::RegKey root, const char* key, const char* name,
                         UninstallReport& report) {
    OwnedKey k;
    const long opened = k.openExisting(root, key);
    if (IsMissing(opened)) return;
    const long deleted = opened == os::kErrorSuccess ? k.deleteValue(name) : opened;
    if (deleted != os::kErrorSuccess && !IsMissing(deleted))
        ReportKey(root, key, name == nullptr ? "" : name, deleted, report);
}

void RemoveValuesAndKey(os::RegKey root, const char* key, std::initializer_list<const char*> names,
                        UninstallReport& report) {
    {
        OwnedKey k;
        const long opened = k.openExisting(root, key);
        if (IsMissing(opened)) return;
        if (opened != os::kErrorSuccess) {
            ReportKey(root, key, nullptr, opened, report);
            return;
        }
        for (const char* name : names) {
            const long deleted = k.deleteValue(name);
            if (deleted != os::kErrorSuccess && !IsMissing(deleted))
                ReportKey(root, key, name == nullptr ? "" : name, deleted, report);
        }
    }
    RemoveKeyIfEmpty(root, key, report);
}

void RemoveKeyIfEmpty(os::RegKey root, const char* key, UninstallReport& report) {
    std::uint32_t subkeys = 0;
    std::uint32_t values = 0;
    {
        OwnedKey k;
        const long opened = k.openExisting(root, key);
        if (IsMissing(opened)) return;
        const long counted = opened == os::kErrorSuccess ? k.counts(subkeys, values) : opened;
        if (counted != os::kErrorSuccess) {
            ReportKey(root, key, nullptr, counted, report);
            return;
        }
    }
    if (subkeys != 0 || values != 0) return;
    const long deleted = os::registry().deleteKey(root, key);
    if (deleted != os::kErrorSuccess && !IsMissing(deleted))
        ReportKey(root, key, nullptr, deleted, report);
}

}  // namespace vl
