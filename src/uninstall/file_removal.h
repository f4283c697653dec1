// The files and folders of the removal plan, taken off the disk.
#pragma once

#include "install/uninstall_log.h"
#include "uninstall/installation.h"
#include "uninstall/removal_plan.h"
#include "uninstall/uninstall_progress.h"
#include "uninstall/uninstall_report.h"

namespace vl {

// What a removal leaves. Only retry and pending are the installation's: what stays for good
// holds the user's own files, which do not keep the uninstall from finishing.
struct Leftovers {
    UninstallLog retry;    // items that could not go and cannot wait for the next start, and
                           // the folders that hold only such items and what goes at the next
                           // start: another run of the uninstaller takes them
    UninstallLog kept;     // folders that stay for good: they hold the user's own files (or
                           // what was left alone, a link say)
    UninstallLog pending;  // items that go at the next start

    // Something of the installation is left for the next start or for another run.
    bool anything() const {
        return retry.entries.head != nullptr || pending.entries.head != nullptr;
    }
};

// Removes the plan's files and folders, in the plan's order, each only when it and the way to
// it are plain (item_check.h). What is already gone counts as removed. An item in use is
// deleted at the next start (and the restart becomes due); a folder that still holds the
// user's files stays and the files are named; links and entries that are not ours are left
// alone and named; every other failure is named and kept for another run. The log file stays
// for RemoveLogFile: a run cut off before its end leaves the log for the next one to finish.
void RemovePlannedItems(const RemovalPlan& plan, const Installation& at,
                        UninstallProgress& progress, UninstallReport& report, Leftovers& left);

// The log file, once nothing of the installation is left but it, the program and the folder;
// false (and named) when it stays.
bool RemoveLogFile(const Installation& at, UninstallProgress& progress, UninstallReport& report);

}  // namespace vl
