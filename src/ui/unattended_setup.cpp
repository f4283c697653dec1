#include "ui/unattended_setup.h"

#include <cstdio>
#include <cstring>

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "dialogs/log_reporter.h"
#include "platform/platform.h"
#include "runtime/path_characters.h"
#include "system/installation_run.h"
#include "system/preinstall_checks.h"
#include "ui/directory_page.h"
#include "ui/installing_observer.h"
#include "ui/setup_command_line.h"
#include "ui/setup_exit_codes.h"
#include "ui/setup_sequence.h"

namespace vl {
namespace {

// A step's result when the run goes on.
constexpr int kGoOn = -1;

void StepChoices() {
    char text[kPathBufferSize + 200];
    int n =
        std::snprintf(text, sizeof text, "Target folder: %s\nComponents:", State().targetFolder);
    for (int k = 0; k < kOptionalComponentCount; ++k)
        if (SelectedFlag(k) != 0 && n > 0 && static_cast<std::size_t>(n) < sizeof text)
            n += std::snprintf(text + n, sizeof text - n, " %s", ComponentSwitchName(k));
    ReportStep(text);
}

// The Directory page's rules: a folder within its limit, which Next would accept.
bool PageTakesTheFolder() {
    return std::strlen(State().targetFolder) <= static_cast<std::size_t>(TargetFolderLimit()) &&
           IsTargetFolderAcceptable();
}

// The start-up of the wizard's run, without its splash, before the log is opened: a folder of
// the command line that the page would refuse or cut is a bad command line, which writes
// nothing. Its limit comes from the packages, so a corrupt setup file is left to the log.
// Whether the setup file is intact goes to intact; false for a refused folder.
bool PrepareTheRun(const SetupArguments& arguments, bool& intact) {
    // A reporter without a log, so that even an internal error on the way is never shown.
    const LogReporter nowhere(nullptr);
    intact = VerifyAndChoose(arguments);
    return !intact || !arguments.hasFolder || PageTakesTheFolder();
}

int ReportTheSetupFile(bool intact) {
    ReportStep("Verifying the setup file");
    if (intact) return kGoOn;
    Tell(nullptr, kCorruptSetupText);
    return kExitCorruptSetup;
}

// The command line's folder has passed already. One restored from an earlier installation is
// cut as the page cuts it, and fails the run when the page would still refuse it.
int CheckStoredFolder() {
    const std::size_t limit = static_cast<std::size_t>(TargetFolderLimit());
    if (std::strlen(State().targetFolder) > limit) CutToLength(State().targetFolder, limit);
    if (IsTargetFolderAcceptable()) return kGoOn;
    Tell(nullptr, kInvalidFolderText);
    return kExitFailed;
}

// The pre-install checks in the wizard's order; their questions take the unattended answers.
int RunPreInstallChecks() {
    ReportStep("Checking the processor, the system drive and the rights");
    if (!CheckProcessor() || !CheckSystemDriveSpace() || !CheckAdminRights()) return kExitFailed;
    return kGoOn;
}

// What Next on the Directory page asks of the target drive; the question of too little room
// takes the answer No, since nobody has said to go on.
int CheckTargetDrive() {
    if (CountSelectedOptional() == 0) {
        Tell(nullptr, "No component is left to install");
        return kExitFailed;
    }
    ComputeSelectionTotals();
    double bytes = 0;
    if (!MeasureTargetDrive(bytes)) {
        TellUnavailableDrive(nullptr);
        return kExitFailed;
    }
    if (!SelectionFits(CappedFreeBytes(bytes))) {
        char text[200];
        std::snprintf(text, sizeof text, "%s\nAt least %d K is required.", kTargetDriveFullText,
                      static_cast<int>(Kilobytes(State().selectedDiskBytes)));
        Tell(nullptr, text);
        return kExitFailed;
    }
    return kGoOn;
}

int Install() {
    ReportStep("Installing");
    // No dialog is shown, but the failures of the extraction reach the log as the messages the
    // Installing dialog would have shown.
    ShowExtractionsInInstallingDialog();
    switch (RunInstallation()) {
        case kRunDone:
            break;
        case kRunCorrupt:
            return kExitCorruptSetup;
        default:
            return kExitFailed;
    }
    if (State().rebootNeeded == 0) return kExitInstalled;
    // Nobody is there to save their work: the restart is left to whoever deployed the setup.
    ReportStep("A restart is needed to complete the installation; it is not made");
    State().rebootNeeded = 0;
    return kExitRestartNeeded;
}

// The run as a list of steps; the first that does not go on gives the exit code.
int RunSteps(bool intact) {
    int code = ReportTheSetupFile(intact);
    if (code != kGoOn) return code;
    StepChoices();
    if ((code = CheckStoredFolder()) != kGoOn) return code;
    if ((code = RunPreInstallChecks()) != kGoOn) return code;
    if ((code = CheckTargetDrive()) != kGoOn) return code;
    return Install();
}

}  // namespace

int RunUnattendedSetup(const SetupArguments& arguments) {
    bool intact = false;
    if (!PrepareTheRun(arguments, intact)) return kExitBadCommandLine;
    LogReporter log(arguments.hasLog ? arguments.log : nullptr);
    UseReporter(&log);
    log.runBegins();

    int code = kExitFailed;
    if (InitializeCom()) {
        code = RunSteps(intact);
        os::shell().comUninitialize();
    }
    log.runEnds(code);
    UseReporter(nullptr);
    return code;
}

}  // namespace vl
