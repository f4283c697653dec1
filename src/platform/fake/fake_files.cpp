/*
 * Plays the Windows file calls of the setup on a temporary sandbox folder of the host, with one
 * subfolder per drive letter. A call usually asks the fault plan first; then resolve turns its
 * drive path into a host path, the state kept beside the host files (read-only, in use, held,
 * recorded times) is checked, and only then is the host changed. Failures leave their code in
 * lastError_. Handles are pointers to heap objects listed in handles_ or items_, which own them
 * until closeHandle or the destructor. Switches such as linksAsWine and removalThroughHandle
 * select how the fake system behaves.
 */
#include "platform/fake/fake_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/fake/fake_file_stream.h"
#include "platform/fake/file_name_rules.h"
#include "platform/fake/host_items.h"

namespace vl::os::fake {
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kErrorDirectory = 267;
constexpr std::uint32_t kErrorInvalidHandle = 6;

}  // namespace

// Each object gets a folder of its own: mkdtemp replaces the six X of pattern in place, so the
// string has to be writable. An empty TMPDIR counts as unset.
FakeFiles::FakeFiles(FaultPlan& faults) : faults_(faults) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base ? base : "/tmp") + "/vl-fake-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make the sandbox");
    sandbox_ = pattern;
    addDrive('C');
    makeFolder(systemFolder);
}

// Open streams are closed before the folder goes, so that their gathered bytes are written while
// the files still exist. Handles left open are deleted here; an item still marked for removal gets
// no step of its own, since the whole sandbox is removed.
FakeFiles::~FakeFiles() {
    closeAllStreams();
    for (std::string* handle : handles_)
        delete handle;
    for (Item* item : items_)
        delete item;
    std::error_code ignored;
    fs::remove_all(sandbox_, ignored);
}

// Gives 0 and the host path, or an error code with host untouched. Each name is matched against
// the folder reached so far, so c:\WINDOWS\a.txt becomes sandbox_/c/Windows/a.txt where the folder
// is stored as Windows. Whether the item exists is left to the callers.
std::uint32_t FakeFiles::resolve(const std::string& path, std::string& host) const {
    if (path.size() < 3 || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' ||
        !IsSeparator(path[2]))
        return kErrorInvalidName;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    if (drives_.count(letter) == 0) return kErrorPathNotFound;
    host = sandbox_ + "/" + static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    for (const std::string& component : Components(path.substr(3)))
        host += "/" + MatchCase(host, component);
    return 0;
}

bool FakeFiles::fail(std::uint32_t error) {
    lastError_ = error;
    return false;
}

// Puts the call to the plan under the name op. Most callers ask before they look at the path, so
// that the plan also sees a call which would fail anyway.
bool FakeFiles::injected(const char* op, const char* argument) {
    if (auto error = faults_.next(op, argument)) {
        lastError_ = *error;
        return true;
    }
    return false;
}

// host must be a path from resolve: the character after the sandbox and its slash is the drive
// letter. error is set only when the answer is false, and read-only is reported ahead of a sharing
// violation when both hold.
bool FakeFiles::writable(const std::string& host, std::uint32_t& error) const {
    const std::string relative = host.substr(sandbox_.size() + 1);
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(relative[0])));
    auto drive = drives_.find(letter);
    if (drive != drives_.end() && drive->second.readOnly) {
        error = kErrorAccessDenied;
        return false;
    }
    if (readOnly_.count(host) != 0) {
        error = kErrorAccessDenied;
        return false;
    }
    if (inUse_.count(host) != 0) {
        error = kErrorSharingViolation;
        return false;
    }
    return true;
}

bool FakeFiles::createFolder(const char* path) {
    if (injected("createFolder", path)) return false;
    std::string host;
    if (std::uint32_t error = resolve(path, host)) return fail(error);
    if (HostExists(host)) return fail(kErrorAlreadyExists);  // a file in the way answers so too
    if (!HostIsFolder(HostParent(host))) return fail(kErrorPathNotFound);
    std::uint32_t error = 0;
    if (!writable(host, error)) return fail(error);
    if (mkdir(host.c_str(), 0777) != 0) return fail(kErrorAccessDenied);
    return true;
}

