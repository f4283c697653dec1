// The install layer's two process-wide objects, defined in one translation unit so that they
// are constructed in this order before the entry point and destroyed in the reverse order at a
// normal exit. An exit through InternalError skips their destruction. The checksum's table is
// the package layer's (package/crc32_table.cpp).
#include "install/file_table.h"
#include "install/uninstall_log.h"

namespace vl {
namespace {

UninstallLog uninstallLog;
FileTable fileTable;

}  // namespace

UninstallLog& TheUninstallLog() {
    return uninstallLog;
}
FileTable& TheFileTable() {
    return fileTable;
}

}  // namespace vl
