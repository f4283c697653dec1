// The system and the processor it runs on: which Windows it is, what the processor offers, and
// the restart of the whole system.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace vl::os {

class Machine {
  public:
    virtual ~Machine() = default;

    // GetVersionExA with a full OSVERSIONINFOA; false when the query fails.
    virtual bool queryVersion(VersionInfo& out) = 0;

    // The feature word (EDX) of the processor identification, function 1.
    virtual std::uint32_t processorFeatures() = 0;

    // Enables SeShutdownPrivilege for the process (NT family); stops quietly at the first
    // failing step.
    virtual void enableShutdownPrivilege() = 0;
    // ExitWindowsEx(EWX_REBOOT, 0); false when the system refuses.
    virtual bool restartSystem() = 0;
};

}  // namespace vl::os
