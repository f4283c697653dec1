// Names a package may and may not carry, for every reader of packages: the rule itself, the
// header reader and the summary, the extraction, the start-up check and the package tool.
#pragma once

#include <string>
#include <vector>

#include "package/package_names.h"

namespace vl::testing {

struct BadName {
    std::string name;
    NameFault fault;
};

// What the shipped payload holds (inner backslashes, spaces, several dots) and the other names
// Windows takes as they stand.
inline const std::vector<std::string>& GoodPackageNames() {
    static const std::vector<std::string> names = {
        "a",
        "Standard\\Oscillators\\Sine Bank.vmd",
        "Library\\Kestrin\\Voices\\Analog Lead.vmd",
        "Velmora Home Page.url",
        "_vlunins.exe",
        "x.y.z",
        ".hidden",
        "a..b",
        " leading space",
        "CONSOLE.txt",
        "COM10",
        "caf\xE9",
        std::string(259, 'n'),
    };
    return names;
}

// Each way out of the target folder, or to something that is not a file in it.
inline const std::vector<BadName>& BadPackageNames() {
    static const std::vector<BadName> names = {
        {"", NameFault::kEmpty},
        {"\\evil_skin.ini", NameFault::kEmptyComponent},
        {"\\\\server\\share\\evil.dll", NameFault::kEmptyComponent},
        {"Skins\\", NameFault::kEmptyComponent},
        {"Skins\\\\evil.ini", NameFault::kEmptyComponent},
        {".", NameFault::kDotComponent},
        {"..", NameFault::kDotComponent},
        {"..\\evil_vl.exe", NameFault::kDotComponent},
        {"Skins\\..\\..\\..\\windows\\system32\\evil.dll", NameFault::kDotComponent},
        {".\\evil.ini", NameFault::kDotComponent},
        {"C:\\EvilDir", NameFault::kColon},
        {"C:evil.ini", NameFault::kColon},
        {"vl.exe:stream", NameFault::kColon},
        {"/windows/evil.dll", NameFault::kSlash},
        {"Skins/../../evil.ini", NameFault::kSlash},
        {"tab\there", NameFault::kControlCharacter},
        {std::string("vl.exe\0.txt", 11), NameFault::kControlCharacter},
        {"line\nbreak", NameFault::kControlCharacter},
        {"...", NameFault::kTrailingDotOrSpace},
        {".. ", NameFault::kTrailingDotOrSpace},
        {"Skins\\..  \\evil.ini", NameFault::kTrailingDotOrSpace},
        {"dot.", NameFault::kTrailingDotOrSpace},
        {"space ", NameFault::kTrailingDotOrSpace},
        {"a<b", NameFault::kReservedCharacter},
        {"what?", NameFault::kReservedCharacter},
        {"*.dll", NameFault::kReservedCharacter},
        {"con", NameFault::kDeviceName},
        {"Nul.txt", NameFault::kDeviceName},
        {"Skins\\LPT1.dat", NameFault::kDeviceName},
        {"aux .ini", NameFault::kDeviceName},
        {"COM9", NameFault::kDeviceName},
    };
    return names;
}

}  // namespace vl::testing
