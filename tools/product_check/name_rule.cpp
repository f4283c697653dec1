#include "tools/product_check/name_rule.h"

#include "package/package_names.h"

namespace vl::check {

std::string NameRefusal(const std::string& name, bool single) {
    if (!IsPrintableAscii(name)) return "the build takes printable ASCII names only";
    if (single && name.find('\\') != std::string::npos) return "it is one name, without '\\'";
    switch (CheckPackageName(name.data(), static_cast<std::int32_t>(name.size()))) {
        case NameFault::kNameFine:
            return "";
        case NameFault::kEmpty:
            return "it is empty";
        case NameFault::kTooLong:
            return "it is longer than 259 bytes";
        case NameFault::kEmptyComponent:
            return "it has an empty part (a leading, trailing or doubled '\\')";
        case NameFault::kDotComponent:
            return "a part is '.' or '..'";
        case NameFault::kControlCharacter:
            return "it holds a control character";
        case NameFault::kColon:
            return "it holds ':'";
        case NameFault::kSlash:
            return "it holds '/': the setup's separator is '\\'";
        case NameFault::kReservedCharacter:
            return "it holds one of < > \" | ? *";
        case NameFault::kTrailingDotOrSpace:
            return "a part ends in '.' or ' '";
        case NameFault::kDeviceName:
            return "a part is a device's name (CON, PRN, AUX, NUL, COM1, LPT1, ...)";
    }
    return "the setup refuses it";
}

bool IsPrintableAscii(const std::string& text) {
    for (const char c : text)
        if (c < ' ' || c > '~') return false;
    return true;
}

}  // namespace vl::check
