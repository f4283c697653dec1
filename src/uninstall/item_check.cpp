#include "uninstall/item_check.h"

#include <cstring>

#include "install/uninstall_log.h"
#include "platform/owned_file_handle.h"
#include "platform/platform.h"
#include "runtime/path_characters.h"
#include "uninstall/contained_path.h"
#include "uninstall/file_removal.h"
#include "uninstall/path_spelling.h"

namespace vl {
namespace {

// An item's handle and, when it could not be opened, why.
class OpenItem {
  public:
    OpenItem(const char* path, bool forRemoval)
        : handle_(os::files().openItem(path, forRemoval)),
          error_(handle_.isOpen() ? 0 : os::files().lastError()) {}

    bool open() const { return handle_.isOpen(); }
    std::uint32_t error() const { return error_; }
    os::FileHandle handle() const { return handle_.get(); }
    void close() { handle_.close(); }

  private:
    os::OwnedFileHandle handle_;
    std::uint32_t error_;
};

ItemResult Outcome(ItemOutcome outcome, std::uint32_t error = 0) {
    return ItemResult{outcome, error};
}

ItemResult FromOpenError(std::uint32_t error) {
    if (os::IsNotThere(error)) return Outcome(ItemOutcome::kRemoved);
    if (error == os::kErrorSharingViolation || error == os::kErrorLockViolation)
        return Outcome(ItemOutcome::kInUse, error);
    return Outcome(ItemOutcome::kFailed, error);
}

// Where the system should finally reach the item: the installation folder as the system
// reaches it, joined with the item's path below the folder.
bool ExpectedFinalPath(const Installation& at, const char* path, PathBuffer& out) {
    const char* relative = path + std::strlen(at.folder);
    while (IsPathSeparator(*relative))
        ++relative;
    CopyPath(out, at.resolved);
    return AppendPathComponent(out, relative) != 0;
}

// The opened item is the plain item the setup made at path.
ItemResult CheckFacts(const Installation& at, const OpenItem& item, const char* path, bool folder,
                      os::ItemFacts& facts) {
    if (!os::files().itemFacts(item.handle(), path, facts))
        return Outcome(ItemOutcome::kFailed, os::files().lastError());
    if (facts.link) return Outcome(ItemOutcome::kLink);
    if (at.identified && facts.volume != at.facts.volume) return Outcome(ItemOutcome::kLink);
    if (facts.finalPath[0] != '\0') {
        PathBuffer reached, expected, normalised;
        if (!LongFullPath(facts.finalPath, reached) || !ExpectedFinalPath(at, path, expected) ||
            !NormaliseDrivePath(expected, normalised) || !SamePath(normalised, reached))
            return Outcome(ItemOutcome::kLink);
    }
    if (facts.folder != folder) return Outcome(ItemOutcome::kChanged);
    return Outcome(ItemOutcome::kRemoved);
}

// Every folder strictly between the installation folder and path.
ItemResult CheckFoldersOnTheWay(const Installation& at, const char* path) {
    const std::size_t base = std::strlen(at.folder);
    PathBuffer folder;
    // The separator after the folder is not one of them.
    for (std::size_t length = base; path[length] != '\0'; length = NextCharacter(path, length)) {
        if (length == base || !IsSeparatorAt(path, length)) continue;
        std::memcpy(folder, path, length);
        folder[length] = '\0';
        OpenItem item(folder, false);
        if (!item.open()) return FromOpenError(item.error());
        os::ItemFacts facts;
        const ItemResult checked = CheckFacts(at, item, folder, true, facts);
        // A file where the way needs a folder holds nothing of ours.
        if (checked.outcome == ItemOutcome::kChanged) return Outcome(ItemOutcome::kRemoved);
        if (checked.outcome != ItemOutcome::kRemoved) return checked;
    }
    return Outcome(ItemOutcome::kRemoved);
}

ItemResult RemoveByPath(const char* path, bool folder) {
    os::Files& files = os::files();
    if (folder ? files.removeFolder(path) : files.deleteFile(path))
        return Outcome(ItemOutcome::kRemoved);
    const std::uint32_t error = files.lastError();
    if (error == os::kErrorDirNotEmpty) return Outcome(ItemOutcome::kNotEmpty);
    return FromOpenError(error);
}

ItemResult Examine(const Installation& at, const char* path, std::int32_t kind, bool remove) {
    const bool folder = kind == UninstallLog::kFolder;
    const ItemResult way = CheckFoldersOnTheWay(at, path);
    if (way.outcome != ItemOutcome::kRemoved) return way;
    OpenItem item(path, remove);
    if (!item.open()) {
        // Someone holds the item: whether it is plain can still be checked.
        if (!remove || FromOpenError(item.error()).outcome != ItemOutcome::kInUse)
            return FromOpenError(item.error());
        const ItemResult plain = Examine(at, path, kind, false);
        return plain.outcome == ItemOutcome::kRemoved ? FromOpenError(item.error()) : plain;
    }
    os::ItemFacts facts;
    const ItemResult checked = CheckFacts(at, item, path, folder, facts);
    os::Files& files = os::files();
    // A link at the logged name itself, opened as itself: it can go without its target.
    if (checked.outcome == ItemOutcome::kLink && facts.linkItself && remove) {
        const bool removed = files.removeOpenedItem(item.handle());
        item.close();
        return Outcome(removed ? ItemOutcome::kLinkRemoved : ItemOutcome::kLink);
    }
    if (checked.outcome != ItemOutcome::kRemoved || !remove) return checked;
    if (files.removeOpenedItem(item.handle())) {
        item.close();
        return Outcome(ItemOutcome::kRemoved);
    }
    const std::uint32_t error = files.lastError();
    item.close();
    if (error == os::kErrorDirNotEmpty) return Outcome(ItemOutcome::kNotEmpty);
    // Without removal through the handle (the 95/98/Me family, the NT family before Vista), by
    // the path just checked.
    if (error == os::kErrorNotSupported) return RemoveByPath(path, folder);
    return FromOpenError(error);
}

}  // namespace

ItemResult RemoveOwnItem(const Installation& at, const char* path, std::int32_t kind) {
    return Examine(at, path, kind, true);
}

ItemResult CheckOwnItem(const Installation& at, const char* path, std::int32_t kind) {
    return Examine(at, path, kind, false);
}

}  // namespace vl
