#include "system/pipe_driver.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "catalogue/setup_state.h"
#include "install/uninstall_log.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/grow_array.h"
#include "runtime/paths.h"
#include "runtime/windows_version.h"
#include "system/created_keys.h"
#include "system/pipe_driver_names.h"
#include "system/registry_key.h"
#include "system/registry_keys.h"

namespace vl {
namespace {

constexpr const char* kMarker = product::kPipeDriverMarker;
constexpr int kMarkerLength = sizeof product::kPipeDriverMarker - 1;  // without its terminator

// The profile functions exchange sections of at most 32 K; the margin leaves room for the
// line added.
constexpr std::int32_t kRenameBufferSize = 32000;
constexpr std::uint32_t kRenameSectionLimit = 30000;

int Join(PathBuffer& out, const char* folder, const char* name) {
    CopyPath(out, folder);
    return AppendPathComponent(out, name);
}

void CopyName(DriverName& out, const char* name) {
    std::snprintf(out, kDriverNameSize, "%s", name);
}

bool EqualIgnoringCase(const char* a, const char* b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (lower(*a) != lower(*b)) return false;
    return *a == *b;
}

// GetShortPathNameA into a 260-byte buffer; false unless 1 to 259 characters came back.
bool ShortForm(const char* folder, PathBuffer& out) {
    const std::uint32_t n = os::files().shortPath(folder, out, kPathBufferSize);
    return n >= 1 && n <= kPathBufferSize - 1;
}

// Probes the preferred name, then the alternatives in order, for the first that is free. The
// first file met on the way that carries the marker is the earlier copy (left empty when there
// is none). False when a path is refused or all 101 names are taken.
bool FindFreeName(const PipeDriverNames& names, const char* systemFolder, DriverName& freeName,
                  DriverName& earlierCopy) {
    FormatDriverName(names, -1, freeName);
    earlierCopy[0] = '\0';
    for (int i = 0;; ++i) {
        PathBuffer probe;
        if (!Join(probe, systemFolder, freeName)) return false;
        if (!FileExists(probe)) return true;
        if (earlierCopy[0] == '\0' && ContainsMarker(probe)) CopyName(earlierCopy, freeName);
        if (i >= kAlternativeDriverNames) return false;
        FormatDriverName(names, i, freeName);
    }
}

// The first slot that is free or already names the driver. Any other answer (another driver,
// another type, a value too long for the buffer) means the slot is taken.
bool FindDriverSlot(JournaledKey& drivers, const char* driverName, DriverSlotName& slot) {
    for (int j = 0; j < kDriverSlots; ++j) {
        FormatDriverSlotName(j, slot);
        char data[kPathBufferSize + 1];
        const DriverSlot found = ReadDriverSlot(drivers.key(), slot, data);
        if (found == DriverSlot::kFree) return true;
        if (found == DriverSlot::kString && EqualIgnoringCase(data, driverName)) return true;
    }
    return false;
}

// NT family: a "midi" slot of "Drivers32" and the driver's description.
bool EnterInDrivers32(const char* driverName) {
    {
        JournaledKey drivers;
        if (!CreateKeyNotingShared(drivers, os::kHkeyLocalMachine, kDrivers32Key, kDrivers32Key))
            return false;
        DriverSlotName slot;
        if (!FindDriverSlot(drivers, driverName, slot)) return false;
        if (!drivers.setString(slot, driverName)) return false;
    }
    State().rebootNeeded = 1;
    JournaledKey descriptions;
    if (!CreateKeyNotingShared(descriptions, os::kHkeyLocalMachine, kDriverDescriptionsKey,
                               kDriverDescriptionsKey))
        return false;
    return descriptions.setString(driverName, product::kName);
}

// 95/98/Me family: the driver's line in the "drivers" section of "system.ini".
bool EnterInSystemIni(const char* driverName) {
    const bool madeSection = ProfileSectionMissing("drivers", "system.ini");
    if (!TheUninstallLog().changes.writtenProfileValue("system.ini", "drivers",
                                                       product::kPipeDriverProfileKey))
        return false;
    if (!os::profiles().writeString("drivers", product::kPipeDriverProfileKey, driverName,
                                    "system.ini"))
        return false;
    State().rebootNeeded = 1;
    if (madeSection) NoteCreatedSection("drivers", "system.ini");
    return true;
}

// One more reference to the shared file; a missing or malformed count starts again from 0. A
// folder that brought the driver before holds its reference already: counting it again would
// leave one that no uninstall ever gives back. A count that holds nothing gets it all the same.
bool CountSharedReference(const char* driverPath, bool countedBefore) {
    JournaledKey shared;
    if (!CreateKeyNotingShared(shared, os::kHkeyLocalMachine, kSharedDllsKey, kSharedDllsKey))
        return false;
    std::uint32_t count = 0;
    std::uint32_t type = 0;
    std::uint32_t size = sizeof count;
    if (shared.key().query(driverPath, type, &count, size) != os::kErrorSuccess ||
        type != os::kRegDword)
        count = 0;
    if (countedBefore && count > 0) return true;
    return shared.setDword(driverPath, count + 1);
}

}  // namespace

void NoteEarlierLog(const UninstallLog& log) {
    SetupState& state = State();
    state.driverCountedBefore = 0;
    PathBuffer source;
    if (!Join(source, state.targetFolder, PipeDriverNamesFor(IsWindowsNT()).sourceFile)) return;
    // The log's own rule for two entries that are one.
    for (const auto* n = log.entries.head; n != nullptr; n = n->next) {
        const LogEntry* entry = n->item;
        if (entry->kind == UninstallLog::kFile && EqualIgnoringCase(entry->path.get(), source))
            state.driverCountedBefore = 1;
    }
}

bool FileExists(const char* path) {
    return os::files().findFile(path);
}

// A plain search that restarts at the byte after a failed partial match would miss the marker
// right behind a stray first character of it ("VVelmora..."): after a mismatch the search
// falls back to the longest prefix of the marker that ends the text matched so far, then
// compares the same byte again (Knuth, Morris and Pratt).
Marker FindMarker(const char* path) {
    std::unique_ptr<os::FileStream> file = os::files().openStream(path, "rb");
    if (!file) return Marker::kUnreadable;

    int fallback[kMarkerLength] = {};  // the border of each matched prefix of the marker
    for (int i = 1, k = 0; i < kMarkerLength; ++i) {
        while (k > 0 && kMarker[i] != kMarker[k])
            k = fallback[k - 1];
        if (kMarker[i] == kMarker[k]) ++k;
        fallback[i] = k;
    }

    int matched = 0;
    unsigned char chunk[4096];
    std::size_t got;
    while ((got = file->read(chunk, sizeof chunk)) > 0) {
        for (std::size_t i = 0; i < got; ++i) {
            const char c = static_cast<char>(chunk[i]);
            while (matched > 0 && c != kMarker[matched])
                matched = fallback[matched - 1];
            if (c == kMarker[matched]) ++matched;
            if (matched == kMarkerLength) {
                file->close();
                return Marker::kFound;
            }
        }
    }
    file->close();
    return Marker::kAbsent;
}

bool ContainsMarker(const char* path) {
    return FindMarker(path) == Marker::kFound;
}

// The system's start-up applies "destination=source" lines of the "rename" section before any
// driver is loaded.
int AppendRenameLine(const char* source, const char* destination) {
    GrowArray<char> buffer;
    buffer.resize(kRenameBufferSize);
    if (buffer.count != kRenameBufferSize) return 0;
    const std::uint32_t n =
        os::profiles().readSection("rename", buffer.data, kRenameBufferSize, "wininit.ini");
    if (n > kRenameSectionLimit) return 0;
    // The new line overwrites the list's closing NUL; one byte stays for the new one.
    const std::size_t room = static_cast<std::size_t>(kRenameBufferSize) - n - 1;
    const int written = std::snprintf(buffer.data + n, room, "%s=%s", destination, source);
    if (written < 0 || static_cast<std::size_t>(written) >= room) return 0;
    buffer.data[n + static_cast<std::uint32_t>(written) + 1] = '\0';
    // A section that was not written back replaces nothing at the next start.
    return os::profiles().writeSection("rename", buffer.data, "wininit.ini") ? 1 : 0;
}

int ScheduleReplaceAtRestart(const char* sourceFolder, const char* sourceFile,
                             const char* destinationFolder, const char* destinationFile) {
    PathBuffer source;
    PathBuffer destination;
    if (!ShortForm(sourceFolder, source) || !ShortForm(destinationFolder, destination)) return 0;
    if (!AppendPathComponent(source, sourceFile)) return 0;
    if (!AppendPathComponent(destination, destinationFile)) return 0;
    // On the 95/98/Me family the line is in the run's journal first: a run cut off after it is
    // undone with the copy it names, and no line is left to name a file that is gone.
    const bool scheduled =
        IsWindowsNT()
            ? os::files().moveFile(source, destination,
                                   os::kMoveFileReplaceExisting | os::kMoveFileDelayUntilReboot)
            : TheUninstallLog().changes.addedProfileLine("wininit.ini", "rename", destination,
                                                         source) &&
                  AppendRenameLine(source, destination) != 0;
    if (!scheduled) return 0;
    State().rebootNeeded = 1;
    return 1;
}

int InstallPipeDriver() {
    const PipeDriverNames& names = PipeDriverNamesFor(IsWindowsNT());
    PathBuffer systemFolder;
    const std::uint32_t n = os::files().systemDirectory(systemFolder, kPathBufferSize);
    if (n == 0 || n > kPathBufferSize - 1) return 0;

    DriverName freeName;
    DriverName earlierCopy;
    if (!FindFreeName(names, systemFolder, freeName, earlierCopy)) return 0;

    PathBuffer newPath;
    PathBuffer sourcePath;
    if (!Join(newPath, systemFolder, freeName)) return 0;
    if (!Join(sourcePath, State().targetFolder, names.sourceFile)) return 0;
    // A copy cut off half-way must not stay in the system folder, unknown to anything: the
    // run's journal names it before it is made, and the next run settles it.
    if (!TheUninstallLog().changes.madeFile(newPath)) return 0;
    if (!os::files().copyFile(sourcePath, newPath, true)) return 0;
    os::files().deleteFile(sourcePath);  // a leftover in the target folder harms nothing

    // An earlier copy may be loaded right now: the new one takes its place, and its name, at
    // the next start.
    DriverName driverName;
    PathBuffer driverPath;
    CopyName(driverName, freeName);
    CopyPath(driverPath, newPath);
    if (earlierCopy[0] != '\0') {
        if (!ScheduleReplaceAtRestart(systemFolder, freeName, systemFolder, earlierCopy)) return 0;
        CopyName(driverName, earlierCopy);
        if (!Join(driverPath, systemFolder, earlierCopy)) return 0;
    }

    {
        JournaledKey productKey;
        if (!CreateKeyNotingShared(productKey, os::kHkeyLocalMachine, kProductKey, kVendorKey))
            return 0;
        if (!productKey.setString(product::kPipeDriverValue, driverName)) return 0;
    }
    if (IsWindowsNT() ? !EnterInDrivers32(driverName) : !EnterInSystemIni(driverName)) return 0;
    return CountSharedReference(driverPath, State().driverCountedBefore != 0) ? 1 : 0;
}

}  // namespace vl
