#include "system/preinstall_checks.h"

#include <cstdint>
#include <cstdio>

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "dialogs/reporter.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/paths.h"
#include "runtime/windows_version.h"
#include "system/registry_key.h"
#include "system/registry_keys.h"

namespace vl {
namespace {

constexpr std::uint32_t kFeatureFpu = 1u << 0;
constexpr std::uint32_t kFeatureCmov = 1u << 15;

// Room for the pipe driver's copy beyond its own clusters.
constexpr std::int32_t kSpaceMargin = 51200;

// A user who comes back to the Welcome page and proceeds again is not asked twice.
int spaceChecked = 0;
int rightsProbed = 0;

// Opening with full access and closing at once is the least intrusive way to learn whether
// the user could write there.
bool FullAccessAllowed(const char* path) {
    OwnedKey key;
    return key.openFullAccess(os::kHkeyLocalMachine, path);
}

}  // namespace

int CheckProcessor() {
    const std::uint32_t features = os::machine().processorFeatures();
    // Unattended, the installation goes on all the same: the one who deploys it decides.
    if ((features & kFeatureFpu) == 0 &&
        TheReporter().ask({"NoFPU", ConfirmFreePageProc,
                           "The " VL_PRODUCT_NAME
                           " requires the math coprocessor to run. The Setup will "
                           "terminate.",
                           kPageNext, "go on without the math coprocessor"}) != kPageNext)
        return 0;
    if ((features & kFeatureCmov) == 0)
        Tell(State().backgroundWindow,
             "The " VL_PRODUCT_NAME
             " is optimized to run on Pentium II, Celeron\n"
             "or compatible. The program's performance will be degraded.");
    return 1;
}

int CheckSystemDriveSpace() {
    if (spaceChecked) return 1;
    spaceChecked = 1;

    os::Files& files = os::files();
    PathBuffer root;
    const std::uint32_t n = files.systemDirectory(root, kPathBufferSize);
    if (n == 0 || n > kPathBufferSize - 1) return 1;
    if (!IsDrivePath(root)) return 1;
    root[3] = '\0';

    os::DiskFreeSpace space;
    if (!files.diskFreeSpace(root, space)) space.freeClusters = 0;
    // Three 32-bit figures whose product passes 4 GB on any large drive.
    const double freeBytes = static_cast<double>(space.sectorsPerCluster) *
                             static_cast<double>(space.bytesPerSector) *
                             static_cast<double>(space.freeClusters);

    // The component's figure counts even when the user has deselected it since.
    const std::int32_t required = SizesOf(kPipeDriverComponent).clusterBytes + kSpaceMargin;
    if (freeBytes < static_cast<double>(required)) {
        char text[400];
        std::snprintf(text, sizeof text,
                      "You don't have enough free space on your Windows (%s) drive.\n"
                      "At least %d K is required.",
                      root, (required + 1023) / 1024);
        Tell(State().backgroundWindow, text);
        return 0;
    }
    return 1;
}

int CheckAdminRights() {
    if (rightsProbed) return 1;
    rightsProbed = 1;
    if (!IsWindowsNT()) return 1;
    if (FullAccessAllowed(kSessionManagerKey) && FullAccessAllowed(kDrivers32Key)) return 1;

    // Taken out before the dialog, so that even a user who continues cannot choose it again.
    State().pipeAllowed = 0;
    SelectedFlag(kPipeDriverComponent) = 0;
    // Only the user's "&Continue" goes on: a dialog that cannot be shown ends the setup as the
    // wizard's pages do.
    const PageQuestion question = {"NeedAdmin", CommonPageProc,
                                   "Warning! The " VL_PRODUCT_NAME
                                   " contains a MIDI pipe (loopback) driver which requires "
                                   "Administrator privileges to be installed.",
                                   kPageNext, "Continue, without the MIDI pipe driver"};
    return TheReporter().ask(question) == kPageNext ? 1 : 0;
}

void ResetPreInstallChecksForTesting() {
    spaceChecked = 0;
    rightsProbed = 0;
}

}  // namespace vl
