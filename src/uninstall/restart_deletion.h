// Deleting a file at the next start of the system, the family's own way.
#pragma once

namespace vl {

// NT family: MoveFileExA without a new name, MOVEFILE_DELAY_UNTIL_REBOOT. 95/98/Me family: the
// line "NUL=<short path>" in the "rename" section of "wininit.ini", which the start-up applies
// before anything is loaded. The file must exist (for its short path). 1 on success; the
// reboot-needed flag is the caller's to set.
int ScheduleDeleteAtRestart(const char* path);

}  // namespace vl
