// The setup's own rule for the names it installs (package/package_names.h), in words.
#pragma once

#include <string>

namespace vl::check {

// Why the setup refuses the name, or empty when it takes it. A single name (a folder's or a
// file's own, not a path) may hold no backslash either.
std::string NameRefusal(const std::string& name, bool single);

// Printable ASCII only: the build spells the names and texts in C and resource strings.
bool IsPrintableAscii(const std::string& text);

}  // namespace vl::check
