// The pipe driver: one reference fewer in the shared-file counts, and once none is left, the
// driver out of the system's driver configuration and its file out of the system directory.
#pragma once

#include <cstdint>

#include "uninstall/removal_plan.h"
#include "uninstall/uninstall_report.h"

namespace vl {

// The references left after this installation gives its one back. A count that is missing or
// not a 4-byte REG_DWORD cannot say whom else it counts: this installation's reference is
// taken as the last. A count of 0 stays 0.
std::uint32_t RemainingReferences(bool counted, std::uint32_t count);

// A name the setup gives the driver in the system directory: "vemopipe.dll" or
// "vemopi00.dll" to "vemopi99.dll" on the NT family, the same with ".drv" on the other.
bool IsPipeDriverName(const char* name, bool ntFamily);

// The driver's file as the setup extracts it into the installation folder: the log entry by
// which an uninstall knows that the installation brought the driver.
bool PipeDriverSource(const char* folder, PathBuffer& out);

enum class DriverRemoval {
    kNotOurs,       // this installation did not bring the driver, or the entry is unknown
    kStillCounted,  // another installation counts on it: one reference fewer, nothing else
    kRemoved,       // gone, or going at the next start; what could not go is reported
    kLeftForLater,  // its file cannot be read, so it is not known to be ours: nothing of the
                    // driver was touched, and the uninstall must stay able to run again
};

// Acts only when this installation extracted the driver (the plan deletes its source file from
// the normalised folder) and "VemoPipe" of the machine's product key names it. Lowers the
// count; at 0 removes the count, the "Drivers32" slots and the "drivers.desc" value (NT
// family) or the "MIDIVelmora" entry of "system.ini" (95/98/Me family), "VemoPipe", the shared
// keys and the section the setup made for them once empty (registry_cleanup.h), and every copy
// of the driver in the system directory, deleting what is in use at the next start (and
// setting the reboot-needed flag). A driver file that cannot even be read is left with all its
// entries: deleting it unseen could delete another program's file, and removing the entries
// alone would leave it installed but unknown.
DriverRemoval RemovePipeDriver(const RemovalPlan& plan, const char* folder,
                               UninstallReport& report);

}  // namespace vl
