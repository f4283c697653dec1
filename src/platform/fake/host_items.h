// Questions the fake file system asks of the host about the items of its sandbox.
#pragma once

#include <cstdint>
#include <string>

namespace vl::os::fake {

bool HostExists(const std::string& host);  // following links
bool HostIsLink(const std::string& host);
// Removes a file, a link or an empty folder itself (never what a link points to).
bool HostRemove(const std::string& host);
bool HostIsFolder(const std::string& host);
bool HostIsFile(const std::string& host);
std::string HostParent(const std::string& host);
// The error Windows gives for a missing item: it tells a missing entry in an existing folder
// from a missing folder on the way.
std::uint32_t MissingError(const std::string& host);

}  // namespace vl::os::fake
