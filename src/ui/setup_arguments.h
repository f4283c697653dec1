// The setup's command line: the switches an administrator passes for an unattended
// installation, or to preset the wizard's choices.
//
//   /S               no window at all; the installation runs with the choices below
//   /D=<folder>      the target folder, spaces included: up to the next switch, or the rest of
//                    the line (so a folder that holds " /S" itself must come last)
//   /COMPONENTS=a,b  the components with a check box, by switch name or by number
//   /LOG=<file>      a plain-text log of every step and every message
//   /NORESTART       never restart; a pending restart is only reported
//   /?               the usage
//
// Switches are read as runtime/switch_words.h says; a value with spaces (other than the
// folder's) is written in double quotes.
#pragma once

#include <cstdint>

#include "catalogue/components.h"
#include "dialogs/unattended_switches.h"
#include "runtime/paths.h"

namespace vl {

struct SetupArguments : UnattendedSwitches {
    bool any = false;        // the line carried at least one switch
    bool usage = false;      // /?
    bool noRestart = false;  // /NORESTART
    bool hasFolder = false;
    PathBuffer folder = "";  // /D=
    bool hasComponents = false;
    // /COMPONENTS=, 1 for each one named, catalogue order
    std::int32_t components[kOptionalComponentCount] = {};
};

// Reads the switches of the arguments into out; false for a switch it does not know, a value
// that is missing, empty, too long or names no component, and text that is not a switch.
bool ParseSetupArguments(const char* arguments, SetupArguments& out);

// The component's switch name, from the product's description, for the components with a
// check box (catalogue order); "" for any other number.
const char* ComponentSwitchName(int component);

}  // namespace vl
