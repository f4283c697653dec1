// The uninstaller's exit codes (1 is the code of an internal error, as in the setup).
#pragma once

namespace vl {

// Nothing of the installation is left: the log, the program and the entry went; the user's own
// files and what the log names that is not the product's may stay.
constexpr int kUninstallDone = 0;
constexpr int kUninstallDeclined = 2;  // the user answered No: nothing was removed
constexpr int kUninstallNoLog = 3;     // no valid uninstall log: nothing was removed
// Something of the installation is left (for the next start or another run): the log names
// exactly that, and the entry and the program stay for the run that finishes.
constexpr int kUninstallIncomplete = 4;
// Unattended only: the line holds a switch that cannot be read; nothing was removed.
constexpr int kUninstallBadCommandLine = 1639;

}  // namespace vl
