#include "ui/setup_command_line.h"

#include "catalogue/component_catalogue.h"
#include "platform/platform.h"
#include "runtime/setup_state.h"
#include "ui/setup_exit_codes.h"

namespace vl {

static_assert(sizeof SetupArguments{}.components / sizeof(std::int32_t) == kOptionalComponentCount,
              "one flag for each component with a check box");

const char* SetupUsage() {
    return "Usage: setup.exe [/S] [/LOG=file] [/NORESTART] [/COMPONENTS=list] [/D=folder]\n"
           "\n"
           "/S\tinstall without any window\n"
           "/LOG=file\twrite every step and every message to the file\n"
           "/NORESTART\tnever restart (always so with /S)\n"
           "/COMPONENTS=list\tthe components, by name or number, separated by commas:\n"
           "\tvelmora (0), standard (1), library (2), pipe (3), examples (4), skins (5)\n"
           "/D=folder\tthe target folder; the rest of the line, so it comes last\n"
           "\n"
           "Exit codes: 0 installed, 3010 installed and a restart is needed,\n"
           "1602 left by the user, 1603 the installation failed and was rolled back,\n"
           "1620 the setup file is corrupt, 1639 the command line is not valid.";
}

int TakeCommandLine(SetupArguments& out) {
    const bool good = ParseSetupArguments(SkipProgramName(os::process().commandLine()), out);
    if (good && !out.usage) return kRunTheSetup;
    if (!out.unattended || out.usage)
        os::windows().messageBox(nullptr, SetupUsage(), State().caption, os::kMbOk);
    return good ? kExitInstalled : kExitBadCommandLine;
}

void PresetChoices(const SetupArguments& arguments) {
    if (arguments.hasFolder) CopyPath(State().targetFolder, arguments.folder);
    if (!arguments.hasComponents) return;
    for (int k = 0; k < kOptionalComponentCount; ++k)
        SelectedFlag(k) = arguments.components[k];
}

}  // namespace vl
