// The folders and files that the setup can install, by their names relative to the installation
// folder ("Skins\Classic", "vl.exe"). The build generates the list from the payload's manifest
// (installed_names.cmake).
#pragma once

#include <cstdint>

namespace vl {

struct InstalledName {
    static constexpr std::int32_t kFile = 0;  // the kinds of the uninstall log
    static constexpr std::int32_t kFolder = 1;
    std::int32_t kind;
    const char* name;  // '\' between components; null ends the list
};

extern const InstalledName kInstalledNames[];

// The name relative to the folder is one the setup installs with this kind; ASCII letters are
// compared without regard to case.
bool IsInstalledName(std::int32_t kind, const char* relative);

}  // namespace vl
