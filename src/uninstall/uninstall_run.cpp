#include "uninstall/uninstall_run.h"

#include <cstdio>

#include "install/uninstall_log.h"
#include "platform/platform.h"
#include "runtime/setup_state.h"
#include "system/restart.h"
#include "ui/common_dialog.h"
#include "uninstall/contained_path.h"
#include "uninstall/driver_removal.h"
#include "uninstall/file_removal.h"
#include "uninstall/registration_removal.h"
#include "uninstall/removal_plan.h"
#include "uninstall/self_removal.h"
#include "uninstall/shortcut_removal.h"
#include "uninstall/uninstall_progress.h"
#include "uninstall/uninstall_report.h"
#include "uninstall/uninstall_result.h"
#include "uninstall/uninstall_templates.h"

namespace vl {
namespace {

// The steps of the dialog's bar beyond the plan's files and folders.
constexpr int kSystemSteps = 3;

struct Installation {
    PathBuffer program;  // this program, normalised
    PathBuffer folder;   // the folder that holds it: the installation folder
    PathBuffer logFile;  // "_vlunins.dat" in it
};

bool LocateInstallation(Installation& out) {
    PathBuffer path;
    const std::uint32_t n = os::process().modulePath(path, kPathBufferSize);
    if (n == 0 || n > kPathBufferSize - 1) return false;
    if (!NormaliseDrivePath(path, out.program) || !ParentFolder(out.program, out.folder))
        return false;
    CopyPath(out.logFile, out.folder);
    return AppendPathComponent(out.logFile, "_vlunins.dat") != 0;
}

void Tell(const char* text) {
    os::windows().messageBox(nullptr, text, State().caption, os::kMbOk);
}

void TellNoLog(const Installation& at) {
    char text[600];
    std::snprintf(text, sizeof text,
                  "The uninstall information of Velmora (%s) is missing or damaged.\n"
                  "Nothing was removed.",
                  at.logFile);
    Tell(text);
}

// Only a Yes removes anything: a question that could not even be shown is no consent.
bool AskToRemove() {
    return ShowPage(kAskUninstallTemplate, ConfirmFreePageProc) == kPageNext;
}

}  // namespace

void PrepareUninstallerState() {
    SetupState& state = State();
    std::snprintf(state.versionText, sizeof state.versionText, "2.21");
    std::snprintf(state.caption, sizeof state.caption, "Velmora %s Uninstall", state.versionText);
}

int UninstallerMain(const char* arguments) {
    FinishRequest request;
    if (ParseFinishRequest(arguments, request)) return RunFinisher(request);
    return RunUninstall();
}

int RunUninstall() {
    Installation at;
    if (!LocateInstallation(at)) {
        Tell("The Velmora uninstall program cannot find its own folder.\nNothing was removed.");
        return kUninstallNoLog;
    }
    UninstallLog& log = TheUninstallLog();
    if (!log.load(at.logFile)) {
        TellNoLog(at);
        return kUninstallNoLog;
    }
    if (!AskToRemove()) {
        log.clear();
        return kUninstallDeclined;
    }
    RemovalPlan plan;
    const int planned = plan.build(log, at.folder, at.logFile, at.program);
    log.clear();
    if (!planned) {
        Tell("There is not enough memory to remove Velmora.\nNothing was removed.");
        return kUninstallIncomplete;
    }

    // Decided before the registration goes, which is what tells.
    const bool shortcutsAreOurs = !RegisteredElsewhere(at.program);
    UninstallReport report;
    {
        UninstallProgress progress(plan.count + kSystemSteps);
        RemovePlannedItems(plan, progress, report);
        progress.advance("The Vemo Pipe driver");
        RemovePipeDriver(plan, at.folder, report);
        progress.advance("The registry entries");
        RemoveRegistration(at.folder, at.program, report);
        progress.advance("The Start menu items");
        if (shortcutsAreOurs) RemoveStartMenuItems(report);
    }

    char text[4096];
    report.format(text, sizeof text);
    Tell(text);
    const bool restart = State().rebootNeeded != 0 && OfferRestart() != 0;
    ArrangeSelfRemoval(at.program, restart);
    if (restart) RestartSystem();
    return report.exitCode();
}

}  // namespace vl
