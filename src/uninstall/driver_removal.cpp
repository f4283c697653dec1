#include "uninstall/driver_removal.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "runtime/setup_state.h"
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

// NT family: every "midi" slot of "Drivers32" that names the driver.
void RemoveDriverSlots(const char* driverName, UninstallReport& report) {
    OwnedKey drivers;
    if (drivers.openExisting(os::kHkeyLocalMachine, kDrivers32Key) != os::kErrorSuccess) return;
    for (int j = 0; j < kDriverSlots; ++j) {
        DriverSlotName slot;
        FormatDriverSlotName(j, slot);
        char data[kPathBufferSize + 1];
        if (ReadDriverSlot(drivers, slot, data) != DriverSlot::kString) continue;
        if (!SamePath(data, driverName)) continue;
        const long deleted = drivers.deleteValue(slot);
        if (deleted != os::kErrorSuccess) {
            char item[64];
            std::snprintf(item, sizeof item, "the Vemo Pipe driver entry %s", slot);
            report.notRemoved(item, RemovalFailureReason(static_cast<std::uint32_t>(deleted)));
        }
    }
}

// 95/98/Me family: the "MIDIVelmora" line, and the "drivers" section when nothing else is left
// in it (the setup made it on a system that had none).
void RemoveSystemIniEntry(UninstallReport& report) {
    os::Profiles& profiles = os::profiles();
    if (!profiles.writeString("drivers", "MIDIVelmora", nullptr, "system.ini")) {
        report.notRemoved("the MIDIVelmora entry of system.ini", nullptr);
        return;
    }
    char rest[4];
    if (profiles.readSection("drivers", rest, sizeof rest, "system.ini") == 0)
        profiles.writeString("drivers", nullptr, nullptr, "system.ini");
}

// Deletes one copy of the driver when it is one (it carries the marker); a copy in use goes at
// the next start. A file that is not recognised stays; named says whether it is the file
// "VemoPipe" names, whose staying the user must hear of.
void RemoveDriverFile(const char* path, bool named, UninstallReport& report) {
    if (!FileExists(path)) return;
    if (!ContainsMarker(path)) {
        if (named) report.notRemoved(path, "not recognised as the Vemo Pipe driver");
        return;
    }
    os::Files& files = os::files();
    if (files.deleteFile(path) || IsGone(files.lastError())) return;
    const std::uint32_t error = files.lastError();
    if (ScheduleDeleteAtRestart(path)) {
        State().rebootNeeded = 1;
        return;
    }
    report.notRemoved(path, RemovalFailureReason(error));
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

void RemovePipeDriver(const RemovalPlan& plan, const char* folder, UninstallReport& report) {
    const bool nt = IsWindowsNT();
    const PipeDriverNames& names = PipeDriverNamesFor(nt);
    PathBuffer source;
    if (!Join(source, folder, names.sourceFile) || !plan.removesFile(source)) return;
    PathBuffer driverName;
    if (!ReadRegistryText(os::kHkeyLocalMachine, kProductKey, "VemoPipe", driverName)) return;
    if (!IsPipeDriverName(driverName, nt)) {
        report.notRemoved("the Vemo Pipe driver", "its entry names an unknown file");
        return;
    }
    PathBuffer systemFolder;
    const std::uint32_t n = os::files().systemDirectory(systemFolder, kPathBufferSize);
    PathBuffer driverPath;
    if (n == 0 || n > kPathBufferSize - 1 || !Join(driverPath, systemFolder, driverName)) {
        report.notRemoved("the Vemo Pipe driver", nullptr);
        return;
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
                report.notRemoved("the shared count of the Vemo Pipe driver", nullptr);
            return;
        }
    }
    RemoveRegistryValue(os::kHkeyLocalMachine, kSharedDllsKey, driverPath, report);
    // An empty list is one that a setup made where the system had none.
    RemoveKeyIfEmpty(os::kHkeyLocalMachine, kSharedDllsKey, report);
    if (nt) {
        RemoveDriverSlots(driverName, report);
        RemoveRegistryValue(os::kHkeyLocalMachine, kDriverDescriptionsKey, driverName, report);
        RemoveKeyIfEmpty(os::kHkeyLocalMachine, kDriverDescriptionsKey, report);
    } else {
        RemoveSystemIniEntry(report);
    }
    RemoveRegistryValue(os::kHkeyLocalMachine, kProductKey, "VemoPipe", report);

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
}

}  // namespace vl
