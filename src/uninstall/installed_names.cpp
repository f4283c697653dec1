/*
 * Walks the generated list up to its null name; an entry counts only when kind and name both
 * match.
 */
#include "uninstall/installed_names.h"

#include "uninstall/contained_path.h"

namespace vl {

bool IsInstalledName(std::int32_t kind, const char* relative) {
    for (const InstalledName* n = kInstalledNames; n->name != nullptr; ++n)
        if (n->kind == kind && SamePath(n->name, relative)) return true;
    return false;
}

}  // namespace vl
