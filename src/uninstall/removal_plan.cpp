#include "uninstall/removal_plan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "install/run_journal_name.h"
#include "uninstall/contained_path.h"
#include "uninstall/installed_names.h"
#include "uninstall/path_spelling.h"
#include "uninstall/run_leftovers.h"

namespace vl {
namespace {

// Skipped entries first (they are only reported), then files, then folders.
int Group(const RemovalStep& s) {
    if (s.notOurs) return 0;
    return s.kind == UninstallLog::kFile ? 1 : 2;
}

bool RemovedBefore(const RemovalStep& a, const RemovalStep& b) {
    if (Group(a) != Group(b)) return Group(a) < Group(b);
    // Depth outranks age: "C:\Apps\Velmora\Skins\Classic" (depth 4) goes before
    // "C:\Apps\Velmora\Skins" (depth 3) even when the log lists the outer folder later.
    if (Group(a) == 2 && a.depth != b.depth) return a.depth > b.depth;
    return a.age > b.age;
}

// The folder joined with one of the names the setup installs with this kind, or the log file.
bool IsOurs(std::int32_t kind, const char* path, const char* folder, const char* logFile) {
    if (kind == UninstallLog::kFile && SamePath(path, logFile)) return true;
    if (!IsBelowFolder(folder, path)) return false;
    const char* relative = path + std::strlen(folder);
    while (*relative == '\\')
        ++relative;
    // The uninstaller's own report, which it leaves beside a log it keeps.
    if (kind == UninstallLog::kFile && SamePath(relative, kReportName)) return true;
    if (kind == UninstallLog::kFile && IsRunLeftover(relative)) return true;
    return IsInstalledName(kind, relative);
}

// The found files count down from here, above the age of any logged entry (a log holds far
// fewer entries than this).
constexpr std::int32_t kFoundAge = INT32_MAX;

}  // namespace

RemovalStep* RemovalPlan::find(std::int32_t kind, bool notOurs, const char* path) {
    for (std::int32_t i = 0; i < count; ++i) {
        RemovalStep& s = steps.at(i);
        if (s.kind == kind && s.notOurs == notOurs && SamePath(s.path, path)) return &s;
    }
    return nullptr;
}

void RemovalPlan::add(std::int32_t kind, std::int32_t age, const char* path, const char* folder,
                      const char* logFile, const char* program) {
    PathBuffer spelled;
    const bool usable = LongFullPath(path, spelled);
    if (usable && (SamePath(spelled, folder) || SamePath(spelled, program))) return;
    const bool notOurs = !usable || !IsOurs(kind, spelled, folder, logFile);
    const char* text = notOurs ? path : spelled;
    if (RemovalStep* same = find(kind, notOurs, text)) {
        // A repeated entry takes no new step, only the newer age: logged at 2 and 7, it is sorted
        // as 7.
        same->age = std::max(same->age, age);
        return;
    }
    RemovalStep& s = steps.at(count++);
    s.kind = kind;
    s.age = age;
    s.notOurs = notOurs;
    CopyPath(s.path, text);
    s.depth = notOurs ? 0 : PathDepth(s.path);
}

int RemovalPlan::build(const UninstallLog& log, const char* folder, const char* logFile,
                       const char* program) {
    std::int32_t entries = 0;
    for (const auto* n = log.entries.head; n != nullptr; n = n->next)
        ++entries;
    count = 0;
    // One place more than the log has entries, for the log file itself; add relies on this and
    // does not check for room.
    steps.resize(entries + 1);
    if (steps.count != entries + 1) {
        steps.resize(0);
        return 0;
    }
    // Age 0 puts the log file last among our files, unless the log lists it too: the merge then
    // raises its age.
    add(UninstallLog::kFile, 0, logFile, folder, logFile, program);
    std::int32_t age = 1;
    for (const auto* n = log.entries.head; n != nullptr; n = n->next, ++age) {
        const LogEntry* entry = n->item;
        add(entry->kind, age, entry->path.get(), folder, logFile, program);
    }
    // Only the first count steps are filled; merged and left-out entries leave unused places
    // behind them, which must stay out of the sort.
    std::sort(steps.data, steps.data + count, RemovedBefore);
    return 1;
}

int RemovalPlan::addFound(const UninstallLog& found, const char* folder, const char* logFile,
                          const char* program) {
    std::int32_t entries = 0;
    for (const auto* n = found.entries.head; n != nullptr; n = n->next)
        ++entries;
    if (entries == 0) return 1;
    const std::int32_t planned = count;
    steps.resize(planned + entries);
    if (steps.count != planned + entries) return 0;
    // Newer than every logged entry, so that they go first; the journal, which records the
    // run, goes after the log file.
    std::int32_t age = kFoundAge;
    for (const auto* n = found.entries.head; n != nullptr; n = n->next, --age) {
        const char* path = n->item->path.get();
        const bool journal = SamePath(LastComponent(path), kRunJournalName);
        add(UninstallLog::kFile, journal ? -1 : age, path, folder, logFile, program);
    }
    std::sort(steps.data, steps.data + count, RemovedBefore);
    return 1;
}

bool RemovalPlan::removesFile(const char* path) const {
    for (std::int32_t i = 0; i < count; ++i) {
        const RemovalStep& s = steps.at(i);
        if (s.kind == UninstallLog::kFile && !s.notOurs && SamePath(s.path, path)) return true;
    }
    return false;
}

bool RemovalPlan::includes(const char* path) const {
    for (std::int32_t i = 0; i < count; ++i) {
        const RemovalStep& s = steps.at(i);
        if (!s.notOurs && SamePath(s.path, path)) return true;
    }
    return false;
}

}  // namespace vl
