/*
 * Stands in for the shell calls, with fields that a test sets beforehand and reads afterwards.
 * Shortcuts go through the fake file system, where createShortcut writes a header and the target,
 * and shortcutTarget accepts only files that begin with that header.
 */
#include "platform/fake/fake_shell.h"

#include <cstring>

#include "platform/platform.h"

namespace vl::os::fake {
namespace {

constexpr const char* kShortcutHeader = "[fake shortcut]\n";

// The buffer must hold 260 characters, since the last one is always written; longer text is cut to
// 259.
void CopyOut(const std::string& text, char* out) {
    std::strncpy(out, text.c_str(), 259);
    out[259] = '\0';
}

}  // namespace

FakeShell::FakeShell(FaultPlan& faults, FakeFiles& files) : faults_(faults), files_(files) {
    files_.makeFolder(programs);
}

long FakeShell::comInitialize() {
    // A failed start leaves the depth alone, so only a successful one is to be paired with
    // comUninitialize.
    if (comResult >= 0) ++comDepth;
    return comResult;
}

int FakeShell::programsFolder(WindowHandle owner, char* out) {
    programsFolderOwners.push_back(owner);
    if (faults_.next("programsFolder")) return 0;
    CopyOut(programs, out);
    return 1;
}

bool FakeShell::createShortcut(const char* linkPath, const char* targetPath) {
    if (faults_.next("createShortcut", linkPath)) return false;
    std::unique_ptr<FileStream> file = files_.openStream(linkPath, "wb");
    if (!file) return false;
    const std::string body = std::string(kShortcutHeader) + targetPath;
    return file->write(body.data(), body.size()) == body.size() && file->close();
}

std::optional<std::string> FakeShell::shortcutTarget(const std::string& linkPath) const {
    std::optional<std::string> body = files_.readFile(linkPath);
    const std::size_t header = std::strlen(kShortcutHeader);
    if (!body || body->compare(0, header, kShortcutHeader) != 0) return std::nullopt;
    return body->substr(header);
}

BrowseOutcome FakeShell::browseForFolder(WindowHandle /*owner*/, const char* title,
                                         char* displayName, char* path) {
    browseTitle = title;
    // displayName carries text in as well as out, so it is saved before a choice overwrites it.
    browseStartName = displayName;
    if (faults_.next("browseForFolder")) return BrowseOutcome::NoAllocator;
    if (!browseChoice) return BrowseOutcome::Cancelled;
    // NoPath fills in the name but leaves path untouched.
    if (browseChoice->outcome == BrowseOutcome::NoPath ||
        browseChoice->outcome == BrowseOutcome::Path)
        CopyOut(browseChoice->displayName, displayName);
    if (browseChoice->outcome == BrowseOutcome::Path) CopyOut(browseChoice->path, path);
    return browseChoice->outcome;
}

}  // namespace vl::os::fake
