// The registry steps of a run, as its rollback list and its journal hold them: a key is named
// with its root ("HKCU\Software\...", "HKLM\SOFTWARE\..."), and a value that the run replaced
// keeps its earlier type and data as text ("<type>:<hex bytes>"), so that a run cut off after
// it changed the registry can be undone by the next one as its files are.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "runtime/paths.h"

namespace vl {

// The earlier data a replaced value may hold to be recorded; a longer one is not replaced.
constexpr std::uint32_t kLongestRecordedValue = 512;
// "<type>:" and two digits a byte, with its terminator.
constexpr std::size_t kPreviousValueSize = 12 + 2 * kLongestRecordedValue;
using PreviousValueText = char[kPreviousValueSize];

// "HKCU\path" or "HKLM\path"; false for another root or a text that does not fit.
bool FormatRootedKey(os::RegKey root, const char* path, PathBuffer& out);
// The root and the path after it; false for any other text.
bool SplitRootedKey(const char* text, os::RegKey& root, const char*& path);

// The value as it is now: false when the key or the value is not there (nothing to keep), and
// then error tells whether that is sure (IsNotThere) or the registry could not be read.
bool ReadPreviousValue(os::RegKey root, const char* path, const char* name, PreviousValueText& out,
                       long& error);

// Undoing one step; a step that is already undone (a key gone, a value deleted) is fine.
// A key made goes only when it holds nothing: the run made it, but another program may have
// put something in it since.
void RemoveMadeKey(const char* rootedKey);
void DeleteNewValue(const char* rootedKey, const char* name);
void RestorePreviousValue(const char* rootedKey, const char* name, const char* previous);

}  // namespace vl
