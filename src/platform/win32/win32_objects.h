// The one object of each Win32 interface.
#pragma once

#include "platform/platform.h"

namespace vl::os {

// The process's interfaces are one object.
Memory* Win32MemoryObject();
Termination* Win32TerminationObject();
Clock* Win32ClockObject();
Machine* Win32MachineObject();
CodePage* Win32CodePageObject();
Programs* Win32ProgramsObject();
Files* Win32FilesObject();
Registry* Win32RegistryObject();
Profiles* Win32ProfilesObject();
Resources* Win32ResourcesObject();
Windows* Win32WindowsObject();
Shell* Win32ShellObject();

// The bytes that the streams opened for writing have gathered, handed to the buffered file
// library, before its streams are closed all at once.
void WriteOutGatheredBytes();

}  // namespace vl::os
