// Names inside a package: relative paths in the Windows code page of the product (Windows-1252),
// backslash-separated.
#pragma once

#include <string>

namespace vl::pack {

// UTF-8 text to Windows-1252; false for text that is not UTF-8 or has a character outside it.
bool Utf8ToAnsi(const std::string& utf8, std::string& ansi);
// Windows-1252 bytes to UTF-8, for showing names and creating host files.
std::string AnsiToUtf8(const std::string& ansi);

// Why the name cannot go into a package, or empty when it can: the setup's own rule of package
// names (CheckPackageName), told in words. It must be a relative path of 1 to 259 bytes whose
// components are real names that Windows takes as they stand (no empty, "." or ".." component,
// no drive or stream colon, none of < > " | ? * or control characters, no trailing dot or
// space, no device name such as CON or LPT1).
std::string NameProblem(const std::string& name);

// The name as Windows compares it: letters of either case are the same.
std::string FoldCase(const std::string& ansi);

}  // namespace vl::pack
