// The names of the MIDI pipe driver, for the setup that installs it and the uninstaller that
// takes it away: its file in the installation folder, its names in the system directory and
// its slots in the NT family's "Drivers32" key.
#pragma once

#include "runtime/paths.h"
#include "system/registry_key.h"

namespace vl {

struct PipeDriverNames {
    const char* sourceFile;   // where extraction puts it, in the installation folder
    const char* preferred;    // its name in the system directory when that is free
    const char* alternative;  // the names tried next, numbered 00 to 99
};

const PipeDriverNames& PipeDriverNamesFor(bool ntFamily);

constexpr int kAlternativeDriverNames = 100;
constexpr int kDriverNameSize = 16;  // "vemopi99.dll" and its terminator, with room to spare
using DriverName = char[kDriverNameSize];

// Index -1 is the preferred name, 0 to 99 the alternatives.
void FormatDriverName(const PipeDriverNames& names, int index, DriverName& out);

// A name that the driver's copy in the system folder takes, in either family, in any case.
bool IsPipeDriverCopyName(const char* name);

constexpr int kDriverSlots = 100;  // "midi", then "midi1" to "midi99"
constexpr int kDriverSlotNameSize = 8;
using DriverSlotName = char[kDriverSlotNameSize];

void FormatDriverSlotName(int index, DriverSlotName& out);

enum class DriverSlot {
    kFree,    // there is no such value
    kString,  // a string, now in data
    kTaken,   // anything else: another type, a value too long, a failed read
};

// Reads one slot of the open "Drivers32" key.
DriverSlot ReadDriverSlot(OwnedKey& drivers, const char* slot, char (&data)[kPathBufferSize + 1]);

}  // namespace vl
