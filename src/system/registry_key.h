// A registry key held open for the setup's own values, closed when its owner goes.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace vl {

class OwnedKey {
  public:
    OwnedKey() = default;
    ~OwnedKey() { close(); }
    OwnedKey(const OwnedKey&) = delete;
    OwnedKey& operator=(const OwnedKey&) = delete;

    // RegCreateKeyExA with full access: creates the key when it is missing. True when open.
    bool create(os::RegKey root, const char* path) {
        close();
        open_ = os::registry().createKey(root, path, key_) == os::kErrorSuccess;
        return open_;
    }
    // RegOpenKeyExA with full access: never creates anything. True when open.
    bool openFullAccess(os::RegKey root, const char* path) {
        close();
        open_ = os::registry().openKey(root, path, os::kKeyAllAccess, key_) == os::kErrorSuccess;
        return open_;
    }

    // RegOpenKeyExA, never creating anything; the registry's answer (kErrorFileNotFound: there
    // is no such key).
    long openExisting(os::RegKey root, const char* path, std::uint32_t access = os::kKeyAllAccess) {
        close();
        const long result = os::registry().openKey(root, path, access, key_);
        open_ = result == os::kErrorSuccess;
        return result;
    }

    // REG_SZ with the terminating NUL counted; a null name is the key's default value.
    bool setString(const char* name, const char* text) {
        const auto size = static_cast<std::uint32_t>(std::strlen(text) + 1);
        return os::registry().setValue(key_, name, os::kRegSz, text, size) == os::kErrorSuccess;
    }
    bool setDword(const char* name, std::uint32_t number) {
        return os::registry().setValue(key_, name, os::kRegDword, &number, sizeof number) ==
               os::kErrorSuccess;
    }
    long query(const char* name, std::uint32_t& type, void* data, std::uint32_t& size) {
        return os::registry().queryValue(key_, name, type, data, size);
    }
    long deleteValue(const char* name) { return os::registry().deleteValue(key_, name); }
    long counts(std::uint32_t& subkeys, std::uint32_t& values) {
        return os::registry().queryCounts(key_, subkeys, values);
    }

    void close() {
        if (open_) os::registry().closeKey(key_);
        open_ = false;
        key_ = 0;
    }

  private:
    os::RegKey key_ = 0;
    bool open_ = false;
};

}  // namespace vl
