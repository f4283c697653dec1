#pragma once

namespace vl {

// True on the NT family, false on the 95/98/Me family. Asked afresh by every caller.
bool IsWindowsNT();

}  // namespace vl
