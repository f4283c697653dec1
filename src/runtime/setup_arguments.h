// The setup's command line: the switches an administrator passes for an unattended
// installation, or to preset the wizard's choices.
//
//   /S               no window at all; the installation runs with the choices below
//   /D=<folder>      the target folder, spaces included: up to the next switch, or the rest of
//                    the line (so a folder that holds " /S" itself must come last)
//   /COMPONENTS=a,b  the components, by name or by index 0 to 5
//   /LOG=<file>      a plain-text log of every step and every message
//   /NORESTART       never restart; a pending restart is only reported
//   /?               the usage
//
// Switches start with "/" or "-" and are read without regard to case; a value with spaces
// (other than the folder's) is written in double quotes.
#pragma once

#include <cstdint>

#include "runtime/paths.h"

namespace vl {

struct SetupArguments {
    bool any = false;         // the line carried at least one switch
    bool unattended = false;  // /S
    bool usage = false;       // /?
    bool noRestart = false;   // /NORESTART
    bool hasFolder = false;
    PathBuffer folder = "";  // /D=
    bool hasComponents = false;
    std::int32_t components[6] = {};  // /COMPONENTS=, 1 for each one named, catalogue order
    bool hasLog = false;
    PathBuffer log = "";  // /LOG=
};

// What follows the program's own name in a full command line (GetCommandLineA's), the name
// quoted or not, with the blanks after it skipped.
const char* SkipProgramName(const char* commandLine);

// Reads the switches of the arguments into out; false for a switch it does not know, a value
// that is missing, empty, too long or names no component, and text that is not a switch.
bool ParseSetupArguments(const char* arguments, SetupArguments& out);

// The component's switch name ("velmora", "standard", ...), catalogue order 0 to 5.
const char* ComponentSwitchName(int component);

}  // namespace vl
