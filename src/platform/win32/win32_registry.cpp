/*
 * Passes registry calls on to Win32, converting between the portable RegKey and HKEY at the
 * border. Results are the Win32 error codes themselves, ERROR_SUCCESS being 0. A key obtained from
 * createKey or openKey stays open until the caller gives it to closeKey.
 */
#include <windows.h>

#include "platform/registry.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_objects.h"

namespace vl::os {

namespace {

class Win32Registry final : public Registry {
  public:
    // Opens the key if it already exists; the disposition that would tell the two cases apart is
    // not passed on.
    long createKey(RegKey root, const char* path, RegKey& out) override {
        HKEY key = nullptr;
        DWORD disposition = 0;
        const LONG result = RegCreateKeyExA(ToHkey(root), path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                            KEY_ALL_ACCESS, nullptr, &key, &disposition);
        out = FromHkey(key);
        return result;
    }
    long openKey(RegKey root, const char* path, std::uint32_t access, RegKey& out) override {
        HKEY key = nullptr;
        const LONG result = RegOpenKeyExA(ToHkey(root), path, 0, access, &key);
        out = FromHkey(key);
        return result;
    }
    long closeKey(RegKey key) override { return RegCloseKey(ToHkey(key)); }

    long queryValue(RegKey key, const char* name, std::uint32_t& type, void* data,
                    std::uint32_t& size) override {
        DWORD t = 0;
        // On entry size is the room in data, on return the bytes stored. If the room is too small
        // the result is ERROR_MORE_DATA and size tells how much is needed.
        DWORD n = size;
        const LONG result =
            RegQueryValueExA(ToHkey(key), name, nullptr, &t, static_cast<BYTE*>(data), &n);
        type = t;
        size = n;
        return result;
    }
    long setValue(RegKey key, const char* name, std::uint32_t type, const void* data,
                  std::uint32_t size) override {
        // For string types the size has to include the terminating null.
        return RegSetValueExA(ToHkey(key), name, 0, type, static_cast<const BYTE*>(data), size);
    }
    long deleteValue(RegKey key, const char* name) override {
        return RegDeleteValueA(ToHkey(key), name);
    }
    // The NT family refuses to delete a key that still has subkeys, while the 95 family deletes
    // them along with it.
    long deleteKey(RegKey root, const char* path) override {
        return RegDeleteKeyA(ToHkey(root), path);
    }
    long queryCounts(RegKey key, std::uint32_t& subkeys, std::uint32_t& values) override {
        DWORD s = 0, v = 0;
        const LONG result = RegQueryInfoKeyA(ToHkey(key), nullptr, nullptr, nullptr, &s, nullptr,
                                             nullptr, &v, nullptr, nullptr, nullptr, nullptr);
        subkeys = s;
        values = v;
        return result;
    }
};

}  // namespace

Registry* Win32RegistryObject() {
    static Win32Registry* const object = new Win32Registry;
    return object;
}

}  // namespace vl::os
