// The real implementation of the platform seam over Win32.
#pragma once

#include "platform/platform.h"

namespace vl::os {

// The Win32 implementation of every interface. The objects live for the whole process: they
// are never destroyed, so the process-wide objects can still give memory back at exit.
Services Win32Services();

}  // namespace vl::os
