// The time the setup paces itself by, and waiting.
#pragma once

#include <cstdint>

namespace vl::os {

class Clock {
  public:
    virtual ~Clock() = default;

    virtual std::uint32_t tickCount() = 0;  // GetTickCount: milliseconds, wrapping
    virtual void sleep(std::uint32_t milliseconds) = 0;
};

}  // namespace vl::os
