#include "uninstall/registration_removal.h"

#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "product/product.h"
#include "runtime/ascii_case.h"
#include "runtime/windows_version.h"
#include "system/created_keys.h"
#include "system/registry_key.h"
#include "system/registry_keys.h"
#include "uninstall/contained_path.h"
#include "uninstall/registry_cleanup.h"

namespace vl {
namespace {

os::RegKey UninstallRoot() {
    return IsWindowsNT() ? os::kHkeyCurrentUser : os::kHkeyLocalMachine;
}

// The value names this normalised path (missing values name nothing).
bool ValueNames(os::RegKey root, const char* key, const char* name, const char* path) {
    PathBuffer text;
    return ReadRegistryText(root, key, name, text) && NamesPath(text, path);
}

// The key holds the one value and nothing else.
bool HoldsOnly(os::RegKey root, const char* key, const char* name) {
    OwnedKey k;
    std::uint32_t subkeys = 0;
    std::uint32_t values = 0;
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    return k.openExisting(root, key, os::kKeyRead) == os::kErrorSuccess &&
           k.counts(subkeys, values) == os::kErrorSuccess && subkeys == 0 && values == 1 &&
           k.query(name, type, nullptr, size) == os::kErrorSuccess;
}

bool JoinToFolder(PathBuffer& out, const char* folder, const char* name) {
    CopyPath(out, folder);
    return AppendPathComponent(out, name) != 0;
}

// The key holds nothing but the one subkey.
bool HoldsOnlySubkey(os::RegKey root, const char* key) {
    OwnedKey k;
    std::uint32_t subkeys = 0;
    std::uint32_t values = 0;
    return k.openExisting(root, key, os::kKeyRead) == os::kErrorSuccess &&
           k.counts(subkeys, values) == os::kErrorSuccess && subkeys == 1 && values == 0;
}

// The note that the setup made the vendor key, as the product key holds it or, once the product
// key is gone, as the vendor key holds it itself (see below).
bool ReadVendorNote(os::RegKey root, PathBuffer& topmost) {
    NoteName note;
    if (ReadCreatedKey(root, kVendorKey, topmost)) return true;
    if (!CreatedKeyNote(kVendorKey, note) || !ReadRegistryText(root, kVendorKey, note, topmost))
        return false;
    // Only the key itself or a parent on its own path, as in the product key.
    const std::size_t n = std::strlen(topmost);
    const std::size_t m = std::strlen(kVendorKey);
    if (n == 0 || n > m || !EqualIgnoringAsciiCase(topmost, kVendorKey, n) ||
        (n < m && kVendorKey[n] != '\\'))
        CopyPath(topmost, kVendorKey);
    return true;
}

// The product key and, when the setup made it, the vendor key above it. The note of the vendor
// key is the last thing of the product in the product key: before the product key goes, it
// moves up into the vendor key (when that holds nothing else), and the vendor key goes with it
// in one step, so that a run cut off in between leaves the note where the next run reads it.
void RemoveProductKey(os::RegKey root, UninstallReport& report) {
    PathBuffer topmost;
    NoteName note;
    const bool madeVendor = ReadVendorNote(root, topmost) && CreatedKeyNote(kVendorKey, note);
    if (madeVendor && HoldsOnly(root, kProductKey, note)) {
        if (HoldsOnlySubkey(root, kVendorKey)) {
            OwnedKey vendor;
            if (vendor.openFullAccess(root, kVendorKey)) vendor.setString(note, topmost);
        }
        RemoveRegistryValue(root, kProductKey, note, report);
    }
    if (!RemoveKeyIfEmpty(root, kProductKey, report) || !madeVendor) return;
    if (HoldsOnly(root, kVendorKey, note)) {
        const long deleted = os::registry().deleteKey(root, kVendorKey);
        if (deleted != os::kErrorSuccess && !os::IsNotThere(deleted))
            RemoveRegistryValue(root, kVendorKey, note, report);  // then it goes when empty
    }
    RemoveEmptyKeysUpTo(root, kVendorKey, topmost, report);
}

}  // namespace

bool RegisteredElsewhere(const char* program) {
    PathBuffer registered;
    return ReadRegistryText(UninstallRoot(), kUninstallKey, kUninstallStringValue, registered) &&
           !NamesPath(registered, program);
}

bool RegistersThisInstallation(const char* folder, const char* program) {
    PathBuffer vl;
    return ValueNames(UninstallRoot(), kUninstallKey, kUninstallStringValue, program) ||
           ValueNames(os::kHkeyCurrentUser, kProductKey, product::kInstallDirValue, folder) ||
           (JoinToFolder(vl, folder, product::kProgramFile) &&
            ValueNames(os::kHkeyLocalMachine, kAppPathKey, nullptr, vl));
}

void RemoveRegistration(const char* folder, const char* program, UninstallReport& report) {
    const os::RegKey root = UninstallRoot();
    if (!RegisteredElsewhere(program)) {
        RemoveValuesAndKey(
            root, kUninstallKey,
            {kUninstallStringValue, kQuietUninstallStringValue, kDisplayNameValue,
             kDisplayVersionValue, kPublisherValue, kDisplayIconValue, kInstallLocationValue,
             kEstimatedSizeValue, kUrlInfoAboutValue, kNoModifyValue, kNoRepairValue},
            report);
    }

    PathBuffer work;
    const bool workJoined = JoinToFolder(work, folder, product::kWorkFolder);
    const os::RegKey hkcu = os::kHkeyCurrentUser;
    if (workJoined && ValueNames(hkcu, kProductKey, product::kWorkDirValue, work))
        RemoveRegistryValue(hkcu, kProductKey, product::kWorkDirValue, report);
    if (ValueNames(hkcu, kProductKey, product::kInstallDirValue, folder))
        RemoveRegistryValue(hkcu, kProductKey, product::kInstallDirValue, report);

    PathBuffer vl;
    if (JoinToFolder(vl, folder, product::kProgramFile) &&
        ValueNames(os::kHkeyLocalMachine, kAppPathKey, nullptr, vl)) {
        // The program's path last: it is what shows a run cut off in between that the key
        // is ours.
        RemoveValuesAndKey(os::kHkeyLocalMachine, kAppPathKey, {"Path", nullptr}, report);
    } else {
        // Emptied by such a run before it could delete the key: it registers nothing.
        RemoveKeyIfEmpty(os::kHkeyLocalMachine, kAppPathKey, report);
    }

    // The lists the setup may have made, in the reverse order of their making; only once the
    // product's own entry in each is gone.
    if (!KeyExists(os::kHkeyLocalMachine, kAppPathKey))
        FinishSharedKey(os::kHkeyLocalMachine, kAppPathsListKey, report);
    if (!KeyExists(root, kUninstallKey)) FinishSharedKey(root, kUninstallListKey, report);
    for (os::RegKey r : {os::kHkeyCurrentUser, os::kHkeyLocalMachine})
        RemoveProductKey(r, report);
}

}  // namespace vl
