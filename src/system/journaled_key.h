// A registry key that the setup writes its entries in, each change in the run's journal before
// it is made: the levels of the key that creating it makes, and every value with the data it
// had before. A run cut off after it registered anything is then undone by the next one as far
// as the registry goes, as it is on the disk.
#pragma once

#include <cstdint>

#include "install/uninstall_log.h"
#include "platform/platform.h"
#include "runtime/paths.h"
#include "system/registry_key.h"

namespace vl {

class JournaledKey {
  public:
    // Creates or opens the key, as OwnedKey::create does; false when it is not open, or the
    // journal could not take the levels it makes (and then nothing was created).
    bool create(os::RegKey root, const char* path) {
        if (!TheUninstallLog().changes.madeKey(root, path)) return false;
        if (!key_.create(root, path)) return false;
        root_ = root;
        CopyPath(path_, path);
        return true;
    }
    // REG_SZ and REG_DWORD, as OwnedKey writes them; false when the journal could not take the
    // value (and then it is unchanged).
    bool setString(const char* name, const char* text) {
        return journal(name) && key_.setString(name, text);
    }
    bool setDword(const char* name, std::uint32_t number) {
        return journal(name) && key_.setDword(name, number);
    }
    OwnedKey& key() { return key_; }

  private:
    bool journal(const char* name) {
        return TheUninstallLog().changes.writtenValue(root_, path_, name);
    }

    OwnedKey key_;
    os::RegKey root_ = 0;
    PathBuffer path_ = {};
};

}  // namespace vl
