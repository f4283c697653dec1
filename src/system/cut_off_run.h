// A run of the setup that was cut off before it was complete (killed, the power gone) leaves
// its journal in the installation folder. Settling it is the first thing a run does for that
// folder, so that the run goes on as if the cut-off one had never started.
#pragma once

namespace vl {

// Receives one line for each thing the settle does (an unattended run's log shows them).
using SettleNote = void (*)(const char* text);

enum class Settled {
    kNothing,      // no journal in the folder
    kUndone,       // the cut-off run was rolled back: its kept files are back at their names, what
                   // it made (its driver copy in the system folder included) is gone
    kFinished,     // it had completed: the files it kept aside are deleted
    kLeft,         // the journal could not be read, or a kept file could not be put back or
                   // deleted: the journal stays for the next run
    kForeign,      // the file under the journal's name is no journal of the setup's: it stays
    kRemovalDone,  // an uninstallation that had removed all but its program: the journal stays
                   // for the uninstaller to finish (a setup's own journal replaces it)
};

// Settles the cut-off run whose journal is in the folder. Only steps inside the folder (the
// levels above it that the run made, and a driver copy in the system folder) are acted on;
// every other record is skipped. A running program cannot be replaced: when the uninstaller
// settles, it names itself as running, and the earlier copy of it that the run kept aside is
// deleted instead of put back (the uninstaller removes the program at that name anyway).
// runningMade, when given, tells whether the running program was one the cut-off run made
// (a first installation of it): after the undo it is all that is left of that run.
Settled SettleCutOffRun(const char* folder, SettleNote note, const char* running = nullptr,
                        bool* runningMade = nullptr);

}  // namespace vl
