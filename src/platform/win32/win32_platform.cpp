#include "platform/win32/win32_platform.h"

#include "platform/win32/win32_objects.h"

namespace vl::os {

Services Win32Services() {
    Services s;
    s.memory = Win32MemoryObject();
    s.termination = Win32TerminationObject();
    s.clock = Win32ClockObject();
    s.machine = Win32MachineObject();
    s.codePage = Win32CodePageObject();
    s.programs = Win32ProgramsObject();
    s.files = Win32FilesObject();
    s.registry = Win32RegistryObject();
    s.profiles = Win32ProfilesObject();
    s.resources = Win32ResourcesObject();
    s.windows = Win32WindowsObject();
    s.shell = Win32ShellObject();
    return s;
}

}  // namespace vl::os
