// The test's side of the fake file system: drives, files and their states set up and read back.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/fake/fake_files.h"
#include "platform/fake/host_items.h"

namespace vl::os::fake {
namespace fs = std::filesystem;

// Both errors of resolve, a malformed name and a drive never added, come back as the empty string,
// so the members below test host.empty() before they touch the host.
std::string FakeFiles::hostPath(const std::string& path) const {
    std::string host;
    return resolve(path, host) == 0 ? host : std::string();
}

// The link stores the target's host path, so both paths need an added drive. Missing parents are
// created first, and create_symlink throws if something already stands at path.
void FakeFiles::makeLink(const std::string& path, const std::string& target) {
    const std::string host = hostPath(path);
    const std::string to = hostPath(target);
    if (host.empty() || to.empty()) throw std::invalid_argument("not a drive path: " + path);
    fs::create_directories(HostParent(host));
    fs::create_symlink(to, host);
}

bool FakeFiles::isLink(const std::string& path) const {
    const std::string host = hostPath(path);
    return !host.empty() && HostIsLink(host);
}

// Drives are keyed by upper-case letter while the host folder is lower-case: 'd' gives the key 'D'
// and the folder <sandbox>/d. Adding a drive again replaces its space and keeps its read-only
// state and files.
void FakeFiles::addDrive(char letter, DiskFreeSpace space) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    drives_[letter].space = space;
    fs::create_directories(sandbox_ + "/" + static_cast<char>(std::tolower(letter)));
}

// Throws std::out_of_range for a drive that was not added, since at() does not create one.
void FakeFiles::setDriveReadOnly(char letter, bool readOnly) {
    drives_.at(static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))).readOnly =
        readOnly;
}

void FakeFiles::setFreeSpace(char letter, DiskFreeSpace space) {
    drives_.at(static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))).space = space;
}

void FakeFiles::makeFolder(const std::string& path) {
    const std::string host = hostPath(path);
    if (host.empty()) throw std::invalid_argument("not a drive path: " + path);
    fs::create_directories(host);
}

// Replaces earlier contents, without consulting the read-only and in-use marks or the fault plan.
// The stream is a temporary, closed at the end of its statement, so the bytes are in the host file
// on return.
void FakeFiles::writeFile(const std::string& path, const std::string& bytes) {
    const std::string host = hostPath(path);
    if (host.empty()) throw std::invalid_argument("not a drive path: " + path);
    fs::create_directories(HostParent(host));
    std::ofstream(host, std::ios::binary) << bytes;
}

std::optional<std::string> FakeFiles::readFile(const std::string& path) const {
    const std::string host = hostPath(path);
    if (host.empty() || !HostIsFile(host)) return std::nullopt;
    std::ifstream in(host, std::ios::binary);
    std::ostringstream bytes;
    // For an empty file this sets the failbit of bytes, which does no harm: str() still gives an
    // empty string, distinct from the nullopt of a missing file.
    bytes << in.rdbuf();
    return bytes.str();
}

bool FakeFiles::exists(const std::string& path) const {
    const std::string host = hostPath(path);
    return !host.empty() && HostExists(host);
}

bool FakeFiles::isFolder(const std::string& path) const {
    const std::string host = hostPath(path);
    return !host.empty() && HostIsFolder(host);
}

void FakeFiles::setReadOnly(const std::string& path, bool readOnly) {
    const std::string host = hostPath(path);
    if (readOnly)
        readOnly_.insert(host);
    else
        readOnly_.erase(host);
}

void FakeFiles::setInUse(const std::string& path, bool inUse) {
    const std::string host = hostPath(path);
    if (inUse)
        inUse_.insert(host);
    else
        inUse_.erase(host);
}

// Releasing the hold also clears an in-use mark that setInUse made earlier.
void FakeFiles::setHeldExclusively(const std::string& path, bool held) {
    setInUse(path, held);
    const std::string host = hostPath(path);
    if (held)
        heldExclusively_.insert(host);
    else
        heldExclusively_.erase(host);
}

// Gives only what was recorded in times_; a file that exists without a record yields nullopt, and
// the host's own timestamps are not read.
std::optional<FakeFiles::Times> FakeFiles::times(const std::string& path) const {
    auto found = times_.find(hostPath(path));
    if (found == times_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> FakeFiles::tree(const std::string& folder) const {
    std::vector<std::string> entries;
    const std::string host = hostPath(folder);
    if (host.empty() || !HostIsFolder(host)) return entries;
    for (const auto& entry : fs::recursive_directory_iterator(host)) {
        // The host's sub/x.txt becomes "sub\x.txt", and the folder sub becomes "sub\".
        std::string relative = fs::relative(entry.path(), host).string();
        for (char& c : relative)
            if (c == '/') c = '\\';
        if (entry.is_directory()) relative += '\\';
        entries.push_back(relative);
    }
    // The host iterates in no specified order; sorting lets a test compare the whole list.
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace vl::os::fake
