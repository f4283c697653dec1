#include "install/extract_package.h"
#include "platform/owned_file_handle.h"
#include "platform/platform.h"

namespace vl {

int SetFileTimes(const char* path, os::FileTime time) {
    os::Files& files = os::files();
    os::OwnedFileHandle file(files.openExistingForWrite(path));
    if (!file.isOpen()) return 0;
    // The last-access time stays as the system keeps it.
    const bool set = files.setFileTimes(file.get(), time, time);
    if (!file.close()) return 0;
    return set ? 1 : 0;
}

}  // namespace vl
