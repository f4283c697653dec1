// A registry key held open for the setup's own values, closed when its owner goes.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/owner.h"
#include "platform/platform.h"

namespace vl {

struct RegistryKeyTraits {
    using Value = os::RegKey;
    static constexpr Value invalid() { return 0; }
    static bool close(Value key) {
        os::registry().closeKey(key);
        return true;
    }
};

class OwnedKey : public os::Owner<RegistryKeyTraits> {
  public:
    // RegCreateKeyExA with full access: creates the key when it is missing. True when open.
    bool create(os::RegKey root, const char* path) {
        return held(os::registry().createKey(root, path, *receive())) == os::kErrorSuccess;
    }
    // RegOpenKeyExA with full access: never creates anything. True when open.
    bool openFullAccess(os::RegKey root, const char* path) {
        return openExisting(root, path, os::kKeyAllAccess) == os::kErrorSuccess;
    }

    // RegOpenKeyExA, never creating anything; the registry's answer (kErrorFileNotFound: there
    // is no such key).
    long openExisting(os::RegKey root, const char* path, std::uint32_t access = os::kKeyAllAccess) {
        return held(os::registry().openKey(root, path, access, *receive()));
    }

    // REG_SZ with the terminating NUL counted; a null name is the key's default value.
    bool setString(const char* name, const char* text) {
        const auto size = static_cast<std::uint32_t>(std::strlen(text) + 1);
        return os::registry().setValue(get(), name, os::kRegSz, text, size) == os::kErrorSuccess;
    }
    bool setDword(const char* name, std::uint32_t number) {
        return os::registry().setValue(get(), name, os::kRegDword, &number, sizeof number) ==
               os::kErrorSuccess;
    }
    long query(const char* name, std::uint32_t& type, void* data, std::uint32_t& size) {
        return os::registry().queryValue(get(), name, type, data, size);
    }
    long deleteValue(const char* name) { return os::registry().deleteValue(get(), name); }
    long counts(std::uint32_t& subkeys, std::uint32_t& values) {
        return os::registry().queryCounts(get(), subkeys, values);
    }

    void close() { reset(); }

  private:
    // The key a call stored is held only when the call succeeded.
    long held(long result) {
        if (result != os::kErrorSuccess) release();
        return result;
    }
};

}  // namespace vl
