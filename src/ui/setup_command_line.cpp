#include "ui/setup_command_line.h"

#include <cstdio>

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "dialogs/log_reporter.h"
#include "platform/platform.h"
#include "runtime/switch_words.h"
#include "ui/setup_exit_codes.h"

namespace vl {

// Short lines: a message box wraps long ones where it pleases.
const char* SetupUsage() {
    // The components' names come from the product's description: three to a line.
    char components[200] = "";
    std::size_t used = 0;
    for (int k = 0; k < kOptionalComponentCount; ++k) {
        const char* separator = k == 0 ? "      " : k % 3 == 0 ? ",\n      " : ", ";
        const int n = std::snprintf(components + used, sizeof components - used, "%s%s %d",
                                    separator, ComponentSwitchName(k), k);
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof components - used) break;
        used += static_cast<std::size_t>(n);
    }
    static char usage[800];
    std::snprintf(usage, sizeof usage,
                  "Usage: setup.exe [switches]\n"
                  "\n"
                  "/S   install without any window\n"
                  "/D=folder   the target folder (spaces allowed)\n"
                  "/COMPONENTS=list   by name or number:\n"
                  "%s\n"
                  "/LOG=file   a log of every step and message\n"
                  "/NORESTART   never restart (always so with /S)\n"
                  "/?   this text\n"
                  "\n"
                  "Exit codes:\n"
                  "0   installed\n"
                  "3010   installed, a restart is needed\n"
                  "1641   installed, the computer restarts\n"
                  "1602   left by the user\n"
                  "1603   the installation failed\n"
                  "1618   another installation or removal is running\n"
                  "1620   the setup file is corrupt\n"
                  "1639   the command line is not valid",
                  components);
    return usage;
}

int TakeCommandLine(SetupArguments& out) {
    // A /LOG= that would destroy what it names makes the line as bad as a switch unknown.
    const bool good = ParseSetupArguments(SkipProgramName(os::programs().commandLine()), out) &&
                      (!out.hasLog || IsLogTargetAcceptable(out.log));
    if (good && !out.usage) return kRunTheSetup;
    // /S keeps every window away, whatever else the line asks for: a usage that cannot be
    // shown refuses the line, so that a deployment neither waits for a box nor takes 0 for an
    // installation.
    if (out.unattended) return kExitBadCommandLine;
    Tell(nullptr, SetupUsage());
    return good ? kExitInstalled : kExitBadCommandLine;
}

void PresetChoices(const SetupArguments& arguments) {
    // Without a folder or a component list, the matching default stays.
    if (arguments.hasFolder) CopyPath(State().targetFolder, arguments.folder);
    if (!arguments.hasComponents) return;
    for (int k = 0; k < kOptionalComponentCount; ++k)
        SelectedFlag(k) = arguments.components[k];
}

}  // namespace vl
