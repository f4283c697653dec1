// Path building and checking. A path is a string of at most 259 bytes in a 260-byte buffer, in
// the system's ANSI code page; both '\' and '/' separate its components, and they are read by
// character (runtime/path_characters.h), never by byte.
#pragma once

namespace vl {

constexpr int kPathBufferSize = 260;  // the platform's MAX_PATH
using PathBuffer = char[kPathBufferSize];

// Appends the component, inserting one '\' when the text does not end in a separator. Returns 0
// (leaving the buffer as described in the implementation) when the result would not fit.
int AppendPathComponent(PathBuffer& path, const char* component);

bool IsPathSeparator(char c);

// A letter, a colon and a separator; nothing after the third character is examined.
bool IsDrivePath(const char* path);

// The levels of a path that CreateDirectoryChain made, shallowest first: level i is the first
// ends[i] characters of the path.
struct MadeLevels {
    int count = 0;
    short ends[kPathBufferSize / 2];
};

// Creates every missing folder along a drive path, shallowest first; 1 on success. When made
// is given, it lists the levels that this call created, also when it fails half-way.
int CreateDirectoryChain(const char* path, MadeLevels* made = nullptr);

// Copies text into the buffer, cut to at most 259 bytes without splitting a character.
void CopyPath(PathBuffer& path, const char* text);

// Drops the separators at the end of the folder, except where only a drive root would remain.
void TrimTrailingSeparators(PathBuffer& path);

}  // namespace vl
