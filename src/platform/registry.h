// The registry. Results are the platform's error codes (kErrorSuccess on success).
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace vl::os {

class Registry {
  public:
    virtual ~Registry() = default;

    // RegCreateKeyExA: REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, no class, no security
    // attributes; creates the key when it is missing.
    virtual long createKey(RegKey root, const char* path, RegKey& out) = 0;
    // RegOpenKeyExA with options 0.
    virtual long openKey(RegKey root, const char* path, std::uint32_t access, RegKey& out) = 0;
    virtual long closeKey(RegKey key) = 0;

    // RegQueryValueExA: size is the buffer's size on entry and the data's size on return; a null
    // name is the key's default value.
    virtual long queryValue(RegKey key, const char* name, std::uint32_t& type, void* data,
                            std::uint32_t& size) = 0;
    virtual long setValue(RegKey key, const char* name, std::uint32_t type, const void* data,
                          std::uint32_t size) = 0;
    virtual long deleteValue(RegKey key, const char* name) = 0;
    // RegDeleteKeyA: removes a key that has no subkeys. (The 95/98/Me family removes a key with
    // its subkeys: ask queryCounts first.)
    virtual long deleteKey(RegKey root, const char* path) = 0;

    // RegQueryInfoKeyA: the number of subkeys and of values of an open key.
    virtual long queryCounts(RegKey key, std::uint32_t& subkeys, std::uint32_t& values) = 0;
};

}  // namespace vl::os
