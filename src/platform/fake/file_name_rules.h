// How Windows reads the names of a path, as the fake file system applies them to host folders:
// separators, "." and "..", case-blind matching and the 8.3 short forms.
#pragma once

#include <string>
#include <vector>

namespace vl::os::fake {

// In ASCII lower case, as Windows compares names (of files, and of profile files and sections).
std::string Lower(std::string s);
bool IsSeparator(char c);
// The names of a path after its drive, with "." dropped and ".." taking back the name before.
std::vector<std::string> Components(const std::string& rest);
// The 8.3 form the file system would give a long name: the first six characters of the base,
// "~1", and the first three of the extension, in capitals. A name that is short already stays.
std::string ShortName(const std::string& name);
// The existing entry of the host folder whose name, or else whose short form, equals the
// component without regard to case; the component itself when there is none.
std::string MatchCase(const std::string& folder, const std::string& component);

}  // namespace vl::os::fake
