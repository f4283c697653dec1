#include "install/extract_package.h"
#include "platform/platform.h"

namespace vl {

int SetFileTimes(const char* path, os::FileTime time) {
    os::Files& files = os::files();
    const os::FileHandle file = files.openExistingForWrite(path);
    if (file == os::kInvalidFileHandle) return 0;
    // The last-access time stays as the system keeps it.
    const bool set = files.setFileTimes(file, time, time);
    if (!files.closeHandle(file)) return 0;
    return set ? 1 : 0;
}

}  // namespace vl
