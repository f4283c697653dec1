// The uninstaller's command line: /S, which removes without asking and without any window, and
// /LOG=<file>, the log of that run; the setup's /NORESTART is taken and changes nothing, as the
// uninstaller never restarts. Any other word, /? among them, is a switch it cannot read.
#pragma once

#include "dialogs/unattended_switches.h"

namespace vl {

// Reads the switches of the arguments into out; false for a word that is none of these, or
// a /LOG= without a value that fits. A /S is seen beside a bad word as well, so that a refused
// line still shows nothing.
bool ReadUninstallerSwitches(const char* arguments, UnattendedSwitches& out);

}  // namespace vl
