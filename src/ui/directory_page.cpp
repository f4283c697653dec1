#include "ui/directory_page.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/ascii_case.h"
#include "runtime/internal_error.h"
#include "runtime/path_characters.h"
#include "runtime/paths.h"

namespace vl {
namespace {

// A browsed folder gets a folder of the product's name.
constexpr auto& kProductFolder = product::kName;

// The number for a "%d" text. No drive comes near the limits; they only keep the conversion
// defined for whatever figures the system reports.
int TruncateToInt(double v) {
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

// Copies the edit control into targetFolder, never more than the folder limit. The edit counts
// characters where the limit counts bytes, so a double-byte folder can be longer; it is cut
// after its last whole character.
void ReadFolderEdit(os::WindowHandle page) {
    PathBuffer& folder = State().targetFolder;
    os::windows().itemText(page, kFolderEdit, folder, kPathBufferSize - 1);
    folder[kPathBufferSize - 1] = '\0';
    CutToLength(folder, static_cast<std::size_t>(TargetFolderLimit()));
}

// True when the folder already ends in a separator and the product's folder name, in any case.
// The separator is the last one of the folder: the second byte of a character before the name
// is not one.
bool EndsWithProductFolder(const char* folder) {
    const std::size_t n = std::strlen(folder);
    const std::size_t m = sizeof kProductFolder - 1;
    if (n < m + 1 || LastSeparator(folder, n) != n - m - 1) return false;
    return EqualIgnoringAsciiCase(folder + n - m, kProductFolder, m);
}

// The system drops dots and spaces at the end of a folder's name: "C:\Apps\Velmora." is
// C:\Apps\Velmora to it, while the uninstall log and the registry keep the typed text, which then
// names the folder in two spellings.
bool HasComponentEndingInDotOrSpace(const char* folder) {
    for (std::size_t i = 0; folder[i] != '\0';) {
        const std::size_t next = NextCharacter(folder, i);
        const bool dotOrSpace = folder[i] == '.' || folder[i] == ' ';
        if (dotOrSpace && (folder[next] == '\0' || IsSeparatorAt(folder, next))) return true;
        i = next;
    }
    return false;
}

// True when the target folder's drive is missing or not ready. The drive's first measurement
// may be old (a disc inserted, a network drive connected since), so such a drive is measured
// once more, which also brings its labels up to date.
bool TargetDriveUnavailable(os::WindowHandle page) {
    DirectoryPageValues& values = DirectoryPage();
    const int drive = UpperAscii(State().targetFolder[0]) - 'A';
    if (values.unavailableDrive != drive) return false;
    values.shownDrive = -2;
    RefreshFreeSpace(page);
    return values.unavailableDrive == drive;
}

// The user may go on to a drive with too little room; Yes is their say.
bool ConfirmTooLittleRoom(os::WindowHandle page) {
    char text[96];
    std::snprintf(text, sizeof text, "%s\nProceed anyway?", kTargetDriveFullText);
    return Confirm(page, text);
}

}  // namespace

const char kInvalidFolderText[] =
    "The specified path is invalid.\n"
    "Please specify the path to the folder on one\n"
    "of the disk drives such as C:, D:, etc.";
const char kTargetDriveFullText[] = "The target drive does not have enough free space.";

void TellUnavailableDrive(os::WindowHandle owner) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "The drive %c: is not available.\n"
                  "Please choose another folder.",
                  UpperAscii(State().targetFolder[0]));
    Tell(owner, text);
}

bool SelectionFits(int freeBytes) {
    return freeBytes >= State().selectedDiskBytes;
}

bool IsTargetFolderAcceptable() {
    return IsTargetFolderDrivePath() && !HasComponentEndingInDotOrSpace(State().targetFolder);
}

bool MeasureDrive(const char* root, double& bytes) {
    os::DiskFreeSpace space;
    os::Files& files = os::files();
    bool available = true;
    if (!files.diskFreeSpace(root, space)) {
        space.freeClusters = 0;
        // A drive that refuses us its figures is there; any other failure (no such drive, no
        // disc, a network drive that is not connected) leaves nothing to install to.
        available = files.lastError() == os::kErrorAccessDenied;
    }
    // In double precision: the product of the three 32-bit figures overflows any of them.
    bytes = static_cast<double>(space.sectorsPerCluster) *
            static_cast<double>(space.bytesPerSector) * static_cast<double>(space.freeClusters);
    return available;
}

bool MeasureTargetDrive(double& bytes) {
    const char* folder = State().targetFolder;
    const char root[4] = {folder[0], folder[1], folder[2], '\0'};
    return MeasureDrive(root, bytes);
}

DirectoryPageValues& DirectoryPage() {
    static DirectoryPageValues values;
    return values;
}

int TargetFolderLimit() {
    const int limit = kPathBufferSize - 2 - State().longestName;
    return limit < 3 ? 3 : limit;
}

