// Removing registry values and keys that the setup wrote, without ever creating anything: a
// key that is not there has nothing to remove.
#pragma once

#include <initializer_list>

#include "platform/types.h"
#include "runtime/paths.h"
#include "uninstall/uninstall_report.h"

namespace vl {

// A REG_SZ value (a null name is the key's default value) that fits a path buffer; false when
// the key or the value is missing, of another type or too long.
bool ReadRegistryText(os::RegKey root, const char* key, const char* name, PathBuffer& out);

// Deletes the value; a key or value already gone is fine, any other failure is reported. True
// when the value is gone.
bool RemoveRegistryValue(os::RegKey root, const char* key, const char* name,
                         UninstallReport& report);

// Deletes the values (a null name is the default value), then the key when that leaves it
// empty. A key that cannot be opened for this is reported once, as a whole.
void RemoveValuesAndKey(os::RegKey root, const char* key, std::initializer_list<const char*> names,
                        UninstallReport& report);

// Deletes the key when it holds neither values nor subkeys. (The 95/98/Me family would delete
// the subkeys along with it, so they are counted first.) True when the key is gone.
bool RemoveKeyIfEmpty(os::RegKey root, const char* key, UninstallReport& report);

// The key is there (it may be one that cannot be read).
bool KeyExists(os::RegKey root, const char* key);

// For a shared key in which this installation has nothing left: when the setup noted it as made
// (system/created_keys.h), removes it if empty, then the parents made with it as far as they are
// empty, and forgets the note. A key the setup did not make stays, empty or not, and so does
// one that holds what others put there since.
void FinishSharedKey(os::RegKey root, const char* shared, UninstallReport& report);
// Removes the key and its parents up to topmost, as far as they are empty.
void RemoveEmptyKeysUpTo(os::RegKey root, const char* key, const char* topmost,
                         UninstallReport& report);
// The same for a section of a profile file that this installation has nothing left in.
void FinishSharedSection(const char* section, const char* file, UninstallReport& report);

}  // namespace vl
