#include "uninstall/restart_deletion.h"

#include "platform/platform.h"
#include "runtime/paths.h"
#include "runtime/windows_version.h"
#include "system/pipe_driver.h"

namespace vl {

int ScheduleDeleteAtRestart(const char* path) {
    os::Files& files = os::files();
    if (IsWindowsNT()) return files.moveFile(path, nullptr, os::kMoveFileDelayUntilReboot) ? 1 : 0;
    // The start-up of the 95/98/Me family runs before long names exist.
    PathBuffer shortPath;
    const std::uint32_t n = files.shortPath(path, shortPath, kPathBufferSize);
    if (n == 0 || n > kPathBufferSize - 1) return 0;
    return AppendRenameLine(shortPath, "NUL");
}

}  // namespace vl
