// How Windows reads the names of a path, as the fake file system applies them to host folders:
// separators, "." and "..", case-blind matching and the 8.3 short forms.
#pragma once

#include <string>
#include <vector>

namespace vl::os::fake {

// The bytes of the character that starts at i, in the code page the fake has installed: 2 for
// a lead byte with a byte after it, else 1.
std::size_t CharacterLength(const std::string& text, std::size_t i);
// The path as the system reads it: a lone lead byte at its end stands for no character, and the
// conversion to the system's own text drops it.
std::string WithoutTrailingLeadByte(std::string path);
// In ASCII lower case, as Windows compares names (of files, and of profile files and sections);
// the second byte of a double-byte character stays as it is.
std::string Lower(std::string s);
bool IsSeparator(char c);
// A separator character starts at i, which starts a character.
bool IsSeparatorAt(const std::string& text, std::size_t i);
// The last character of the text is a separator.
bool EndsInSeparator(const std::string& text);
// The names of a path after its drive, with "." dropped and ".." taking back the name before.
std::vector<std::string> Components(const std::string& rest);
// The 8.3 form the file system would give a long name: the first six characters of the base,
// "~1", and the first three of the extension, in capitals. A name that is short already stays.
std::string ShortName(const std::string& name);
// The existing entry of the host folder whose name, or else whose short form, equals the
// component without regard to case; the component itself when there is none.
std::string MatchCase(const std::string& folder, const std::string& component);

}  // namespace vl::os::fake
