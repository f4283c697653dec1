// The three process-wide objects, defined in one translation unit so that they are constructed
// in this order before the entry point and destroyed in the reverse order at a normal exit. An
// exit through InternalError skips their destruction.
#include "install/file_table.h"
#include "install/uninstall_log.h"
#include "package/crc32.h"

namespace vl {
namespace {

UninstallLog uninstallLog;
GrowArray<std::int32_t> crc32Table;
FileTable fileTable;

}  // namespace

UninstallLog& TheUninstallLog() {
    return uninstallLog;
}
GrowArray<std::int32_t>& Crc32Table() {
    return crc32Table;
}
FileTable& TheFileTable() {
    return fileTable;
}

}  // namespace vl
