// The files and folders of the removal plan, taken off the disk.
#pragma once

#include "uninstall/removal_plan.h"
#include "uninstall/uninstall_progress.h"
#include "uninstall/uninstall_report.h"

namespace vl {

// Deletes the plan's files and removes its folders, in the plan's order. What is already gone
// counts as removed; a folder that still holds something stays (kept); entries outside the
// folder are only reported; every other failure is reported with its reason.
void RemovePlannedItems(const RemovalPlan& plan, UninstallProgress& progress,
                        UninstallReport& report);

// A platform error that says the item is not there (any more).
bool IsGone(std::uint32_t error);

}  // namespace vl
