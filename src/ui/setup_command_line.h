// The setup's command line as the program takes it: read through the platform, the usage shown
// for /?, a line it cannot read refused, and the choices it names put in place.
#pragma once

#include "ui/setup_arguments.h"

namespace vl {

// TakeCommandLine's answer when the setup is to run.
constexpr int kRunTheSetup = -1;

// Reads the program's command line into out. For /? the usage is shown and the answer is 0; a
// line that cannot be read, or whose /LOG= names what the log may not take (log_reporter.h),
// answers kExitBadCommandLine after the usage. With /S nothing is shown: /? or a line that
// cannot be read answers kExitBadCommandLine. Otherwise kRunTheSetup.
int TakeCommandLine(SetupArguments& out);

// The usage with the switches and the exit codes, as /? shows it.
const char* SetupUsage();

// The folder and the components the arguments name replace the defaults; the pages start
// from them.
void PresetChoices(const SetupArguments& arguments);

}  // namespace vl