bool FakeFiles::removeFolder(const char* path) {
    if (injected("removeFolder", path)) return false;
    std::string host;
    if (std::uint32_t error = resolve(path, host)) return fail(error);
    if (!HostExists(host)) return fail(MissingError(host));
    if (!HostIsFolder(host)) return fail(kErrorDirectory);
    if (!fs::is_empty(host)) return fail(kErrorDirNotEmpty);
    std::uint32_t error = 0;
    if (!writable(host, error)) return fail(error);
    if (!HostRemove(removalTarget(host))) return fail(kErrorAccessDenied);
    return true;
}

bool FakeFiles::deleteFile(const char* path) {
    if (injected("deleteFile", path)) return false;
    std::string host;
    if (std::uint32_t error = resolve(path, host)) return fail(error);
    if (!HostExists(host)) return fail(MissingError(host));
    if (HostIsFolder(host)) return fail(kErrorAccessDenied);
    std::uint32_t error = 0;
    if (!writable(host, error)) return fail(error);
    if (!HostRemove(removalTarget(host))) return fail(kErrorAccessDenied);
    // A file made later at this path must not inherit the recorded times.
    times_.erase(host);
    return true;
}

std::unique_ptr<FileStream> FakeFiles::openStream(const char* path, const char* mode) {
    if (injected("openStream", path)) return nullptr;
    std::string host;
    if (std::uint32_t error = resolve(path, host)) {
        fail(error);
        return nullptr;
    }
    // A file held exclusively refuses readers too, while one in inUse_ refuses only writers here,
    // through writable.
    if (heldExclusively_.count(host) != 0) {
        fail(kErrorSharingViolation);
        return nullptr;
    }
    // A mode such as r+ writes as well, so the plus sign counts along with w and a.
    const bool writing = std::strpbrk(mode, "wa+") != nullptr;
    // fopen can open a folder for reading on a POSIX host, so folders are refused beforehand.
    if (HostIsFolder(host)) {
        fail(kErrorAccessDenied);
        return nullptr;
    }
    std::uint32_t error = 0;
    if (writing && !writable(host, error)) {
        fail(error);
        return nullptr;
    }
    std::FILE* file = std::fopen(host.c_str(), mode);
    if (file == nullptr) {
        fail(MissingError(host));
        return nullptr;
    }
    if (writing) times_.erase(host);
    return std::make_unique<Stream>(*this, file, path, host, writing);
}

FileHandle FakeFiles::openExistingForWrite(const char* path) {
    if (injected("openExistingForWrite", path)) return kInvalidFileHandle;
    std::string host;
    if (std::uint32_t error = resolve(path, host)) {
        fail(error);
        return kInvalidFileHandle;
    }
    if (!HostExists(host)) {
        fail(MissingError(host));
        return kInvalidFileHandle;
    }
    // Preset for an item that is not a file, where writable is not called; writable replaces it
    // when it refuses.
    std::uint32_t error = kErrorAccessDenied;
    if (!HostIsFile(host) || !writable(host, error)) {
        fail(error);
        return kInvalidFileHandle;
    }
    // The handle is the address of a heap string with the host path, which setFileTimes uses as
    // its key. handles_ owns it until closeHandle.
    auto* handle = new std::string(host);
    handles_.insert(handle);
    return handle;
}

bool FakeFiles::setFileTimes(FileHandle file, FileTime creation, FileTime lastWrite) {
    // The pointer is looked up before it is read, so an unknown or closed handle gives an error
    // and is not dereferenced.
    auto* handle = static_cast<std::string*>(file);
    if (handles_.count(handle) == 0) return fail(kErrorInvalidHandle);
    if (injected("setFileTimes", handle->c_str())) return false;
    times_[*handle] = {creation, lastWrite};
    return true;
}

// Takes both kinds of handle: those of openItem in items_ and those of openExistingForWrite in
// handles_. An injected fault changes only the answer: the handle is gone either way, and an item
// that removeOpenedItem marked is removed now.
bool FakeFiles::closeHandle(FileHandle file) {
    auto* item = static_cast<Item*>(file);
    if (items_.count(item) != 0) {
        items_.erase(item);
        const bool failed = injected("closeHandle", item->path.c_str());
        if (item->removeOnClose) HostRemove(item->object);
        delete item;
        return !failed;
    }
    auto* handle = static_cast<std::string*>(file);
    if (handles_.count(handle) == 0) return fail(kErrorInvalidHandle);
    handles_.erase(handle);
    const bool failed = injected("closeHandle", handle->c_str());
    delete handle;
    return !failed;
}

