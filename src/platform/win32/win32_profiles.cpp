/*
 * Reads and writes .ini files through the Win32 profile functions, keeping no state of its own. A
 * file name without a directory is looked for in the Windows directory.
 */
#include <windows.h>

#include "platform/profiles.h"
#include "platform/win32/win32_objects.h"

namespace vl::os {
namespace {

class Win32Profiles final : public Profiles {
  public:
    std::uint32_t readSection(const char* section, char* out, std::uint32_t size,
                              const char* file) override {
        return GetPrivateProfileSectionA(section, out, size, file);
    }
    bool writeSection(const char* section, const char* entries, const char* file) override {
        return WritePrivateProfileSectionA(section, entries, file);
    }
    // The default is empty, so a missing key and an empty value both give 0.
    std::uint32_t readString(const char* section, const char* key, char* out, std::uint32_t size,
                             const char* file) override {
        return GetPrivateProfileStringA(section, key, "", out, size, file);
    }
    // A null value deletes the key, and a null key deletes the whole section.
    bool writeString(const char* section, const char* key, const char* value,
                     const char* file) override {
        return WritePrivateProfileStringA(section, key, value, file);
    }
};

}  // namespace

Profiles* Win32ProfilesObject() {
    static Win32Profiles* const object = new Win32Profiles;
    return object;
}

}  // namespace vl::os
