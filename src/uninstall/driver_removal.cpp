#include "uninstall/driver_removal.h"

#include <cstdio>
#include <cstring>

#include "catalogue/setup_state.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/grow_array.h"
#include "runtime/windows_version.h"
#include "system/pipe_driver.h"
#include "system/pipe_driver_names.h"
#include "system/registry_key.h"
#include "system/registry_keys.h"
#include "uninstall/contained_path.h"
#include "uninstall/file_removal.h"
#include "uninstall/registry_cleanup.h"
#include "uninstall/restart_deletion.h"

namespace vl {
namespace {

bool Join(PathBuffer& out, const char* folder, const char* name) {
    CopyPath(out, folder);
    return AppendPathComponent(out, name) != 0;
}

// NT family: every "midi" slot of "Drivers32" that names the driver; true when none is left.
bool RemoveDriverSlots(const char* driverName, UninstallReport& report) {
    OwnedKey drivers;
    if (drivers.openExisting(os::kHkeyLocalMachine, kDrivers32Key) != os::kErrorSuccess)
        return !KeyExists(os::kHkeyLocalMachine, kDrivers32Key);
    bool allGone = true;
    for (int j = 0; j < kDriverSlots; ++j) {
        DriverSlotName slot;
        FormatDriverSlotName(j, slot);
        char data[kPathBufferSize + 1];
        if (ReadDriverSlot(drivers, slot, data) != DriverSlot::kString) continue;
        if (!SamePath(data, driverName)) continue;
        const long deleted = drivers.deleteValue(slot);
        if (deleted != os::kErrorSuccess) {
            allGone = false;
            char item[64];
            std::snprintf(item, sizeof item, "the " VL_PIPE_DRIVER_NAME " driver entry %s", slot);
            report.notRemoved(item, RemovalFailureReason(static_cast<std::uint32_t>(deleted)));
        }
    }
    return allGone;
}

// 95/98/Me family: the product's line; true when it is gone.
bool RemoveSystemIniEntry(UninstallReport& report) {
    if (os::profiles().writeString("drivers", product::kPipeDriverProfileKey, nullptr,
                                   "system.ini"))
        return true;
    char item[96];
    std::snprintf(item, sizeof item, "the %s entry of system.ini", product::kPipeDriverProfileKey);
    report.notRemoved(item, nullptr);
    return false;
}

enum class DriverFile { kMissing, kOurs, kForeign, kUnreadable };

DriverFile InspectDriverFile(const char* path) {
    if (!FileExists(path)) return DriverFile::kMissing;
    switch (FindMarker(path)) {
        case Marker::kFound:
            return DriverFile::kOurs;
        case Marker::kAbsent:
            return DriverFile::kForeign;
        default:
            return DriverFile::kUnreadable;
    }
}

// A file held open by a program that shares it with nobody cannot be read to see whether it
// carries the marker.
constexpr char kCopyCannotBeChecked[] =
    "held open by another program, so it cannot be checked: left alone";
constexpr char kDriverCannotBeChecked[] =
    "held open by another program, so it cannot be checked: the " VL_PIPE_DRIVER_NAME
    " driver stays "
    "installed until the uninstall is run again";

// Deletes one copy of the driver when it is one (it carries the marker); a copy in use goes at
// the next start. A file that is not recognised stays; named says whether it is the file
// The path as the lines of "wininit.ini" name it: the short form of its folder and its name.
bool ShortDriverPath(const char* path, PathBuffer& out) {
    PathBuffer folder;
    if (!ParentFolder(path, folder)) return false;
    const std::uint32_t n = os::files().shortPath(folder, out, kPathBufferSize);
    return n > 0 && n < kPathBufferSize && AppendPathComponent(out, LastComponent(path));
}

// A line "<copy of the driver>=<source>" of the rename list.
bool ReplacesACopyFrom(const char* line, const char* source) {
    const char* equals = std::strchr(line, '=');
    if (equals == nullptr || !SamePath(equals + 1, source)) return false;
    const auto length = static_cast<std::size_t>(equals - line);
    if (length >= kPathBufferSize) return false;
    PathBuffer destination;
    std::memcpy(destination, line, length);
    destination[length] = '\0';
    return IsPipeDriverName(LastComponent(destination), false);
}

// The replacements at the next start that a reinstallation scheduled from this copy go with
// it, so that none names a file that is gone, or a later copy of the same name. NT family:
// the system's pending operations from it. 95/98/Me family: the lines "<copy of the
// driver>=<this copy>" in the rename list of "wininit.ini"; lines of other names stay.
void ForgetReplacementsFrom(const char* path) {
    if (IsWindowsNT()) {
        os::files().cancelPendingRenames(path);
        return;
    }
    PathBuffer source;
    if (!ShortDriverPath(path, source)) return;
    constexpr std::int32_t kSize = 32000;  // the most the profile functions exchange
    GrowArray<char> lines;
    GrowArray<char> kept;
    lines.resize(kSize);
    kept.resize(kSize);
    if (lines.count != kSize || kept.count != kSize) return;
    os::Profiles& profiles = os::profiles();
    const std::uint32_t n = profiles.readSection("rename", lines.data, kSize, "wininit.ini");
    if (n >= static_cast<std::uint32_t>(kSize) - 2) return;  // cut short: left alone
    lines.data[n] = '\0';
    std::size_t at = 0;
    bool dropped = false;
    for (const char* line = lines.data; *line != '\0'; line += std::strlen(line) + 1) {
        if (ReplacesACopyFrom(line, source)) {
            dropped = true;
            continue;
        }
        const std::size_t length = std::strlen(line) + 1;
        std::memcpy(kept.data + at, line, length);
        at += length;
    }
    kept.data[at] = '\0';
    if (dropped) profiles.writeSection("rename", kept.data, "wininit.ini");
}

// "VemoPipe" names, whose staying the user must hear of.
void RemoveDriverFile(const char* path, bool named, UninstallReport& report) {
    switch (InspectDriverFile(path)) {
        case DriverFile::kMissing:
            return;
        case DriverFile::kForeign:
            if (named)
                report.notRemoved(path, "not recognised as the " VL_PIPE_DRIVER_NAME " driver");
            return;
        case DriverFile::kUnreadable:
            report.notRemoved(path, kCopyCannotBeChecked);
            return;
        case DriverFile::kOurs:
            break;
    }
    os::Files& files = os::files();
    if (files.deleteFile(path) || os::IsNotThere(files.lastError())) {
        ForgetReplacementsFrom(path);
        return;
    }
    const std::uint32_t error = files.lastError();
    if (ScheduleDeleteAtRestart(path)) {
        State().rebootNeeded = 1;
        return;
    }
    report.notRemoved(path, RemovalFailureReason(error));
}

// The driver's entries, then the shared keys and the section the setup made for them, in the
// reverse order of their making: a parent made with the first is empty only once the later
// ones are gone.
void RemoveDriverEntries(bool nt, const char* driverName, const char* driverPath,
                         UninstallReport& report) {
    const os::RegKey hklm = os::kHkeyLocalMachine;
    const bool countGone = RemoveRegistryValue(hklm, kSharedDllsKey, driverPath, report);
    if (nt) {
        const bool descriptionGone =
            RemoveRegistryValue(hklm, kDriverDescriptionsKey, driverName, report);
        const bool slotsGone = RemoveDriverSlots(driverName, report);
        if (countGone) FinishSharedKey(hklm, kSharedDllsKey, report);
        if (descriptionGone) FinishSharedKey(hklm, kDriverDescriptionsKey, report);
        if (slotsGone) FinishSharedKey(hklm, kDrivers32Key, report);
    } else {
        const bool lineGone = RemoveSystemIniEntry(report);
        if (countGone) FinishSharedKey(hklm, kSharedDllsKey, report);
        if (lineGone) FinishSharedSection("drivers", "system.ini", report);
    }
}

}  // namespace

std::uint32_t RemainingReferences(bool counted, std::uint32_t count) {
    return counted && count > 1 ? count - 1 : 0;
}

bool IsPipeDriverName(const char* name, bool ntFamily) {
    const PipeDriverNames& names = PipeDriverNamesFor(ntFamily);
    if (SamePath(name, names.preferred)) return true;
    // "vemopi", two digits and the extension of the preferred name.
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return std::strlen(name) == 12 && StartsWithIgnoringCase(name, "vemopi") && digit(name[6]) &&
           digit(name[7]) && SamePath(name + 8, names.preferred + 8);
}

bool PipeDriverSource(const char* folder, PathBuffer& out) {
    return Join(out, folder, PipeDriverNamesFor(IsWindowsNT()).sourceFile);
}

DriverRemoval RemovePipeDriver(const RemovalPlan& plan, const char* folder,
                               UninstallReport& report) {
    const bool nt = IsWindowsNT();
    const PipeDriverNames& names = PipeDriverNamesFor(nt);
    PathBuffer source;
    if (!PipeDriverSource(folder, source) || !plan.removesFile(source))
        return DriverRemoval::kNotOurs;
    PathBuffer driverName;
    if (!ReadRegistryText(os::kHkeyLocalMachine, kProductKey, product::kPipeDriverValue,
                          driverName))
        return DriverRemoval::kNotOurs;
    if (!IsPipeDriverName(driverName, nt)) {
        report.notRemoved("the " VL_PIPE_DRIVER_NAME " driver", "its entry names an unknown file");
        return DriverRemoval::kNotOurs;
    }
    PathBuffer systemFolder;
    const std::uint32_t n = os::files().systemDirectory(systemFolder, kPathBufferSize);
    PathBuffer driverPath;
    if (n == 0 || n > kPathBufferSize - 1 || !Join(driverPath, systemFolder, driverName)) {
        report.notRemoved("the " VL_PIPE_DRIVER_NAME " driver", nullptr);
        return DriverRemoval::kNotOurs;
    }

    {
        OwnedKey shared;
        std::uint32_t count = 0;
        std::uint32_t type = 0;
        std::uint32_t size = sizeof count;
        const bool counted =
            shared.openExisting(os::kHkeyLocalMachine, kSharedDllsKey) == os::kErrorSuccess &&
            shared.query(driverPath, type, &count, size) == os::kErrorSuccess &&
            type == os::kRegDword && size == sizeof count;
        const std::uint32_t remaining = RemainingReferences(counted, count);
        if (remaining > 0) {
            // Another installation still uses the driver: it stays as it is.
            if (!shared.setDword(driverPath, remaining))
                report.notRemoved("the shared count of the " VL_PIPE_DRIVER_NAME " driver",
                                  nullptr);
            return DriverRemoval::kStillCounted;
        }
    }
    // Looked at before anything goes: a driver whose file cannot be read keeps everything.
    if (InspectDriverFile(driverPath) == DriverFile::kUnreadable) {
        report.notRemoved(driverPath, kDriverCannotBeChecked);
        return DriverRemoval::kLeftForLater;
    }

    RemoveDriverEntries(nt, driverName, driverPath, report);
    // Besides the driver, a new copy may wait under another name to replace it at the next
    // start (installed again before a restart): it goes as well, or it would bring the driver
    // back.
    RemoveDriverFile(driverPath, true, report);
    for (int i = -1; i < kAlternativeDriverNames; ++i) {
        DriverName name;
        FormatDriverName(names, i, name);
        PathBuffer copy;
        if (SamePath(name, driverName) || !Join(copy, systemFolder, name)) continue;
        RemoveDriverFile(copy, false, report);
    }
    // Last: it is what tells a run cut off before this point where the driver's file is.
    RemoveRegistryValue(os::kHkeyLocalMachine, kProductKey, product::kPipeDriverValue, report);
    return DriverRemoval::kRemoved;
}

}  // namespace vl
