// The registry entries of registration: the uninstall entry, the per-user product key with the
// installation folder, and the program's application path.
//
// Installing into another folder later overwrites these entries with that folder's, and the
// Start-menu shortcuts with them. Each entry is therefore removed only when it names this
// installation; what belongs to the other installation stays.
#pragma once

#include "uninstall/uninstall_report.h"

namespace vl {

// The family's uninstall entry names another uninstaller than this program (normalised): the
// registration and the Start-menu items are another installation's.
bool RegisteredElsewhere(const char* program);

// Any entry of the registration names this installation (normalised folder and program): the
// uninstall entry, the installation folder or the application path.
bool RegistersThisInstallation(const char* folder, const char* program);

// Removes the entries that name this installation (normalised folder and program), then the
// product keys of both roots when they end up empty; the list of uninstall entries, the list of
// application paths and "SOFTWARE\Kestrin" go as well once empty, but only when the setup noted
// them as made by it (system/created_keys.h).
void RemoveRegistration(const char* folder, const char* program, UninstallReport& report);

}  // namespace vl
