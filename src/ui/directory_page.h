// The Directory page: the target folder typed or browsed for, the free space on its drive and
// the space the selection needs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/windows.h"
#include "resources/dialog_controls.h"

namespace vl {

// Free space is never held above this (0x70000000), so that it stays a positive 32-bit count.
constexpr int kFreeBytesCap = 1879048192;

// What the page keeps for the whole run of the setup.
struct DirectoryPageValues {
    int targetFreeBytes = 0;  // free bytes on the target drive, as last measured (capped)
    int shownDrive = -2;      // 0 to 25 for A to Z; -1 no drive path; -2 measure next time
    // The drive (0 to 25) whose last measurement said that it is missing or not ready, -1 for
    // none. Such a drive shows "0 K" like any other failed measurement, but Next does not offer
    // to go on there.
    int unavailableDrive = -1;
};
DirectoryPageValues& DirectoryPage();

// The most characters the target folder may have: every packaged file name still fits under
// it within the 259 characters of a path. 258 - longestName, at least 3 (a drive root).
int TargetFolderLimit();

// What Next says of a folder that is not on a drive letter, or names a folder the system would
// spell otherwise.
extern const char kInvalidFolderText[];
// Says over the owner that the target folder's drive is missing or not ready.
void TellUnavailableDrive(os::WindowHandle owner);
// The first line of what is said of a target drive with too little room for the selection.
extern const char kTargetDriveFullText[];

// The selection's clusters fit into the free bytes, as Next asks of the target drive.
bool SelectionFits(int freeBytes);

// The target folder names a folder on a drive letter, in one spelling only: what Next asks of
// it before anything else.
bool IsTargetFolderAcceptable();

// The free bytes on the drive of the root ("C:\"); false when the drive is missing or not
// ready (bytes is then 0). A drive that refuses its figures is there, with 0 bytes free.
bool MeasureDrive(const char* root, double& bytes);
// The same for the drive of the target folder, which must be a drive path.
bool MeasureTargetDrive(double& bytes);

// The free-space text for a number of bytes: "%d G" above 1000 G, "%d M" above 10 G, else
// "%d K", the number truncated; into a buffer of at least 16 bytes.
void FormatFreeSpace(double bytes, char* out, std::size_t size);
// The bytes as kept in targetFreeBytes: truncated and capped.
int CappedFreeBytes(double bytes);

std::intptr_t DirectoryPageProc(os::WindowHandle window, std::uint32_t message,
                                std::uintptr_t wParam, std::intptr_t lParam);

// Shows the free space of the target folder's drive, measured again only when the drive is
// not the one on display.
void RefreshFreeSpace(os::WindowHandle page);

// The shell's folder browser; the choice goes into targetFolder, with the product's folder
// name appended unless the chosen folder already is one. 1 when a file-system path was chosen.
int BrowseForTargetFolder(os::WindowHandle page);

}  // namespace vl
