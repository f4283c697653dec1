#include "system/installation_run.h"

#include <cstdio>

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "dialogs/reporter.h"
#include "install/extract_package.h"
#include "install/uninstall_log.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/internal_error.h"
#include "runtime/paths.h"
#include "system/cut_off_run.h"
#include "system/pipe_driver.h"
#include "system/registration.h"
#include "system/shortcuts.h"

namespace vl {
namespace {

constexpr const char* kUninstallInfoFailed = "Failed to create uninstall info. Aborting setup";

// Extracts every package of every chosen component in catalogue order; the first result that
// is not kExtractDone, after this run's additions were rolled back.
int ExtractChosenPackages() {
    for (int k = 0; k < kComponentCount; ++k) {
        if (SelectedFlag(k) == 0) continue;
        const PackageId* list = PackagesOf(k);
        if (list == nullptr) InternalError(kSourceFile, 993);
        for (const PackageId* id = list; *id >= 0; ++id) {
            // The uninstall program cannot remove itself: its files are not logged.
            State().logExtractedFiles = *id == kUninstallProgramPackage ? 0 : 1;
            char step[64];
            std::snprintf(step, sizeof step, "Extracting package %d of component %d",
                          static_cast<int>(*id), k);
            ReportStep(step);
            int result = ExtractPackage(*id);
            // A Cancel confirmed at the last byte of a package stops a decode that has nothing
            // left to do: the package is complete, and only here can the Cancel be seen.
            if (result == kExtractDone && State().cancelRequested) result = kExtractWriteFailed;
            if (result == kExtractDone) continue;
            TheUninstallLog().rollback();
            return result;
        }
    }
    return kExtractDone;
}

// Level i of the chain made along the path.
void Level(const char* path, const MadeLevels& made, int i, PathBuffer& out) {
    CopyPath(out, path);
    out[made.ends[i]] = '\0';
}

// Removes the levels of the target folder that this run made, deepest first, before the
// failure that stops the run is shown.
void RemoveLevels(const char* path, const MadeLevels& made) {
    for (int i = made.count - 1; i >= 0; --i) {
        PathBuffer level;
        Level(path, made, i, level);
        os::files().removeFolder(level);
    }
}

// The run is over once its log is saved, whatever the later steps give: the files it kept aside
// go, and its journal last.
int Complete(int result) {
    TheUninstallLog().commit();
    return result;
}

}  // namespace

int RunInstallation() {
    SetupState& s = State();
    // A journal left in the folder is a run that was cut off: the folder is brought back to
    // what it was before that run, and this one starts from there.
    const Settled settled = SettleCutOffRun(s.targetFolder, ReportStep);
    if (settled == Settled::kLeft || settled == Settled::kForeign) {
        Tell(State().progressDialog, kUninstallInfoFailed);
        return kRunFailed;
    }
    MadeLevels made;
    char step[kPathBufferSize + 32];
    std::snprintf(step, sizeof step, "Creating the folder %s", s.targetFolder);
    ReportStep(step);
    if (!CreateDirectoryChain(s.targetFolder, &made)) {
        RemoveLevels(s.targetFolder, made);
        char text[kPathBufferSize + 32];
        std::snprintf(text, sizeof text, "Failed to create %s", s.targetFolder);
        Tell(State().progressDialog, text);
        return kRunFailed;
    }
    PathBuffer logPath;
    CopyPath(logPath, s.targetFolder);
    if (!AppendPathComponent(logPath, product::kUninstallLogFile)) {
        RemoveLevels(s.targetFolder, made);
        Tell(State().progressDialog, kUninstallInfoFailed);
        return kRunFailed;
    }
    UninstallLog& log = TheUninstallLog();
    log.load(logPath);  // without a valid earlier log the log starts empty
    NoteEarlierLog(log);
    // From here on every change of the disk is in the journal before it is made; the levels
    // made already come first in it, so that a rollback removes them last.
    if (!log.changes.beginJournal(s.targetFolder, made)) {
        log.clear();
        RemoveLevels(s.targetFolder, made);
        Tell(State().progressDialog, kUninstallInfoFailed);
        return kRunFailed;
    }
    log.add(logPath, UninstallLog::kFile);

    s.progressBytes = 0;
    SelectedFlag(kAlwaysInstalledComponent) = 1;
    switch (const int result = ExtractChosenPackages()) {
        case kExtractDone:
            break;
        case kExtractCorrupt:
            Tell(State().progressDialog, "The Setup file is corrupt");
            return kRunCorrupt;
        case kExtractWriteFailed:
            return kRunFailed;  // the extraction has told the user, or the user cancelled
        default:
            Tell(State().progressDialog, "The Setup failed");
            return result;
    }

    ReportStep("Saving the uninstall information");
    if (!log.save(logPath)) {
        Tell(State().progressDialog, kUninstallInfoFailed);
        log.rollback();
        return kRunFailed;
    }
    // The new log lists what is installed now; the earlier files kept aside wait until the run
    // is over, so that a cut-off in the steps below still finds them.
    ReportStep("Registering " VL_PRODUCT_NAME);
    RegisterProduct();  // silent: its failures never stop the run
    ReportStep("Creating the Start Menu items");
    if (!CreateStartMenuShortcuts()) {
        Tell(State().progressDialog, "Failed to create the Start Menu items");
        return Complete(kRunFailed);
    }
    if (SelectedFlag(kPipeDriverComponent) == 0) return Complete(kRunDone);
    ReportStep("Installing the " VL_PIPE_DRIVER_NAME " driver");
    if (!InstallPipeDriver()) {
        Tell(State().progressDialog, "Failed to install the " VL_PIPE_DRIVER_NAME " driver");
        return Complete(kRunFailed);
    }
    return Complete(kRunDone);
}

}  // namespace vl
