#include "uninstall/uninstall_report.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "product/product.h"
#include "uninstall/uninstall_result.h"

namespace vl {
namespace {

// Appends formatted text at out + used, never beyond size; the new used length.
template <typename... Args>
std::size_t Append(char* out, std::size_t size, std::size_t used, const char* format,
                   Args... args) {
    // Keeps size - used from wrapping round, as both are unsigned.
    if (used >= size) return used;
    const int n = std::snprintf(out + used, size - used, format, args...);
    if (n < 0) return used;
    const std::size_t end = used + static_cast<std::size_t>(n);
    // snprintf returns the length the whole text needs, not what it wrote. With size 100, used 90
    // and a text of 20, end is 110 and the result is 99, the place of the terminator. A later call
    // then has one byte left and adds nothing, so callers need not check for a full buffer.
    return end < size ? end : size - 1;
}

// Looked up with the values of UninstallReport::Group: a group added or moved there needs the same
// change in kHeadings.
struct Heading {
    const char* message;  // before the group's items in the closing message
    const char* report;   // the group's title in the full report
};

// In the order of the groups.
constexpr Heading kHeadings[] = {
    {"These items could not be removed:", "Could not be removed"},
    {"These items are in use. They will be removed when Windows starts again:",
     "In use, removed at the next start of Windows"},
    {"These files and folders in the " VL_PRODUCT_NAME " folder are not part of " VL_PRODUCT_NAME
     ". They were kept, with the folders that hold them:",
     "Not part of " VL_PRODUCT_NAME ", kept in the " VL_PRODUCT_NAME " folder"},
    {"The uninstall information also names these items, which are not part of " VL_PRODUCT_NAME
     ". They were left alone:",
     "Not part of " VL_PRODUCT_NAME ", left alone"},
};

}  // namespace

void UninstallReport::List::add(const char* item, const char* reason) {
    const std::int32_t n = items.count;
    items.resize(n + 1);
    // A count that did not grow means there was no memory. The item's text is lost, but dropped
    // keeps it in total(), so the counts and the exit code still reflect it.
    if (items.count != n + 1) {
        ++dropped;
        return;
    }
    Item& slot = items.at(n);
    if (reason != nullptr)
        std::snprintf(slot.text, sizeof slot.text, "%s (%s)", item, reason);
    else
        std::snprintf(slot.text, sizeof slot.text, "%s", item);
}

void UninstallReport::notRemoved(const char* item, const char* reason) {
    groups_[kNotRemoved].add(item, reason);
}

void UninstallReport::leftAlone(const char* path) {
    groups_[kLeftAlone].add(path, nullptr);
}

// Even a link that was removed goes into the left-alone group, because its target stays; it
// therefore makes the exit code kUninstallIncomplete.
void UninstallReport::leftLink(const char* path, bool linkRemoved) {
    groups_[kLeftAlone].add(path, linkRemoved ? "a link: the link was removed" : "a link");
}

void UninstallReport::atNextStart(const char* path) {
    groups_[kAtNextStart].add(path, nullptr);
}

void UninstallReport::ownFile(const char* path) {
    groups_[kOwnFiles].add(path, nullptr);
}

int UninstallReport::exitCode() const {
    // What was left alone is not the installation's, no more than the user's own files are.
    return notRemovedCount() == 0 && !retry_ ? kUninstallDone : kUninstallIncomplete;
}

// Dropped items need their own test: three held and one dropped give a total of 4, within the
// limit of six, yet the fourth has no text to show.
bool UninstallReport::namesEverything() const {
    for (const List& g : groups_)
        if (g.total() > List::kNamed || g.dropped > 0) return false;
    return true;
}

// Text that does not fit in out is cut at the end, and the result is still terminated.
void UninstallReport::format(char* out, std::size_t size, const char* fullReport) const {
    if (size == 0) return;
    out[0] = '\0';
    bool anything = false;
    for (const List& g : groups_)
        anything = anything || g.total() > 0;
    std::size_t used = Append(out, size, 0, "%s",
                              anything ? VL_PRODUCT_NAME
                                  " was removed from your computer, except "
                                  "for what is named below.\n"
                                       : VL_PRODUCT_NAME " was removed from your computer.\n");
    for (int k = 0; k < kGroupCount; ++k) {
        const List& g = groups_[k];
        if (g.total() == 0) continue;
        used = Append(out, size, used, "\n%s\n", kHeadings[k].message);
        for (std::int32_t i = 0; i < g.items.count && i < List::kNamed; ++i)
            used = Append(out, size, used, "%s\n", g.items.at(i).text);
        // With eight items held, six are named and the line reads "and 2 more".
        if (g.total() > List::kNamed)
            used = Append(out, size, used, "and %d more\n", g.total() - List::kNamed);
    }
    if (retry_)
        used = Append(out, size, used, "%s",
                      "\nThe uninstall information was kept: run the uninstaller again to "
                      "remove what is left.\n");
    // The heading of the own-files group already says that the folders were kept, so this line
    // appears only when that group is empty.
    if (keptFolders_ && groups_[kOwnFiles].total() == 0)
        used = Append(out, size, used, "%s", "\nFolders that still hold other files were kept.\n");
    if (!namesEverything() && fullReport != nullptr)
        used = Append(out, size, used, "\nThe full list is in %s\n", fullReport);
    // The last line break only separates the text from the buttons.
    if (used > 0 && out[used - 1] == '\n') out[used - 1] = '\0';
}

int UninstallReport::writeFull(const char* path) const {
    // Binary mode, so the "\r\n" in the texts reaches the file unchanged.
    std::unique_ptr<os::FileStream> out = os::files().openStream(path, "wb");
    if (!out) return 0;
    bool written = true;
    auto put = [&](const char* text) {
        const std::size_t n = std::strlen(text);
        // After the first short write nothing more is written, and written stays false to the end.
        written = written && out->write(text, n) == n;
    };
    put(VL_PRODUCT_NAME ": what the uninstaller left\r\n");
    for (int k = 0; k < kGroupCount; ++k) {
        const List& g = groups_[k];
        if (g.total() == 0) continue;
        put("\r\n");
        put(kHeadings[k].report);
        put(":\r\n");
        for (std::int32_t i = 0; i < g.items.count; ++i) {
            put("    ");
            put(g.items.at(i).text);
            put("\r\n");
        }
        if (g.dropped > 0) {
            char line[64];
            std::snprintf(line, sizeof line, "    and %d more that memory could not hold\r\n",
                          g.dropped);
            put(line);
        }
    }
    // close() comes first so that it is called after a failed write as well; its own failure also
    // makes the result 0.
    return out->close() && written ? 1 : 0;
}

// The result is a string literal or null, so callers need not free it; for null, List::add leaves
// out the brackets after the item.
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
