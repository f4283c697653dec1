#include "uninstall/run_leftovers.h"

#include <cstring>

#include "install/kept_aside.h"
#include "install/run_journal_name.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/path_characters.h"
#include "uninstall/contained_path.h"

namespace vl {
namespace {

// The log file's name with its extension replaced, as the log's save names its new file and
// the earlier one while it replaces the log.
bool IsLogSibling(const char* name, const char* extension) {
    const char* log = product::kUninstallLogFile;
    const char* dot = std::strrchr(log, '.');
    const std::size_t stem =
        dot != nullptr ? static_cast<std::size_t>(dot - log) : std::strlen(log);
    PathBuffer sibling;
    if (stem + std::strlen(extension) >= kPathBufferSize) return false;
    std::memcpy(sibling, log, stem);
    std::strcpy(sibling + stem, extension);
    return SamePath(name, sibling);
}

// Lists one folder and keeps the leftovers in it.
class LeftoverFinder final : public os::FolderVisitor {
  public:
    LeftoverFinder(const char* folder, const char* base, UninstallLog& found)
        : folder_(folder), base_(base), found_(found) {}

    void found(const char* name, bool folder) override {
        PathBuffer path;
        CopyPath(path, folder_);
        if (folder || !AppendPathComponent(path, name)) return;
        const char* relative = path + std::strlen(base_);
        while (IsPathSeparator(*relative))
            ++relative;
        if (IsRunLeftover(relative) && !found_.add(path, UninstallLog::kFile)) complete = false;
    }
    bool complete = true;

  private:
    const char* folder_;
    const char* base_;
    UninstallLog& found_;
};

bool FindIn(const char* folder, const char* base, UninstallLog& found) {
    LeftoverFinder finder(folder, base, found);
    os::files().listFolder(folder, finder);  // a folder that is gone holds nothing
    return finder.complete;
}

}  // namespace

bool IsRunLeftover(const char* relative) {
    const std::size_t last = LastSeparator(relative, std::strlen(relative));
    if (last == kNoSeparator && (SamePath(relative, kRunJournalName) ||
                                 IsLogSibling(relative, ".new") || IsLogSibling(relative, ".old")))
        return true;
    return IsKeptAsideName(last != kNoSeparator ? relative + last + 1 : relative);
}

int FindRunLeftovers(const RemovalPlan& plan, const Installation& at, UninstallLog& found) {
    bool complete = FindIn(at.folder, at.folder, found);
    for (std::int32_t i = 0; i < plan.count; ++i) {
        const RemovalStep& step = plan.steps.at(i);
        if (!step.notOurs && step.kind == UninstallLog::kFolder)
            complete = FindIn(step.path, at.folder, found) && complete;
    }
    return complete ? 1 : 0;
}

}  // namespace vl
