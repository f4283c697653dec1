// The process-wide state of the setup, one record on the single thread.
#pragma once

#include <cstdint>

#include "catalogue/components.h"
#include "platform/types.h"
#include "product/product.h"
#include "runtime/drain_pacer.h"
#include "runtime/paths.h"

namespace vl {

// The byte counts from to to (exclusive) that InstallProgress found at one percentage of total.
struct PercentRange {
    int total = 0;
    int percent = 0;
    int from = 1;
    int to = 0;
};

struct SetupState {
    SetupState() { CopyPath(targetFolder, product::kDefaultTargetFolder); }

    std::uint32_t uiThreadId = 0;                 // thread that entered the program
    os::ModuleHandle instance = nullptr;          // source of templates, icon and window class
    char versionText[16] = "";                    // "2.21"
    char caption[260] = "";                       // "Velmora 2.21 Install": title of every dialog
    os::WindowHandle backgroundWindow = nullptr;  // owner of every page, dialog and message box
    os::WindowHandle progressDialog = nullptr;    // the Installing dialog while it exists
    std::int32_t selected[kComponentCount] = {};  // components chosen, catalogue order
    PathBuffer targetFolder = {};  // the installation folder; the product's default at first
    int pipeAllowed = 1;           // the pipe driver may be chosen
    int rebootNeeded = 0;          // a restart is pending
    int cancelRequested = 0;       // the user confirmed Cancel in the current Installing phase
    int writeFailed = 0;           // a target file could not be written
    int progressBytes = 0;         // bytes written in the current run
    int lastPercent = 0;           // percentage last sent to the progress bar
    int selectedContentBytes = 0;  // content bytes of the selection: the 100 % mark
    int selectedDiskBytes = 0;     // cluster-rounded bytes of the selection: the space required
    int longestName = 0;           // greatest file-name length over all packages
    int logExtractedFiles = 1;     // completed files of the current package are logged
    int driverCountedBefore = 0;   // the earlier log of the target folder lists the driver
    DrainPacer progressDrain;      // when InstallProgress drains the queue next
    PercentRange percentRange;     // the bytes that share InstallProgress's last percentage
};

// The one record. Host tests start each case from a fresh one (State() = SetupState{}). Inline,
// because the decoder's progress function reaches it for half of all symbols.
inline SetupState& State() {
    static SetupState state;
    return state;
}

// IsDrivePath applied to the setup's target folder.
bool IsTargetFolderDrivePath();

}  // namespace vl
