// The installation itself: the target folder, the uninstall log, every chosen package in
// catalogue order, registration, shortcuts and the pipe driver.
#pragma once

namespace vl {

// Results of RunInstallation.
constexpr int kRunDone = 0;
constexpr int kRunCorrupt = 1;      // "The Setup file is corrupt" shown; this run rolled back
constexpr int kRunFailed = 2;       // failure already announced, or a stop (Cancel included)
constexpr int kRunPathTooLong = 3;  // "The Setup failed" shown; this run rolled back

int RunInstallation();

}  // namespace vl
