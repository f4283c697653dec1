#include "system/pipe_driver_names.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "runtime/ascii_case.h"

namespace vl {

namespace {
constexpr PipeDriverNames kNtNames = {"_vemop32.dll", "vemopipe.dll", "vemopi%02d.dll"};
constexpr PipeDriverNames k9xNames = {"_vemop16.drv", "vemopipe.drv", "vemopi%02d.drv"};
}  // namespace

const PipeDriverNames& PipeDriverNamesFor(bool ntFamily) {
    return ntFamily ? kNtNames : k9xNames;
}

void FormatDriverName(const PipeDriverNames& names, int index, DriverName& out) {
    // Any negative index selects the preferred name. The alternative is itself the format string,
    // so index 7 gives "vemopi07.dll" in the NT set.
    if (index < 0)
        std::snprintf(out, kDriverNameSize, "%s", names.preferred);
    else
        std::snprintf(out, kDriverNameSize, names.alternative, index);
}

bool IsPipeDriverCopyName(const char* name) {
    const std::size_t length = std::strlen(name);
    for (bool nt : {true, false})
        for (int i = -1; i < kAlternativeDriverNames; ++i) {
            DriverName candidate;
            FormatDriverName(PipeDriverNamesFor(nt), i, candidate);
            if (std::strlen(candidate) == length && EqualIgnoringAsciiCase(candidate, name, length))
                return true;
        }
    return false;
}

void FormatDriverSlotName(int index, DriverSlotName& out) {
    if (index == 0)
        std::snprintf(out, kDriverSlotNameSize, "midi");
    else
        std::snprintf(out, kDriverSlotNameSize, "midi%d", index);
}

DriverSlot ReadDriverSlot(OwnedKey& drivers, const char* slot, char (&data)[kPathBufferSize + 1]) {
    std::uint32_t type = 0;
    // Goes in as the capacity and comes back as the stored byte count; the array's one extra byte
    // leaves room for the terminator even when the data fills the capacity.
    std::uint32_t size = kPathBufferSize;
    const long answer = drivers.query(slot, type, data, size);
    if (answer == static_cast<long>(os::kErrorFileNotFound)) return DriverSlot::kFree;
    if (answer != os::kErrorSuccess || type != os::kRegSz) return DriverSlot::kTaken;
    // A string stored without its terminator is still read only within its data.
    data[size < kPathBufferSize ? size : kPathBufferSize] = '\0';
    return DriverSlot::kString;
}

}  // namespace vl
