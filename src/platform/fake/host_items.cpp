/*
 * Answers each question about a host path with a fresh system call and keeps no state; a failed
 * query reads as false, whatever its cause.
 */
#include "platform/fake/host_items.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/types.h"

namespace vl::os::fake {

bool HostExists(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0;
}

bool HostIsLink(const std::string& host) {
    struct stat st;
    return lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool HostRemove(const std::string& host) {
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return false;
    // lstat reports a link to a folder as a link, so it goes to unlink; rmdir refuses a folder
    // that still has entries.
    return (S_ISDIR(st.st_mode) ? rmdir(host.c_str()) : unlink(host.c_str())) == 0;
}

bool HostIsFolder(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HostIsFile(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string HostParent(const std::string& host) {
    return std::filesystem::path(host).parent_path().string();
}

std::uint32_t MissingError(const std::string& host) {
    // A bare name has an empty parent, which stat rejects, so it gives kErrorPathNotFound.
    return HostIsFolder(HostParent(host)) ? kErrorFileNotFound : kErrorPathNotFound;
}

}  // namespace vl::os::fake
