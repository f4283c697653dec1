// One run of the setup or the uninstaller at a time: two programs changing one installation
// together leave a state that neither understands. Both hold one named lock of the product from
// their start to their end, on the whole machine where the family has a namespace for it, and a
// second program started meanwhile changes nothing and says why.
#pragma once

#include "dialogs/unattended_switches.h"

namespace vl {

// The exit code of a program that found another one of the product running, as deployment
// tools know it from the system's own installer.
constexpr int kExitAnotherRun = 1618;

// Takes the lock for the rest of the program and answers true. When another program of the
// product holds it, the answer is false and this program says so, with the setup caption: in a
// message box, or under /S only in the /LOG= file, and there only when it is a new file (a log
// of ours at that name may be the other program's own).
bool TakeTheRunLock(const UnattendedSwitches& arguments);

// AdmitTheRun's answer when the program goes on.
constexpr int kRunAdmitted = -1;

// The start of the uninstaller, whose switches mean something only under /S: there a /LOG= that the
// log may not take (log_reporter.h) ends the program with badCommandLine, nothing written or shown;
// then the lock, kExitAnotherRun when another program holds it. kRunAdmitted when the program goes
// on.
int AdmitTheRun(const UnattendedSwitches& arguments, int badCommandLine);

}  // namespace vl
