#include "uninstall/file_removal.h"

#include "platform/platform.h"
#include "runtime/setup_state.h"
#include "runtime/windows_version.h"
#include "uninstall/contained_path.h"
#include "uninstall/item_check.h"
#include "uninstall/restart_deletion.h"

namespace vl {
namespace {

// Names what a folder holds that the plan does not know: the user's own files.
class ForeignEntries final : public os::FolderVisitor {
  public:
    ForeignEntries(const RemovalPlan& plan, const char* folder, const char* program,
                   UninstallReport& report)
        : plan_(plan), folder_(folder), program_(program), report_(report) {}

    void found(const char* name, bool /*folder*/) override {
        PathBuffer path;
        CopyPath(path, folder_);
        if (!AppendPathComponent(path, name) || plan_.includes(path) || SamePath(path, program_))
            return;
        report_.ownFile(path);
        ++count;
    }
    int count = 0;

  private:
    const RemovalPlan& plan_;
    const char* folder_;
    const char* program_;
    UninstallReport& report_;
};

// An item in use goes at the next start; where that cannot be arranged (a folder in the
// 95/98/Me family, whose start-up deletes files only), it waits for another run.
void RemoveAtNextStart(const RemovalStep& step, UninstallReport& report, Leftovers& left) {
    const bool folder = step.kind == UninstallLog::kFolder;
    const bool scheduled =
        folder ? IsWindowsNT() &&
                     os::files().moveFile(step.path, nullptr, os::kMoveFileDelayUntilReboot)
               : ScheduleDeleteAtRestart(step.path) != 0;
    if (scheduled) {
        report.atNextStart(step.path);
        State().rebootNeeded = 1;
        return;
    }
    report.notRemoved(step.path, "in use");
    left.retry.add(step.path, step.kind);
}

// A folder that is not empty: the user's files in it are named and it stays; when it holds
// only what this run could not remove yet, it goes with that.
void KeepFolder(const RemovalPlan& plan, const Installation& at, const RemovalStep& step,
                UninstallReport& report, Leftovers& left) {
    ForeignEntries foreign(plan, step.path, at.program, report);
    os::files().listFolder(step.path, foreign);
    left.folders.add(step.path, UninstallLog::kFolder);
    if (foreign.count > 0) {
        report.keptFolder();
        return;
    }
    if (!IsWindowsNT() || !os::files().moveFile(step.path, nullptr, os::kMoveFileDelayUntilReboot))
        left.retry.add(step.path, UninstallLog::kFolder);
}

void RemoveStep(const RemovalPlan& plan, const Installation& at, const RemovalStep& step,
                UninstallReport& report, Leftovers& left) {
    const ItemResult result = RemoveOwnItem(at, step.path, step.kind);
    switch (result.outcome) {
        case ItemOutcome::kRemoved:
            return;
        case ItemOutcome::kInUse:
            RemoveAtNextStart(step, report, left);
            return;
        case ItemOutcome::kNotEmpty:
            KeepFolder(plan, at, step, report, left);
            return;
        case ItemOutcome::kLink:
            report.leftLink(step.path);
            return;
        case ItemOutcome::kChanged:
            report.leftAlone(step.path);
            return;
        case ItemOutcome::kFailed:
            report.notRemoved(step.path, RemovalFailureReason(result.error));
            left.retry.add(step.path, step.kind);
            return;
    }
}

}  // namespace

bool IsGone(std::uint32_t error) {
    return error == os::kErrorFileNotFound || error == os::kErrorPathNotFound;
}

void RemovePlannedItems(const RemovalPlan& plan, const Installation& at,
                        UninstallProgress& progress, UninstallReport& report, Leftovers& left) {
    for (std::int32_t i = 0; i < plan.count; ++i) {
        const RemovalStep& step = plan.steps.at(i);
        if (step.notOurs) {
            report.leftAlone(step.path);
            continue;
        }
        progress.advance(step.path);
        RemoveStep(plan, at, step, report, left);
    }
    // The user's own files beside the program (in a drive root, everything else on the drive
    // would be "the user's").
    if (PathDepth(at.folder) == 0) return;
    ForeignEntries foreign(plan, at.folder, at.program, report);
    os::files().listFolder(at.folder, foreign);
}

}  // namespace vl
