// The one object of each Win32 interface.
#pragma once

#include "platform/platform.h"

namespace vl::os {

Process* Win32ProcessObject();
Files* Win32FilesObject();
Registry* Win32RegistryObject();
Profiles* Win32ProfilesObject();
Resources* Win32ResourcesObject();
Windows* Win32WindowsObject();
Shell* Win32ShellObject();

}  // namespace vl::os
