#include "uninstall/uninstall_report.h"

#include <cstdio>

#include "platform/types.h"
#include "uninstall/uninstall_result.h"

namespace vl {
namespace {

// Appends formatted text at out + used, never beyond size; the new used length.
template <typename... Args>
std::size_t Append(char* out, std::size_t size, std::size_t used, const char* format,
                   Args... args) {
    if (used >= size) return used;
    const int n = std::snprintf(out + used, size - used, format, args...);
    if (n < 0) return used;
    const std::size_t end = used + static_cast<std::size_t>(n);
    return end < size ? end : size - 1;
}

}  // namespace

void UninstallReport::List::add(const char* item, const char* reason) {
    if (total < kNamed) {
        if (reason != nullptr)
            std::snprintf(named[total], sizeof named[total], "%s (%s)", item, reason);
        else
            std::snprintf(named[total], sizeof named[total], "%s", item);
    }
    ++total;
}

std::size_t UninstallReport::List::format(char* out, std::size_t size) const {
    std::size_t used = 0;
    for (int i = 0; i < total && i < kNamed; ++i)
        used = Append(out, size, used, "%s\n", named[i]);
    if (total > kNamed) used = Append(out, size, used, "and %d more\n", total - kNamed);
    return used;
}

void UninstallReport::notRemoved(const char* item, const char* reason) {
    notRemoved_.add(item, reason);
}

void UninstallReport::leftAlone(const char* path) {
    leftAlone_.add(path, nullptr);
}

int UninstallReport::exitCode() const {
    return notRemoved_.total == 0 && leftAlone_.total == 0 ? kUninstallDone : kUninstallIncomplete;
}

void UninstallReport::format(char* out, std::size_t size) const {
    if (size == 0) return;
    out[0] = '\0';
    std::size_t used = 0;
    if (notRemoved_.total == 0) {
        used = Append(out, size, used, "%s", "Velmora was removed from your computer.\n");
    } else {
        used = Append(out, size, used, "%s",
                      "Velmora was removed, except for the following items, which could not be "
                      "removed:\n\n");
        used += notRemoved_.format(out + used, size - used);
    }
    if (leftAlone_.total > 0) {
        used = Append(out, size, used, "%s",
                      "\nThe uninstall information also names the following items outside the "
                      "Velmora folder. They were left alone:\n\n");
        used += leftAlone_.format(out + used, size - used);
    }
    if (keptFolders_)
        used = Append(out, size, used, "%s", "\nFolders that still hold other files were kept.\n");
    // The last line break only separates the text from the buttons.
    if (used > 0 && out[used - 1] == '\n') out[used - 1] = '\0';
}

const char* RemovalFailureReason(std::uint32_t error) {
    switch (error) {
        case os::kErrorSharingViolation:
        case os::kErrorLockViolation:
            return "in use";
        case os::kErrorAccessDenied:
            return "access denied";
        default:
            return nullptr;
    }
}

}  // namespace vl
