// How "_vlunins.exe" and the installation folder go, although a running program cannot delete
// its own file.
//
// At its very end the uninstaller copies itself into the temporary folder under a name of its
// own and starts the copy, the finisher, with the command line
//     "<copy>" /finish <handle> <path of _vlunins.exe>
// where <handle> is a handle of the first process that the copy inherits. The first process
// then ends. The finisher waits on the handle until the first process has ended, deletes
// "_vlunins.exe" and removes the installation folder when nothing else is left in it, and
// ends. The copy cannot delete itself either: the first process arranges for its deletion at
// the next start of the system, the family's own way. When the copy cannot be made or
// started, "_vlunins.exe" (and, on the NT family, the folder when empty) are deleted at the
// next start instead.
#pragma once

#include <cstdint>

#include "runtime/paths.h"

namespace vl {

struct FinishRequest {
    std::uintptr_t firstProcess = 0;  // the inherited handle
    PathBuffer program;               // normalised; its name is "_vlunins.exe"
    PathBuffer folder;                // the folder that holds it
};

// Starts the finisher for the normalised path of the running program (see above); falls back
// to deletion at the next start. When the system is about to restart, the finisher may not get
// its turn: the deletion at the next start is arranged as well. (Otherwise it is not: a
// reinstallation before the next start would lose its uninstaller to it.) 1 when the finisher
// runs.
int ArrangeSelfRemoval(const char* program, bool restarting);

// The run journal in the folder says that only the program is left (an "R" record, written
// through), so that a run cut off before the finisher took the program is finished by the next;
// false when it could not be written. The finisher deletes it after the program.
bool NoteRemovalDone(const char* folder, const char* program);
// Deletes that journal again (the removal goes on another time).
void ForgetRemovalDone(const char* folder);

// Reads the finisher's arguments (the command line without the program's own name). Only a
// drive path whose last component is "_vlunins.exe", without "." or ".." components, is
// accepted: whatever the command line says, the finisher deletes no other file.
bool ParseFinishRequest(const char* arguments, FinishRequest& out);

// The finisher's work; its exit code (0).
int RunFinisher(const FinishRequest& request);

}  // namespace vl
