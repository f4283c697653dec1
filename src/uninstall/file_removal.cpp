#include "uninstall/file_removal.h"

#include "catalogue/setup_state.h"
#include "platform/platform.h"
#include "runtime/windows_version.h"
#include "uninstall/contained_path.h"
#include "uninstall/item_check.h"
#include "uninstall/restart_deletion.h"

namespace vl {
namespace {

bool Lists(const UninstallLog& log, const char* path) {
    for (const auto* n = log.entries.head; n != nullptr; n = n->next)
        if (SamePath(n->item->path.get(), path)) return true;
    return false;
}

// Looks at what a folder still holds: what the plan does not know (the user's own files) is
// named; whatever stays for good (those, the folders kept for them, and links left alone) is
// counted apart from what waits for another run.
class Remainder final : public os::FolderVisitor {
  public:
    Remainder(const RemovalPlan& plan, const Leftovers& left, const char* folder,
              const char* program, UninstallReport& report)
        : plan_(plan), left_(left), folder_(folder), program_(program), report_(report) {}

    void found(const char* name, bool /*folder*/) override {
        PathBuffer path;
        CopyPath(path, folder_);
        if (!AppendPathComponent(path, name) || SamePath(path, program_)) return;
        if (!plan_.includes(path)) {
            report_.ownFile(path);
            ++staying;
        } else if (Lists(left_.retry, path)) {
            ++waiting;
        } else if (!Lists(left_.pending, path)) {
            ++staying;  // kept for the user's files, or ours but left alone: named already
        }
    }
    int staying = 0;  // for good
    int waiting = 0;  // for another run

  private:
    const RemovalPlan& plan_;
    const Leftovers& left_;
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
        left.pending.add(step.path, step.kind);
        State().rebootNeeded = 1;
        return;
    }
    report.notRemoved(step.path, "in use");
    left.retry.add(step.path, step.kind);
}

// A folder that is not empty: the user's files in it are named and it stays for good; when it
// holds only what goes at the next start or waits for another run, it goes with that.
void KeepFolder(const RemovalPlan& plan, const Installation& at, const RemovalStep& step,
                UninstallReport& report, Leftovers& left) {
    Remainder remainder(plan, left, step.path, at.program, report);
    os::files().listFolder(step.path, remainder);
    if (remainder.staying > 0) {
        left.kept.add(step.path, UninstallLog::kFolder);
        report.keptFolder();
        return;
    }
    if (remainder.waiting == 0 && IsWindowsNT() &&
        os::files().moveFile(step.path, nullptr, os::kMoveFileDelayUntilReboot)) {
        left.pending.add(step.path, UninstallLog::kFolder);
        return;
    }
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
            report.leftLink(step.path, false);
            return;
        case ItemOutcome::kLinkRemoved:
            report.leftLink(step.path, true);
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

void RemovePlannedItems(const RemovalPlan& plan, const Installation& at,
                        UninstallProgress& progress, UninstallReport& report, Leftovers& left) {
    for (std::int32_t i = 0; i < plan.count; ++i) {
        const RemovalStep& step = plan.steps.at(i);
        if (step.notOurs) {
            report.leftAlone(step.path);
            continue;
        }
        if (step.kind == UninstallLog::kFile && SamePath(step.path, at.logFile)) continue;
        progress.advance(step.path);
        RemoveStep(plan, at, step, report, left);
    }
    // The user's own files beside the program (in a drive root, everything else on the drive
    // would be "the user's").
    if (PathDepth(at.folder) == 0) return;
    Remainder remainder(plan, left, at.folder, at.program, report);
    os::files().listFolder(at.folder, remainder);
}

bool RemoveLogFile(const Installation& at, UninstallProgress& progress, UninstallReport& report) {
    progress.advance(at.logFile);
    const ItemResult result = RemoveOwnItem(at, at.logFile, UninstallLog::kFile);
    if (result.outcome == ItemOutcome::kRemoved) return true;
    report.notRemoved(at.logFile, RemovalFailureReason(result.error));
    return false;
}

}  // namespace vl
