// The uninstaller's exit codes (1 is the code of an internal error, as in the setup).
#pragma once

namespace vl {

constexpr int kUninstallDone = 0;        // everything the installation left was removed
constexpr int kUninstallDeclined = 2;    // the user answered No: nothing was removed
constexpr int kUninstallNoLog = 3;       // no valid uninstall log: nothing was removed
constexpr int kUninstallIncomplete = 4;  // removed, except for the items the message names
// Unattended only: the line holds a switch that cannot be read; nothing was removed.
constexpr int kUninstallBadCommandLine = 1639;

}  // namespace vl