bool FakeFiles::findFile(const char* path) {
    if (injected("findFile", path)) return false;
    std::string host;
    if (std::uint32_t error = resolve(path, host)) return fail(error);
    if (!HostExists(host)) return fail(MissingError(host));
    return true;
}

bool FakeFiles::copyFile(const char* from, const char* to, bool failIfExists) {
    // The plan is given the target here, but the source in moveFile and renameFile, so a fault
    // tied to a path must name that one.
    if (injected("copyFile", to)) return false;
    std::string source, target;
    if (std::uint32_t error = resolve(from, source)) return fail(error);
    if (std::uint32_t error = resolve(to, target)) return fail(error);
    if (!HostIsFile(source)) return fail(MissingError(source));
    if (HostExists(target) && failIfExists) return fail(kErrorFileExists);
    if (!HostIsFolder(HostParent(target))) return fail(kErrorPathNotFound);
    std::uint32_t error = 0;
    if (!writable(target, error)) return fail(error);
    std::error_code failed;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, failed);
    if (failed) return fail(kErrorAccessDenied);
    auto time = times_.find(source);
    if (time != times_.end()) times_[target] = time->second;
    return true;
}

// With the delay flag nothing on the host changes and neither path is checked: the pair is queued
// as given, with a null target kept as an empty string. Without it, to must not be null, and an
// existing target needs the replace flag and must be writable.
bool FakeFiles::moveFile(const char* from, const char* to, std::uint32_t flags) {
    if (injected("moveFile", from)) return false;
    if (flags & kMoveFileDelayUntilReboot) {
        pendingRenames.emplace_back(from, to == nullptr ? "" : to);
        return true;
    }
    std::string source, target;
    if (std::uint32_t error = resolve(from, source)) return fail(error);
    if (std::uint32_t error = resolve(to, target)) return fail(error);
    if (!HostExists(source)) return fail(MissingError(source));
    if (HostExists(target) && !(flags & kMoveFileReplaceExisting)) return fail(kErrorAlreadyExists);
    std::uint32_t error = 0;
    if (HostExists(target) && !writable(target, error)) return fail(error);  // a read-only target
    return renameHost(source, target);
}

// Drops each queued rename whose source resolves to the same file, ignoring case. An entry whose
// source does not resolve stays, and finding nothing to drop still counts as success.
bool FakeFiles::cancelPendingRenames(const char* source) {
    if (injected("cancelPendingRenames", source)) return false;
    std::string wanted;
    if (std::uint32_t error = resolve(source, wanted)) return fail(error);
    // Short and long names of the folders resolve alike, as the system's start-up opens them.
    const auto namesTheFile = [&](const std::pair<std::string, std::string>& rename) {
        std::string host;
        return resolve(rename.first, host) == 0 && Lower(host) == Lower(wanted);
    };
    pendingRenames.erase(std::remove_if(pendingRenames.begin(), pendingRenames.end(), namesTheFile),
                         pendingRenames.end());
    return true;
}

bool FakeFiles::renameFile(const char* from, const char* to) {
    if (injected("renameFile", from)) return false;
    std::string source, target;
    if (std::uint32_t error = resolve(from, source)) return fail(error);
    if (std::uint32_t error = resolve(to, target)) return fail(error);
    if (!HostExists(source)) return fail(MissingError(source));
    if (HostExists(target)) return fail(kErrorAlreadyExists);
    if (!HostIsFolder(HostParent(target))) return fail(kErrorPathNotFound);
    return renameHost(source, target);
}

