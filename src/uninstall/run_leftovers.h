// The files that runs of the setup and of the uninstaller keep for a moment under names of
// their own, and that a run cut off leaves behind: the run journal and the log's replacement
// and earlier copy ("_vlunins.new", "_vlunins.old") beside the log, and the files kept aside
// while a run replaced them ("_vlkNNNN.tmp") in any folder of the installation. They are the
// installation's: the uninstaller removes them like the files the log names, never takes them
// for the user's own files, and never keeps its log for them alone.
#pragma once

#include "install/uninstall_log.h"
#include "uninstall/installation.h"
#include "uninstall/removal_plan.h"

namespace vl {

// The path relative to the installation folder is one of those names where runs leave it.
bool IsRunLeftover(const char* relative);

// Collects the leftovers that the installation folder and the plan's folders of this product
// hold, as file entries; 0 when memory ran out.
int FindRunLeftovers(const RemovalPlan& plan, const Installation& at, UninstallLog& found);

}  // namespace vl
