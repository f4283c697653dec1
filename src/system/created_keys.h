// The record of the shared registry keys and profile sections that the setup made where the
// system had none. Other programs keep their entries in the same lists (the uninstall entries,
// the application paths, the shared-file counts, the drivers), so an empty list says nothing
// about who made it: the uninstaller removes an empty one only when this record names it.
//
// The record lives in the product key of the key's own root ("SOFTWARE\Kestrin\Velmora"), one
// REG_SZ value per shared key, named "Created " and the key's path, whose data is the topmost
// key that its creation made (the key itself, or a parent that was missing as well). A profile
// section is noted under HKEY_LOCAL_MACHINE as "Created <file> [<section>]", with empty data.
// The uninstall log keeps its own format; this record is no part of it.
#pragma once

#include "platform/types.h"
#include "runtime/paths.h"
#include "system/journaled_key.h"

namespace vl {

// Creates or opens path, as JournaledKey::create does. shared is the key itself, or the parent of
// it that other programs share (the list of uninstall entries for the product's own entry).
// When the creation made shared or a key above it, the record notes shared with the topmost key
// made. True when the key is open.
bool CreateKeyNotingShared(JournaledKey& key, os::RegKey root, const char* path,
                           const char* shared);

// The section is not in the profile file; false when it is there, even empty, and when that
// cannot be told for sure.
bool ProfileSectionMissing(const char* section, const char* file);
// Notes the section as made by the setup.
void NoteCreatedSection(const char* section, const char* file);

// The uninstaller's side. The topmost key made along with shared, when the record notes shared
// (a record that does not name shared or a parent of it counts as naming shared alone).
bool ReadCreatedKey(os::RegKey root, const char* shared, PathBuffer& topmost);
bool SectionNotedAsCreated(const char* section, const char* file);

// The name of a note in the record (a value of the product key); false when it does not fit.
constexpr int kNoteNameSize = 300;
using NoteName = char[kNoteNameSize];
bool CreatedKeyNote(const char* shared, NoteName& out);
bool CreatedSectionNote(const char* section, const char* file, NoteName& out);

}  // namespace vl
