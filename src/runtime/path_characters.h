// A path read by character of the system's ANSI code page, as the system's own path functions
// read it (CharNextA, CharPrevA). In a double-byte code page the second byte of a character can
// be '\' (cp932's 表 is 95 5C) or an ASCII letter, so a scan byte by byte would split such a
// name or cut the character in half. On a single-byte code page every byte is a character and
// these give exactly the byte-wise answers.
#pragma once

#include <cstddef>

namespace vl {

// The byte begins a character of two bytes.
bool IsLeadByte(char c);

// Where the character that starts at i ends. A lead byte just before the terminator stands
// alone, as the system reads it.
std::size_t NextCharacter(const char* text, std::size_t i);

// Where the character that holds byte end - 1 starts (end > 0). A second byte cannot be told
// from a first one on its own, so the text is read from its start.
std::size_t PreviousCharacter(const char* text, std::size_t end);

// A separator character, '\' or '/', starts at i; i is the start of a character.
bool IsSeparatorAt(const char* text, std::size_t i);

constexpr std::size_t kNoSeparator = static_cast<std::size_t>(-1);

// The position of the last separator character among the first n bytes, or kNoSeparator.
std::size_t LastSeparator(const char* text, std::size_t n);

// The last character of the first n bytes is a separator (false for n == 0).
bool EndsInSeparator(const char* text, std::size_t n);

// The length of the longest start of the text of at most limit bytes that ends on a character's
// end.
std::size_t CutLength(const char* text, std::size_t limit);

// Ends the text after at most limit bytes, never in the middle of a character.
void CutToLength(char* text, std::size_t limit);

}  // namespace vl
