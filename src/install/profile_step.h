// The profile-file steps of a run ("system.ini" and the like), as its rollback list and its
// journal hold them: the line is named "<file> [<section>]" with its key apart, and a line that
// the run replaced keeps its earlier value ("s:<hex bytes>", never empty), so that the next run
// can undo a run cut off after it wrote the line.
#pragma once

#include "install/registry_step.h"
#include "runtime/paths.h"

namespace vl {

// "<file> [<section>]"; false when it does not fit.
bool FormatProfileSection(const char* file, const char* section, PathBuffer& out);

// The key's value as it is now; false when the section holds no such key (nothing to keep) or
// it cannot be read whole (then sure is false).
bool ReadPreviousProfileValue(const char* file, const char* section, const char* key,
                              PreviousValueText& out, bool& sure);

// Undoing one step: the key goes, or gets its earlier value back.
void DeleteNewProfileValue(const char* fileSection, const char* key);
void RestorePreviousProfileValue(const char* fileSection, const char* key, const char* previous);
// A line "key=value" that the run appended to a section that may hold the key more than once
// ("wininit.ini"'s rename list): the first line equal to it goes, the others stay.
void RemoveAddedProfileLine(const char* fileSection, const char* key, const char* value);

}  // namespace vl
