// Profile files such as "system.ini" and "wininit.ini" in the Windows folder.
#pragma once

#include <cstdint>

namespace vl::os {

class Profiles {
  public:
    virtual ~Profiles() = default;

    // GetPrivateProfileSectionA: "key=value\0...\0\0" into the buffer; the number of characters
    // written without the final terminator (size - 2 when the section does not fit).
    virtual std::uint32_t readSection(const char* section, char* out, std::uint32_t size,
                                      const char* file) = 0;
    // WritePrivateProfileSectionA: replaces the section with the double-terminated list.
    virtual bool writeSection(const char* section, const char* entries, const char* file) = 0;
    // GetPrivateProfileStringA with an empty default: the length of the value copied. A null
    // section lists the file's section names instead, empty ones too, as a double-terminated
    // list (size - 2 when it does not fit).
    virtual std::uint32_t readString(const char* section, const char* key, char* out,
                                     std::uint32_t size, const char* file) = 0;
    // WritePrivateProfileStringA; a null value removes the key, a null key the whole section.
    virtual bool writeString(const char* section, const char* key, const char* value,
                             const char* file) = 0;
};

}  // namespace vl::os