// Shared by moveFile and renameFile, which have checked the target. Times and the read-only mark
// are kept by path, so they have to move along with the file.
bool FakeFiles::renameHost(const std::string& source, const std::string& target) {
    // A file open without sharing cannot be renamed; a read-only one can.
    if (inUse_.count(source) != 0) return fail(kErrorSharingViolation);
    if (std::rename(source.c_str(), target.c_str()) != 0) return fail(kErrorAccessDenied);
    auto time = times_.find(source);
    // The target's old record goes first, so that a source without recorded times does not leave
    // the replaced file's times behind.
    times_.erase(target);
    if (time != times_.end()) {
        times_[target] = time->second;
        times_.erase(source);
    }
    readOnly_.erase(target);
    if (readOnly_.erase(source) != 0) readOnly_.insert(target);
    return true;
}

// Follows the Windows length convention: C:\Temp has 7 bytes, so a capacity of 8 gives 7 and
// copies the terminating zero too, while a capacity of 7 gives 8, the size needed, and writes
// nothing.
std::uint32_t FakeFiles::copyOut(const std::string& text, char* out, std::uint32_t capacity) {
    if (text.size() + 1 > capacity) return static_cast<std::uint32_t>(text.size() + 1);
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<std::uint32_t>(text.size());
}

std::uint32_t FakeFiles::shortPath(const char* path, char* out, std::uint32_t capacity) {
    if (injected("shortPath", path)) return 0;
    std::string host;
    if (std::uint32_t error = resolve(path, host)) return fail(error), 0;
    // As on the real platform, a missing entry anywhere along the path is "file not found".
    if (!HostExists(host)) return fail(kErrorFileNotFound), 0;
    // Each name becomes the short form of its stored spelling; the drive as given and every
    // separator as given stay.
    const std::string text = WithoutTrailingLeadByte(path);
    std::string result = text.substr(0, 3);
    // walk follows the stored names on the host, because MatchCase looks in the real folder, while
    // result collects the short names.
    std::string walk =
        sandbox_ + "/" + static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    std::string name;
    auto flush = [&] {
        if (name.empty()) return;
        const bool relative = name == "." || name == "..";
        const std::string stored = relative ? name : MatchCase(walk, name);
        walk += "/" + stored;
        result += relative ? stored : ShortName(stored);
        name.clear();
    };
    // Steps by whole characters, so that a second byte equal to a backslash does not split a name.
    for (std::size_t i = 3; i < text.size(); i += CharacterLength(text, i)) {
        if (IsSeparatorAt(text, i)) {
            flush();
            result += text[i];
        } else {
            name.append(text, i, CharacterLength(text, i));
        }
    }
    flush();
    return copyOut(result, out, capacity);
}

std::uint32_t FakeFiles::systemDirectory(char* out, std::uint32_t capacity) {
    if (injected("systemDirectory", "")) return 0;
    return copyOut(systemFolder, out, capacity);
}

std::uint32_t FakeFiles::windowsDirectory(char* out, std::uint32_t capacity) {
    if (injected("windowsDirectory", "")) return 0;
    return copyOut(windowsFolder, out, capacity);
}

bool FakeFiles::diskFreeSpace(const char* root, DiskFreeSpace& out) {
    if (injected("diskFreeSpace", root)) return false;
    const std::string text(root);
    if (text.size() != 3 || text[1] != ':' || !IsSeparator(text[2])) return fail(kErrorInvalidName);
    auto drive = drives_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
    if (drive == drives_.end()) return fail(kErrorPathNotFound);
    out = drive->second.space;
    return true;
}

// What a removal acts on: the path itself, except with linksAsWine, where a link stands for the
// item it leads to. A link whose target cannot be resolved stands for itself.
std::string FakeFiles::removalTarget(const std::string& host) const {
    if (!linksAsWine || !HostIsLink(host)) return host;
    std::error_code failed;
    const fs::path target = fs::canonical(host, failed);
    return failed ? host : target.string();
}

