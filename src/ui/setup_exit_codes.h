// The setup's exit codes when it was started with arguments: the codes that deployment tools
// already understand. Without arguments the setup ends with 0, as it always has; 1 stays the
// code of an internal error in both cases.
#pragma once

namespace vl {

constexpr int kExitInstalled = 0;
constexpr int kExitRestartNeeded = 3010;  // installed; the restart was not made
// Installed, and the user accepted the restart, which the setup asks of the system as its very
// last action.
constexpr int kExitRestartInitiated = 1641;
constexpr int kExitUserLeft = 1602;      // left or cancelled by the user
constexpr int kExitFailed = 1603;        // failed; a failed extraction is rolled back
constexpr int kExitCorruptSetup = 1620;  // "The setup file is corrupt"
constexpr int kExitBadCommandLine = 1639;

}  // namespace vl
