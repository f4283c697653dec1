// The setup started with /S: no window at all. The same start-up, checks and installation run
// as the wizard's, with the choices taken from the command line instead of the pages, every
// step and message in the log, and the non-interactive answer wherever the wizard would ask.
#pragma once

#include "ui/setup_arguments.h"

namespace vl {

// The installation, under COM as the wizard's; its exit code (setup_exit_codes.h). A restart it
// needs is never made, only reported.
int RunUnattendedSetup(const SetupArguments& arguments);

}  // namespace vl
