#include "uninstall/file_removal.h"

#include "platform/platform.h"

namespace vl {

bool IsGone(std::uint32_t error) {
    return error == os::kErrorFileNotFound || error == os::kErrorPathNotFound;
}

void RemovePlannedItems(const RemovalPlan& plan, UninstallProgress& progress,
                        UninstallReport& report) {
    os::Files& files = os::files();
    for (std::int32_t i = 0; i < plan.count; ++i) {
        const RemovalStep& step = plan.steps.at(i);
        if (step.outside) {
            report.leftAlone(step.path);
            continue;
        }
        progress.advance(step.path);
        if (step.kind == UninstallLog::kFile) {
            if (files.deleteFile(step.path)) continue;
            const std::uint32_t error = files.lastError();
            if (!IsGone(error)) report.notRemoved(step.path, RemovalFailureReason(error));
        } else {
            if (files.removeFolder(step.path)) continue;
            const std::uint32_t error = files.lastError();
            if (error == os::kErrorDirNotEmpty)
                report.keptFolder();
            else if (!IsGone(error))
                report.notRemoved(step.path, RemovalFailureReason(error));
        }
    }
}

}  // namespace vl
