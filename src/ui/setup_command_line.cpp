#include "ui/setup_command_line.h"

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "platform/platform.h"
#include "ui/setup_exit_codes.h"

namespace vl {

static_assert(sizeof SetupArguments{}.components / sizeof(std::int32_t) == kOptionalComponentCount,
              "one flag for each component with a check box");

// Short lines: a message box wraps long ones where it pleases.
const char* SetupUsage() {
    return "Usage: setup.exe [switches]\n"
           "\n"
           "/S   install without any window\n"
           "/D=folder   the target folder (spaces allowed)\n"
           "/COMPONENTS=list   by name or number:\n"
           "      velmora 0, standard 1, library 2,\n"
           "      pipe 3, examples 4, skins 5\n"
           "/LOG=file   a log of every step and message\n"
           "/NORESTART   never restart (always so with /S)\n"
           "/?   this text\n"
           "\n"
           "Exit codes:\n"
           "0   installed\n"
           "3010   installed, a restart is needed\n"
           "1602   left by the user\n"
           "1603   failed, and rolled back\n"
           "1620   the setup file is corrupt\n"
           "1639   the command line is not valid";
}

int TakeCommandLine(SetupArguments& out) {
    const bool good = ParseSetupArguments(SkipProgramName(os::programs().commandLine()), out);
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
