// The words of a command line as both programs read their switches: blank-separated, double
// quotes grouping blanks, a switch starting with "/" or "-" and its name read without regard to
// case. Which switches there are is each program's own.
#pragma once

#include <cstddef>

#include "runtime/paths.h"

namespace vl {

bool IsBlank(char c);
// The mark that starts a switch: "/" or "-".
bool IsSwitchMark(char c);
const char* SkipBlanks(const char* p);

// What follows the program's own name in a full command line (GetCommandLineA's), the name
// quoted or not, with the blanks after it skipped.
const char* SkipProgramName(const char* commandLine);

// One blank-separated word of the line into out, double quotes removed (they only group
// blanks); p is left after the word. False when it does not fit or a quote stays open.
bool ReadWord(const char*& p, char* out, std::size_t capacity);

// The switch's name matches the word (after its "/" or "-"), ASCII case aside; for a name
// ending in "=" value points after it.
bool IsSwitch(const char* word, const char* name, const char*& value);

// A switch's value into out; false when it is empty or does not fit.
bool CopySwitchValue(const char* value, PathBuffer& out);

// The room a word of the line needs: a path and a switch's name.
constexpr std::size_t kSwitchWordSize = kPathBufferSize + 16;

}  // namespace vl
