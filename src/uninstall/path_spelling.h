// The one spelling in which the uninstaller compares paths: the long, full form that the system
// itself reaches when it opens the path.
//
// A path may name one item in many ways: in 8.3 names ("C:\PROG~FBU\Velmora"), with "." and
// "..", with a trailing dot or space that the system drops ("C:\Apps\Velmora."), in other
// letter cases. Compared as text, the uninstaller's own folder would then seem to hold nothing
// of the log's. The system's full form resolves the dots, the long form the short names; ASCII
// case is left to the comparison (contained_path.h).
#pragma once

#include "runtime/paths.h"

namespace vl {

// The drive path in its full form, every name that exists in its long form (the names after
// the first one missing stay as they are), normalised (NormaliseDrivePath). False for what is
// not a drive path, or what the system cannot bring to one within 259 characters.
bool LongFullPath(const char* path, PathBuffer& out);

}  // namespace vl