std::string FakeFiles::drivePathOf(const std::string& host) const {
    if (host.size() < sandbox_.size() + 2 || host.compare(0, sandbox_.size(), sandbox_) != 0)
        return {};
    std::string path(
        1, static_cast<char>(std::toupper(static_cast<unsigned char>(host[sandbox_.size() + 1]))));
    path += ":";
    const std::string rest = host.substr(sandbox_.size() + 2);
    path += rest.empty() ? "\\" : rest;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// As the system reads a path it opens: "." and ".." resolved, a name's single trailing dot
// dropped, the last name's trailing dots and spaces dropped.
std::uint32_t FakeFiles::fullPath(const char* path, char* out, std::uint32_t capacity) {
    if (injected("fullPath", path)) return 0;
    const std::string text = WithoutTrailingLeadByte(path);
    if (text.size() < 3 || !std::isalpha(static_cast<unsigned char>(text[0])) || text[1] != ':' ||
        !IsSeparator(text[2]))
        return fail(kErrorInvalidName), 0;
    std::vector<std::string> parts;
    std::string part;
    const bool trailingSeparator = EndsInSeparator(text);
    // Works on the text alone. For C:\a.\..\b. . the first name loses its dot and is pushed, the
    // two dots take it off again, and the last name loses dot, space and dot, which leaves C:\b as
    // the result. At the root, two dots have nothing to take off and are dropped.
    auto flush = [&](bool last) {
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            if (last && !trailingSeparator) {
                while (!part.empty() && (part.back() == '.' || part.back() == ' '))
                    part.pop_back();
            } else if (part.back() == '.') {
                part.pop_back();
            }
            if (!part.empty()) parts.push_back(part);
        }
        part.clear();
    };
    for (std::size_t i = 3; i < text.size(); i += CharacterLength(text, i)) {
        if (IsSeparatorAt(text, i))
            flush(false);
        else
            part.append(text, i, CharacterLength(text, i));
    }
    flush(true);
    std::string result = text.substr(0, 2) + "\\";
    for (std::size_t i = 0; i < parts.size(); ++i)
        result += (i == 0 ? "" : "\\") + parts[i];
    if (trailingSeparator && !parts.empty()) result += "\\";
    return copyOut(result, out, capacity);
}

std::uint32_t FakeFiles::longPath(const char* path, char* out, std::uint32_t capacity) {
    if (injected("longPath", path)) return 0;
    std::string host;
    if (std::uint32_t error = resolve(path, host)) return fail(error), 0;
    if (!HostExists(host) && !HostIsLink(host)) return fail(MissingError(host)), 0;
    const std::string text(path);
    std::string result = text.substr(0, 3);
    std::string walk =
        sandbox_ + "/" + static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    const std::vector<std::string> parts = Components(text.substr(3));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string stored = MatchCase(walk, parts[i]);
        walk += "/" + stored;
        result += (i == 0 ? "" : "\\") + stored;
    }
    return copyOut(result, out, capacity);
}

FileHandle FakeFiles::openItem(const char* path, bool forRemoval) {
    if (injected("openItem", path)) return kInvalidFileHandle;
    std::string host;
    if (std::uint32_t error = resolve(path, host)) {
        fail(error);
        return kInvalidFileHandle;
    }
    // Unless linksAsWine is on, a link is opened itself rather than followed, so that later facts
    // and removal concern the link.
    const bool itself = !linksAsWine && HostIsLink(host);
    if (!itself && !HostExists(host)) {
        fail(MissingError(host));
        return kInvalidFileHandle;
    }
    if (forRemoval && inUse_.count(host) != 0) {
        fail(kErrorSharingViolation);
        return kInvalidFileHandle;
    }
    // path names the item to the fault plan; object is what gets examined and removed. items_ owns
    // the item until closeHandle.
    auto* item = new Item;
    item->path = path;
    item->object = itself ? host : removalTarget(host);
    items_.insert(item);
    return item;
}

