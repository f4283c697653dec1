// The uninstaller "_vlunins.exe" from start to end.
//
// Started from the uninstall entry or the "Uninstall Velmora" shortcut, it runs in the
// installation folder:
//   1. It settles a run cut off in its folder (system/cut_off_run.h), finds "_vlunins.dat" in
//      its own folder and reads it with the setup's UninstallLog; a missing or damaged log is
//      reported and nothing is removed. Only where the journal of a cut-off run says that the
//      program is all that run left (a removal cut off after its log went, a first installation
//      taken back), and no log and no registration of this folder is there, the program goes
//      as at the end of a removal.
//   2. It asks once, AskUninstall: Yes goes on, No (Escape, closing) ends with nothing removed.
//   3. Under the Uninstalling dialog it removes the log's files and folders that lie inside
//      the installation folder (removal_plan.h), the pipe driver when this installation
//      brought it and no other one still counts on it (driver_removal.h), the registration and
//      the Start-menu items when they are this installation's (registration_removal.h). The
//      names that cut-off runs leave in its folders go with them (run_leftovers.h). Whatever of
//      the installation is left, in use until the next start or for another run, keeps a log
//      of exactly that, the registration and the program; the user's own files and the folders
//      that hold them do not count.
//   4. It tells that Velmora was removed, or what was not, and offers the restart when a file
//      could only be scheduled for deletion at the next start.
//   5. When nothing of the installation is left, it hands its own file and the folder to the
//      finisher (self_removal.h). It ends with its exit code (uninstall_result.h); a restart
//      the user accepted comes last.
// With the finisher's arguments it is the finisher instead.
#pragma once

namespace vl {

// The caption "Velmora 2.21 Uninstall" and the version in SetupState; the entry sets the
// instance first.
void PrepareUninstallerState();

// The program: the finisher for its arguments, else the uninstaller; the exit code.
int UninstallerMain(const char* arguments);

// Steps 1 to 5 above; the exit code.
int RunUninstall();

}  // namespace vl
