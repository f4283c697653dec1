#include "uninstall/removal_plan.h"

#include <algorithm>

#include "uninstall/contained_path.h"

namespace vl {
namespace {

// Skipped entries first (they are only reported), then files, then folders.
int Group(const RemovalStep& s) {
    if (s.outside) return 0;
    return s.kind == UninstallLog::kFile ? 1 : 2;
}

bool RemovedBefore(const RemovalStep& a, const RemovalStep& b) {
    if (Group(a) != Group(b)) return Group(a) < Group(b);
    if (Group(a) == 2 && a.depth != b.depth) return a.depth > b.depth;
    return a.age > b.age;
}

}  // namespace

RemovalStep* RemovalPlan::find(std::int32_t kind, bool outside, const char* path) {
    for (std::int32_t i = 0; i < count; ++i) {
        RemovalStep& s = steps.at(i);
        if (s.kind == kind && s.outside == outside && SamePath(s.path, path)) return &s;
    }
    return nullptr;
}

void RemovalPlan::add(std::int32_t kind, std::int32_t age, const char* path, const char* folder,
                      const char* program) {
    PathBuffer normalised;
    const bool usable = NormaliseDrivePath(path, normalised);
    if (usable && (SamePath(normalised, folder) || SamePath(normalised, program))) return;
    const bool outside = !usable || !IsBelowFolder(folder, normalised);
    const char* text = outside ? path : normalised;
    if (RemovalStep* same = find(kind, outside, text)) {
        same->age = std::max(same->age, age);
        return;
    }
    RemovalStep& s = steps.at(count++);
    s.kind = kind;
    s.age = age;
    s.outside = outside;
    CopyPath(s.path, text);
    s.depth = outside ? 0 : PathDepth(s.path);
}

int RemovalPlan::build(const UninstallLog& log, const char* folder, const char* logFile,
                       const char* program) {
    std::int32_t entries = 0;
    for (const PtrList::Node* n = log.entries.head; n != nullptr; n = n->next)
        ++entries;
    count = 0;
    steps.resize(entries + 1);
    if (steps.count != entries + 1) {
        steps.resize(0);
        return 0;
    }
    add(UninstallLog::kFile, 0, logFile, folder, program);
    std::int32_t age = 1;
    for (const PtrList::Node* n = log.entries.head; n != nullptr; n = n->next, ++age) {
        const auto* entry = static_cast<const LogEntry*>(n->item);
        add(entry->kind, age, entry->path, folder, program);
    }
    std::sort(steps.data, steps.data + count, RemovedBefore);
    return 1;
}

bool RemovalPlan::removesFile(const char* path) const {
    for (std::int32_t i = 0; i < count; ++i) {
        const RemovalStep& s = steps.at(i);
        if (s.kind == UninstallLog::kFile && !s.outside && SamePath(s.path, path)) return true;
    }
    return false;
}

}  // namespace vl
