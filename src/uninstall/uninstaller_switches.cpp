#include "uninstall/uninstaller_switches.h"

#include "runtime/switch_words.h"

namespace vl {
namespace {

bool ReadSwitch(const char* word, UnattendedSwitches& out) {
    const char* value = nullptr;
    if (IsSwitch(word, "S", value)) return out.unattended = true;
    if (IsSwitch(word, "LOG=", value)) return out.hasLog = CopySwitchValue(value, out.log);
    // Deployment lines that end in the setup's /NORESTART are kept working: the uninstaller
    // never restarts the computer, so the switch asks for what it does anyway.
    return IsSwitch(word, "NORESTART", value);
}

}  // namespace

bool ReadUninstallerSwitches(const char* arguments, UnattendedSwitches& out) {
    out = UnattendedSwitches{};
    bool good = true;
    for (const char* p = SkipBlanks(arguments); *p != '\0'; p = SkipBlanks(p)) {
        char word[kSwitchWordSize];
        const bool read = ReadWord(p, word, sizeof word);
        if (!read || !IsSwitchMark(word[0]) || !ReadSwitch(word + 1, out)) good = false;
    }
    return good;
}

}  // namespace vl
