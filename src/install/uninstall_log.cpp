#include "install/uninstall_log.h"

#include "runtime/memory.h"

namespace vl {

void UninstallLog::clear() {
    for (PtrList::Node* n = entries.head; n != nullptr; n = n->next) {
        auto* entry = static_cast<LogEntry*>(n->item);
        FreeBlock(entry->path);
        FreeBlock(entry);
    }
    entries.clear();
}

}  // namespace vl
