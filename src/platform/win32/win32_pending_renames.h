// The NT family's list of file operations for the next start, as MoveFileExA queues them.
#pragma once

#include "platform/files.h"

namespace vl::os {

// Files::cancelPendingRenames; files compares the folders in their long forms.
bool CancelPendingRenames(Files& files, const char* source);

}  // namespace vl::os
