// The system's list of file operations pending for the next start, saved when a contract check
// begins and put back when it ends: the checks schedule operations that must never happen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "support/expected_keys.h"

namespace vl::testing {

class SavedPendingRenames {
  public:
    SavedPendingRenames() {
        os::RegKey key = 0;
        if (os::registry().openKey(os::kHkeyLocalMachine, kSessionManager, os::kKeyRead, key) != 0)
            return;
        saved_.assign(65536, '\0');
        std::uint32_t type = 0, size = static_cast<std::uint32_t>(saved_.size());
        existed_ = os::registry().queryValue(key, kPending, type, saved_.data(), size) == 0;
        saved_.resize(existed_ ? size : 0);
        os::registry().closeKey(key);
    }
    ~SavedPendingRenames() {
        os::RegKey key = 0;
        if (os::registry().openKey(os::kHkeyLocalMachine, kSessionManager, os::kKeyAllAccess,
                                   key) != 0)
            return;
        if (existed_)
            os::registry().setValue(key, kPending, os::kRegMultiSz, saved_.data(),
                                    static_cast<std::uint32_t>(saved_.size()));
        else
            os::registry().deleteValue(key, kPending);
        os::registry().closeKey(key);
    }
    SavedPendingRenames(const SavedPendingRenames&) = delete;
    SavedPendingRenames& operator=(const SavedPendingRenames&) = delete;

  private:
    bool existed_ = false;
    std::string saved_;
};

}  // namespace vl::testing
