// Which folder is the installation: the one that the log's own entry for "_vlunins.dat" names,
// when it is the very folder the uninstaller runs from.
//
// The log is read from the program's folder, but the folder's spelling is taken from the log:
// the setup logged every entry with the folder spelled as the user typed it, and the program
// may have been started by another spelling (its 8.3 path, say). The two are compared by the
// identity of what they name, never by text: a folder in another spelling, or a log copied
// from elsewhere, is not confused with this one.
#pragma once

#include "install/uninstall_log.h"
#include "platform/files.h"
#include "runtime/paths.h"

namespace vl {

struct Installation {
    PathBuffer program;   // this program, in the long full spelling (path_spelling.h)
    PathBuffer folder;    // the installation folder, likewise
    PathBuffer logFile;   // "_vlunins.dat" in it
    PathBuffer resolved;  // the folder as the system finally reaches it (the folder when untold)
    os::ItemFacts facts;  // the folder's identity
    bool identified = false;  // facts were read (not where the system cannot open a folder)
};

// The program's own path (spelled as the system started it), its folder and the log file in
// that folder: enough to read the log. False when the system does not tell a drive path.
bool LocateProgram(Installation& out);

// With the log read from out.logFile: takes the folder's spelling from the log's entry for
// "_vlunins.dat" that names this folder (by identity), and the folder's identity. False when no
// entry does.
bool AdoptLoggedFolder(const UninstallLog& log, Installation& out);

// The two paths reach the same item (volume and file index); false when either cannot be
// opened.
bool SameItem(const char* a, const char* b);

}  // namespace vl