bool FakeFiles::itemFacts(FileHandle file, const char* path, ItemFacts& out) {
    auto* item = static_cast<Item*>(file);
    if (items_.count(item) == 0) return fail(kErrorInvalidHandle);
    if (injected("itemFacts", item->path.c_str())) return false;
    std::string host;
    resolve(path, host);
    struct stat st;
    // lstat does not follow a link, so an opened link is reported as itself.
    if (lstat(item->object.c_str(), &st) != 0) return fail(kErrorFileNotFound);
    out = ItemFacts{};
    out.folder = S_ISDIR(st.st_mode) || (S_ISLNK(st.st_mode) && HostIsFolder(item->object));
    out.linkItself = S_ISLNK(st.st_mode);
    out.link = out.linkItself || (linksAsWine && HostIsLink(host) && HostIsFolder(host));
    // Drive c gives 0x1000 + 0x63 = 0x1063, so items on different drives differ in volume even
    // when the host has them on one disk.
    out.volume = 0x1000u + static_cast<std::uint32_t>(item->object[sandbox_.size() + 1]);
    out.index = st.st_ino;
    // The object's folder with its links resolved, and the object's own name.
    std::error_code failed;
    const fs::path object(item->object);
    // Only the parent is resolved, since resolving the whole path would replace an opened link by
    // its target. finalPath stays as ItemFacts{} left it when the parent cannot be resolved or the
    // text with its zero does not fit.
    const fs::path parent = fs::canonical(object.parent_path(), failed);
    if (!failed) {
        const std::string final = drivePathOf((parent / object.filename()).string());
        if (final.size() < sizeof out.finalPath)
            std::memcpy(out.finalPath, final.c_str(), final.size() + 1);
    }
    return true;
}

// Only marks the item; closeHandle removes it. Write protection, use and emptiness are checked
// here, at the mark, and not again at the close.
bool FakeFiles::removeOpenedItem(FileHandle file) {
    auto* item = static_cast<Item*>(file);
    if (items_.count(item) == 0) return fail(kErrorInvalidHandle);
    if (injected("removeOpenedItem", item->path.c_str())) return false;
    if (!removalThroughHandle) return fail(kErrorNotSupported);
    std::uint32_t error = 0;
    if (!writable(item->object, error)) return fail(error);
    // A link to a folder is exempt, as removing the link leaves the folder's contents alone.
    if (!HostIsLink(item->object) && HostIsFolder(item->object) && !fs::is_empty(item->object))
        return fail(kErrorDirNotEmpty);
    item->removeOnClose = true;
    return true;
}

bool FakeFiles::listFolder(const char* folder, FolderVisitor& visitor) {
    if (injected("listFolder", folder)) return false;
    std::string host;
    if (std::uint32_t error = resolve(folder, host)) return fail(error);
    if (!HostIsFolder(host)) return fail(MissingError(host));
    std::vector<std::pair<std::string, bool>> names;
    for (const auto& entry : fs::directory_iterator(host))
        names.emplace_back(entry.path().filename().string(), entry.is_directory());
    // The host lists a folder in no fixed order, so sorting makes the visits repeatable. Having
    // all names collected first also lets the visitor change the folder meanwhile.
    std::sort(names.begin(), names.end());
    for (const auto& [name, isFolder] : names)
        visitor.found(name.c_str(), isFolder);
    return true;
}

std::uint32_t FakeFiles::temporaryFolder(char* out, std::uint32_t capacity) {
    if (injected("temporaryFolder", "")) return 0;
    makeFolder(tempFolder);
    return copyOut(tempFolder, out, capacity);
}

// Makes an empty file to claim the name it returns, as GetTempFileName does. out must hold 260
// bytes: up to 259 for the path and the terminating zero.
std::uint32_t FakeFiles::uniqueFileName(const char* folder, const char* prefix, char* out) {
    if (injected("uniqueFileName", folder)) return 0;
    std::string host;
    if (std::uint32_t error = resolve(folder, host)) return fail(error), 0;
    if (!HostIsFolder(host)) return fail(kErrorDirectory), 0;
    std::string base(folder);
    if (!EndsInSeparator(base)) base += '\\';
    for (;; ++nextUniqueNumber) {
        // The low 16 bits make the name: with the prefix vls, 0x1001A gives vls001A.tmp and the
        // result 26. Zero is skipped, because a result of 0 means failure.
        const std::uint32_t number = nextUniqueNumber & 0xFFFF;
        if (number == 0) continue;
        char name[16];
        std::snprintf(name, sizeof name, "%.3s%04X.tmp", prefix, number);
        const std::string path = base + name;
        if (path.size() > 259) return fail(kErrorInvalidName), 0;
        if (exists(path)) continue;
        std::uint32_t error = 0;
        if (!writable(hostPath(path), error)) return fail(error), 0;
        writeFile(path, "");
        std::memcpy(out, path.c_str(), path.size() + 1);
        ++nextUniqueNumber;
        return number;
    }
}
}  // namespace vl::os::fake
