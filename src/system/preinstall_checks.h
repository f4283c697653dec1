// The checks that guard the start of the wizard: the processor, the room on the system drive
// for the pipe driver, and the rights the pipe driver needs on the NT family. Each returns 1 to
// let the wizard go on and 0 to end it.
#pragma once

namespace vl {

// Before the Welcome page: 0 after the NOFPU dialog when there is no floating-point unit; a
// processor without conditional moves only gets an advisory message.
int CheckProcessor();

// After the Welcome page, first time only: 0 after the message when the drive of the system
// directory has less room than the pipe driver component needs plus 50 K.
int CheckSystemDriveSpace();

// After the space check, first time only, NT family only: when either key the pipe driver
// writes to refuses full access, the driver is taken out of the installation and NEEDADMIN
// is shown; 0 when the user then chose to leave, or when it could not be shown.
int CheckAdminRights();

// Host tests only: both once-flags back to 0.
void ResetPreInstallChecksForTesting();

}  // namespace vl
