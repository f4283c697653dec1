// Paths of the uninstall log and of the registry checked against the installation folder.
//
// The log is data on disk that anybody who can write the folder can change, so nothing it names
// is deleted unless it lies inside the folder the uninstaller runs from. Paths are compared in
// one spelling: the drive, then the components joined by single '\', without a trailing
// separator except at the drive root ("C:\"). Letters compare without regard to ASCII case.
#pragma once

#include "runtime/paths.h"

namespace vl {

// Brings a drive path to the one spelling: '/' becomes '\', doubled and trailing separators
// go. False when the path is not a drive path, when a component consists of dots and spaces
// only (".", "..", and what the system reads as them) or holds a ':' (another drive or a file
// stream), or when the result would exceed 259 characters.
bool NormaliseDrivePath(const char* path, PathBuffer& out);

// Equal when ASCII letters are compared without regard to case.
bool SamePath(const char* a, const char* b);
// The text begins with the prefix, ASCII letters compared without regard to case.
bool StartsWithIgnoringCase(const char* text, const char* prefix);

// Both normalised: true when path names something below folder (never the folder itself).
bool IsBelowFolder(const char* folder, const char* path);

// A registry or log text that, in the long full spelling (path_spelling.h), names exactly the
// path given in that spelling: "C:\PROG~FBU\Velmora" and "C:\Apps\Velmora." name the
// folders the system reaches by them.
bool NamesPath(const char* text, const char* spelledPath);

// The folder that holds a normalised path (the drive root keeps its separator); false for a
// drive root, which has no folder above it.
bool ParentFolder(const char* normalisedPath, PathBuffer& folder);

// The last component of a normalised path.
const char* LastComponent(const char* normalisedPath);

// The number of components below the drive.
int PathDepth(const char* normalisedPath);

}  // namespace vl
