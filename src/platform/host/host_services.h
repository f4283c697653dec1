// The platform of the host tools: heap memory, the fatal report on the console, process exit,
// and a single-byte code page.
// The tools never touch files, the registry or windows through the seam.
#pragma once

#include "platform/platform.h"

namespace vl::os {

Services HostToolServices();

}  // namespace vl::os
