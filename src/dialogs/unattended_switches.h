// The two switches that the setup and the uninstaller share, and all that the run lock and the
// log of an unattended run need to know of a command line.
#pragma once

#include "runtime/paths.h"

namespace vl {

struct UnattendedSwitches {
    bool unattended = false;  // /S: no window at all
    bool hasLog = false;
    PathBuffer log = "";  // /LOG=: the log of every step and message
};

}  // namespace vl
