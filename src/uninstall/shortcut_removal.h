// The Start-menu folder "Velmora" and the shortcuts the setup puts into it.
#pragma once

#include "uninstall/uninstall_report.h"

namespace vl {

// Deletes the five shortcut names (only those) from the current user's "Velmora" folder of the
// Start-menu Programs folder, then the folder itself when that leaves it empty.
void RemoveStartMenuItems(UninstallReport& report);

}  // namespace vl
