#include "dialogs/run_lock.h"

#include <cstdio>

#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "dialogs/log_reporter.h"
#include "dialogs/reporter.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/windows_version.h"

namespace vl {
namespace {

os::NamedLock HoldLockNamed(const char* nameSpace) {
    char name[160];
    std::snprintf(name, sizeof name, "%s%s %s setup", nameSpace, product::kPublisher,
                  product::kName);
    return os::programs().holdNamedLock(name);
}

// "Global\" reaches every session of the NT family's terminal services; where the system
// refuses it, the session's own name is the best there is. The 95/98/Me family has one
// namespace. A lock that cannot be had at all keeps nobody from installing.
bool AnotherRunHoldsTheLock() {
    os::NamedLock lock = IsWindowsNT() ? HoldLockNamed("Global\\") : os::NamedLock::kNameRefused;
    if (lock == os::NamedLock::kNameRefused) lock = HoldLockNamed("");
    return lock == os::NamedLock::kTaken;
}

constexpr char kAnotherRunText[] =
    "Another installation or removal of " VL_PRODUCT_NAME " is running.";

void LogAnotherRun(const char* logPath) {
    LogReporter log(logPath, LogReporter::Replacing::kNothing);
    UseReporter(&log);
    log.runBegins();
    Tell(nullptr, kAnotherRunText);
    log.runEnds(kExitAnotherRun);
    UseReporter(nullptr);
}

}  // namespace

bool TakeTheRunLock(const UnattendedSwitches& arguments) {
    if (!AnotherRunHoldsTheLock()) return true;
    if (arguments.unattended)
        LogAnotherRun(arguments.hasLog ? arguments.log : nullptr);
    else
        Tell(nullptr, kAnotherRunText);
    return false;
}

int AdmitTheRun(const UnattendedSwitches& arguments, int badCommandLine) {
    if (arguments.unattended && arguments.hasLog && !IsLogTargetAcceptable(arguments.log))
        return badCommandLine;
    return TakeTheRunLock(arguments) ? kRunAdmitted : kExitAnotherRun;
}

}  // namespace vl