void FormatFreeSpace(double bytes, char* out, std::size_t size) {
    if (bytes > 1073741824000.0)
        std::snprintf(out, size, "%d G", TruncateToInt(bytes * 0x1p-30));
    else if (bytes > 10737418240.0)
        std::snprintf(out, size, "%d M", TruncateToInt(bytes * 0x1p-20));
    else
        std::snprintf(out, size, "%d K", TruncateToInt(bytes * 0x1p-10));
}

int CappedFreeBytes(double bytes) {
    return bytes > kFreeBytesCap ? kFreeBytesCap : static_cast<int>(bytes);
}

void RefreshFreeSpace(os::WindowHandle page) {
    const char* folder = State().targetFolder;
    DirectoryPageValues& values = DirectoryPage();
    const int drive = IsTargetFolderDrivePath() ? UpperAscii(folder[0]) - 'A' : -1;
    if (drive == values.shownDrive) return;

    os::Windows& windows = os::windows();
    if (drive == -1) {
        // targetFreeBytes keeps the last drive's figure; Next rejects the folder anyway.
        windows.setItemText(page, kAvailableLabel, "");
        windows.setItemText(page, kAvailableText, "");
    } else {
        double bytes = 0;
        values.unavailableDrive = MeasureTargetDrive(bytes) ? -1 : drive;
        char text[32];
        std::snprintf(text, sizeof text, "Available on %c:", 'A' + drive);
        windows.setItemText(page, kAvailableLabel, text);
        FormatFreeSpace(bytes, text, sizeof text);
        windows.setItemText(page, kAvailableText, text);
        values.targetFreeBytes = CappedFreeBytes(bytes);
    }
    values.shownDrive = drive;
}

int BrowseForTargetFolder(os::WindowHandle page) {
    PathBuffer& folder = State().targetFolder;
    PathBuffer displayName;
    PathBuffer path = "";
    CopyPath(displayName, folder);
    const os::BrowseOutcome outcome =
        os::shell().browseForFolder(page, "Select a folder to install to:", displayName, path);
    if (outcome == os::BrowseOutcome::NoAllocator) InternalError(kSourceFile, 248);
    if (outcome == os::BrowseOutcome::Cancelled) return 0;

    // A virtual folder has a display name but no path; Next then rejects the name.
    CopyPath(folder, displayName);
    if (outcome != os::BrowseOutcome::Path) return 0;
    CopyPath(folder, path);
    if (!EndsWithProductFolder(folder)) AppendPathComponent(folder, kProductFolder);
    return 1;
}

std::intptr_t DirectoryPageProc(os::WindowHandle page, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
    SetupState& state = State();
    os::Windows& windows = os::windows();
    const int limit = TargetFolderLimit();

    if (message == os::kWmInitDialog) {
        // A folder restored from an earlier installation may be longer; it is cut silently,
        // after its last whole character.
        CutToLength(state.targetFolder, static_cast<std::size_t>(limit));
        windows.limitItemText(page, kFolderEdit, limit);
        windows.setItemText(page, kFolderEdit, state.targetFolder);
        UpdateSelectionTotals(page, kRequiredText, "%d K");
        DirectoryPage().shownDrive = -2;
        RefreshFreeSpace(page);
        return CommonPageProc(page, message, wParam, lParam);
    }
    if (message != os::kWmCommand) return CommonPageProc(page, message, wParam, lParam);

    switch (CommandId(wParam)) {
        case kFolderEdit:
            // Every change is stored at once, so Back needs no reading of its own.
            if (CommandNotification(wParam) == os::kEnChange) {
                ReadFolderEdit(page);
                RefreshFreeSpace(page);
            }
            break;
        case kBrowseButton: {
            PathBuffer typed;
            CopyPath(typed, state.targetFolder);
            BrowseForTargetFolder(page);
            if (std::strlen(state.targetFolder) > static_cast<std::size_t>(limit)) {
                // Cut to the limit, the choice would name another folder, one that ends inside
                // a word ("...\V"): it is refused, and the folder stays as it was.
                CopyPath(state.targetFolder, typed);
                Tell(page, "The selected path is too long and has been truncated");
                return 1;
            }
            windows.setItemText(page, kFolderEdit, state.targetFolder);
            RefreshFreeSpace(page);
            return 1;
        }
        case kPageNext:
            ReadFolderEdit(page);
            if (!IsTargetFolderAcceptable()) {
                Tell(page, kInvalidFolderText);
                return 1;
            }
            if (TargetDriveUnavailable(page)) {
                TellUnavailableDrive(page);
                return 1;
            }
            if (SelectionFits(DirectoryPage().targetFreeBytes) || ConfirmTooLittleRoom(page))
                EndPage(page, kPageNext);
            return 1;
        default:
            break;
    }
    return CommonPageProc(page, message, wParam, lParam);
}

}  // namespace vl
