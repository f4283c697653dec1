#include "uninstall/uninstall_run.h"

#include <cstdio>
#include <initializer_list>

#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "dialogs/log_reporter.h"
#include "dialogs/reporter.h"
#include "install/uninstall_log.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/windows_version.h"
#include "system/cut_off_run.h"
#include "system/restart.h"
#include "uninstall/contained_path.h"
#include "uninstall/driver_removal.h"
#include "uninstall/file_removal.h"
#include "uninstall/installation.h"
#include "uninstall/registration_removal.h"
#include "uninstall/removal_plan.h"
#include "uninstall/run_leftovers.h"
#include "uninstall/self_removal.h"
#include "uninstall/shortcut_removal.h"
#include "uninstall/uninstall_progress.h"
#include "uninstall/uninstall_report.h"
#include "uninstall/uninstall_result.h"
#include "uninstall/uninstall_templates.h"
#include "uninstall/uninstaller_switches.h"

namespace vl {
namespace {

// The steps of the dialog's bar beyond the plan's files and folders.
constexpr int kSystemSteps = 3;

void TellNotThisFolder(const Installation& at) {
    char text[600];
    std::snprintf(text, sizeof text,
                  "The uninstall information in %s does not belong to this folder.\n"
                  "Nothing was removed.",
                  at.folder);
    Tell(nullptr, text);
}

// The log that lets another run finish: the log file first, as the setup has it, then exactly
// what is left, folders before files as the setup logs them. False when it could not be
// written.
bool KeepLog(const Installation& at, const Leftovers& left, bool withReport) {
    UninstallLog log;
    log.add(at.logFile, UninstallLog::kFile);
    PathBuffer report;
    CopyPath(report, at.folder);
    if (withReport && AppendPathComponent(report, kReportName))
        log.add(report, UninstallLog::kFile);
    for (std::int32_t kind : {UninstallLog::kFolder, UninstallLog::kFile})
        for (const UninstallLog* part : {&left.kept, &left.retry, &left.pending})
            for (const auto* n = part->entries.head; n != nullptr; n = n->next) {
                const LogEntry* entry = n->item;
                if (entry->kind == kind && !log.add(entry->path.get(), kind)) return false;
            }
    return log.save(at.logFile) != 0;
}

// The full list of what stayed, when the message could not name it all: beside the log when
// the log stays, else in the temporary folder. Null when it was not needed or not written.
const char* WriteFullReport(const UninstallReport& report, const Installation& at, bool keep,
                            PathBuffer& path) {
    if (report.namesEverything()) return nullptr;
    if (keep) {
        CopyPath(path, at.folder);
        if (!AppendPathComponent(path, kReportName)) return nullptr;
    } else {
        const std::uint32_t n = os::files().temporaryFolder(path, kPathBufferSize);
        if (n == 0 || n > kPathBufferSize - 1 ||
            !AppendPathComponent(path, VL_PRODUCT_NAME " uninstall report.txt"))
            return nullptr;
    }
    return report.writeFull(path) ? path : nullptr;
}

void TellNoLog(const Installation& at) {
    char text[600];
    std::snprintf(text, sizeof text,
                  "The uninstall information of " VL_PRODUCT_NAME
                  " (%s) is missing or damaged.\n"
                  "Nothing was removed.",
                  at.logFile);
    Tell(nullptr, text);
}

// The program stands alone in its folder: no log (nor its earlier copy that a save cut off
// left), and no registration that names this installation. So a removal that was cut off
// after the log went, before the program could go, leaves it (with its journal, which says
// so), and so does a first installation cut off and taken back (its journal named the
// program as made). Without such a journal the program is not taken for a leftover: a log the
// user deleted, a copy put back by hand.
bool ProgramStandsAlone(const Installation& at) {
    os::Files& files = os::files();
    PathBuffer earlier;
    CopyPath(earlier, at.folder);
    if (!AppendPathComponent(earlier, "_vlunins.old")) return false;
    for (const char* log :
         {static_cast<const char*>(at.logFile), static_cast<const char*>(earlier)})
        if (files.findFile(log) || !os::IsNotThere(files.lastError())) return false;
    return !RegistersThisInstallation(at.folder, at.program);
}

// Only a Yes removes anything: a question that could not even be shown is no consent.
bool AskToRemove() {
    return TheReporter().ask({kAskUninstallTemplate, ConfirmFreePageProc,
                              "Do you want to remove " VL_PRODUCT_NAME
                              " and all of its components from "
                              "your computer?",
                              kPageNext, "Yes"}) == kPageNext;
}

// What a run that was cut off left of the installation: the program, and the empty keys that
// the registration's removal may have left. It goes as the last step of a removal goes.
int FinishAlone(const Installation& at) {
    if (!AskToRemove()) return kUninstallDeclined;
    NoteRemovalDone(at.folder, at.program);
    UninstallReport report;
    RemoveRegistration(at.folder, at.program, report);
    char text[4096];
    report.format(text, sizeof text, nullptr);
    Tell(nullptr, text);
    ArrangeSelfRemoval(at.program, false);
    return report.exitCode();
}

}  // namespace

void PrepareUninstallerState() {
    SetupState& state = State();
    std::snprintf(state.versionText, sizeof state.versionText, "%s", product::kVersionText);
    std::snprintf(state.caption, sizeof state.caption, "%s %s Uninstall", product::kName,
                  state.versionText);
}

int UninstallerMain(const char* arguments) {
    FinishRequest request;
    if (ParseFinishRequest(arguments, request)) return RunFinisher(request);
    // A line without /S leaves the uninstaller as it always was, asking and telling. With /S
    // nothing may wait for an answer: a switch that cannot be read (a /? too, which asks for a
    // usage that /S cannot show) removes nothing and ends the run.
    UnattendedSwitches switches;
    const bool readable = ReadUninstallerSwitches(arguments, switches);
    if (!switches.unattended) return RunUninstall();
    LogReporter log(switches.hasLog ? switches.log : nullptr);
    UseReporter(&log);
    log.runBegins();
    if (!readable) log.tell(nullptr, "The command line is not valid. Nothing was removed.");
    const int code = readable ? RunUninstall() : kUninstallBadCommandLine;
    log.runEnds(code);
    UseReporter(nullptr);
    return code;
}

int RunUninstall() {
    Installation at;
    if (!LocateProgram(at)) {
        Tell(nullptr, "The " VL_PRODUCT_NAME
                      " uninstall program cannot find its own folder.\nNothing was removed.");
        return kUninstallNoLog;
    }
    // A setup cut off in this folder is taken back first, as the next setup would take it
    // back: the log then names what the installation before it left. Any other file under the
    // journal's name is the uninstaller's own, removed with the rest.
    bool runningMade = false;
    const Settled settled = SettleCutOffRun(at.folder, ReportStep, at.program, &runningMade);
    if (settled == Settled::kLeft) {
        Tell(nullptr, "An installation of " VL_PRODUCT_NAME
                      " that was cut off could not be taken back.\nNothing was removed.");
        return kUninstallIncomplete;
    }
    UninstallLog& log = TheUninstallLog();
    if (!log.load(at.logFile)) {
        const bool leftByARun =
            settled == Settled::kRemovalDone || (settled == Settled::kUndone && runningMade);
        if (leftByARun && ProgramStandsAlone(at)) return FinishAlone(at);
        TellNoLog(at);
        return kUninstallNoLog;
    }
    if (!AdoptLoggedFolder(log, at)) {
        log.clear();
        TellNotThisFolder(at);
        return kUninstallNoLog;
    }
    if (!AskToRemove()) {
        log.clear();
        return kUninstallDeclined;
    }
    RemovalPlan plan;
    int planned = plan.build(log, at.folder, at.logFile, at.program);
    log.clear();
    if (planned) {
        UninstallLog leftovers;
        planned = FindRunLeftovers(plan, at, leftovers) &&
                  plan.addFound(leftovers, at.folder, at.logFile, at.program);
    }
    if (!planned) {
        Tell(nullptr,
             "There is not enough memory to remove " VL_PRODUCT_NAME ".\nNothing was removed.");
        return kUninstallIncomplete;
    }

    // Decided before the registration goes, which is what tells.
    const bool shortcutsAreOurs = !RegisteredElsewhere(at.program);
    UninstallReport report;
    Leftovers left;
    bool keep = false;
    bool logStays = false;  // it could not go: the program stays with it for another run
    {
        UninstallProgress progress(plan.count + kSystemSteps);
        RemovePlannedItems(plan, at, progress, report, left);
        progress.advance("The " VL_PIPE_DRIVER_NAME " driver");
        const DriverRemoval driver = RemovePipeDriver(plan, at.folder, report);
        if (driver == DriverRemoval::kLeftForLater) {
            // Another run finds the driver as this one did, through its source file in the log.
            PathBuffer source;
            if (PipeDriverSource(at.folder, source)) left.retry.add(source, UninstallLog::kFile);
        }
        // Whatever of the installation is left, for the next start (the driver's file among
        // it) or for another run, keeps the uninstall entry, the program and a log of exactly
        // that; the user's own files and the folders that hold them do not count.
        keep = left.anything() || driver == DriverRemoval::kLeftForLater ||
               report.atNextStartCount() > 0;
        progress.advance("The registry entries");
        if (!keep) RemoveRegistration(at.folder, at.program, report);
        progress.advance("The Start menu items");
        if (shortcutsAreOurs) RemoveStartMenuItems(report);
        if (!keep) {
            // Once the log is gone only the journal tells the next run that the program it
            // finds is what a removal left.
            const bool noted = NoteRemovalDone(at.folder, at.program);
            logStays = !RemoveLogFile(at, progress, report);
            if (logStays && noted) ForgetRemovalDone(at.folder);
        }
    }
    if (keep) {
        if (KeepLog(at, left, !report.namesEverything()))
            report.willRetry();
        else
            report.notRemoved(at.logFile, "the uninstall information could not be kept");
    }

    PathBuffer reportPath;
    const char* fullReport = WriteFullReport(report, at, keep, reportPath);
    char text[4096];
    report.format(text, sizeof text, fullReport);
    Tell(nullptr, text);
    const bool restart = State().rebootNeeded != 0 && OfferRestart() != 0;
    if (!keep && !logStays) ArrangeSelfRemoval(at.program, restart);
    if (restart) RestartSystem();
    return report.exitCode();
}

}  // namespace vl
