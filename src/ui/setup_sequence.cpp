#include "ui/setup_sequence.h"

#include <cstdio>
#include <cstring>

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "platform/platform.h"
#include "product/product.h"
#include "runtime/internal_error.h"
#include "runtime/paths.h"
#include "runtime/windows_version.h"
#include "system/registry_key.h"
#include "system/registry_keys.h"
#include "system/restart.h"
#include "ui/page_templates.h"
#include "ui/setup_command_line.h"
#include "ui/setup_exit_codes.h"
#include "ui/wizard.h"

namespace vl {
namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The default folder goes to the drive that holds Windows, with the letter as the system spells
// it; anything but a plain drive path (a network path, say) leaves drive C.
void TakeWindowsDrive() {
    PathBuffer windowsFolder = "";
    if (os::files().windowsDirectory(windowsFolder, kPathBufferSize) == 0) return;
    if (!IsAsciiLetter(windowsFolder[0]) || windowsFolder[1] != ':' ||
        !IsPathSeparator(windowsFolder[2]))
        return;
    State().targetFolder[0] = windowsFolder[0];
}

// An earlier installation's folder, as its registration stored it, replaces the default whole.
// Nothing else than a plain string that fits is taken, and nothing is said when there is none.
void TakeStoredFolder() {
    OwnedKey key;
    if (!key.openFullAccess(os::kHkeyCurrentUser, kProductKey)) return;
    char stored[kPathBufferSize];
    std::uint32_t type = 0;
    std::uint32_t size = sizeof stored;
    if (key.query(product::kInstallDirValue, type, stored, size) == os::kErrorSuccess &&
        type == os::kRegSz) {
        // A stored string need not carry its terminator.
        stored[kPathBufferSize - 1] = '\0';
        CopyPath(State().targetFolder, stored);
    }
}

// The exit code of the wizard's end, before the restart offer is answered.
int ExitCodeOf(int outcome) {
    if (outcome == kWizardCorrupt) return kExitCorruptSetup;
    if (outcome != kWizardCompleted) return kExitUserLeft;
    return State().rebootNeeded ? kExitRestartNeeded : kExitInstalled;
}

// The closing messages tell how the setup ended; none may be lost with its owner. The exit
// code tells a completed installation's restart apart: needed and not made, or accepted and
// asked of the system at the very end.
int ShowClosingMessages(int outcome, bool offerRestart) {
    SetupState& state = State();
    const bool completed = outcome == kWizardCompleted;
    TellEvenWithoutOwner(state.backgroundWindow, completed
                                                     ? "Don't forget to visit " VL_PRODUCT_NAME
                                                       " home page\n"
                                                       "for lots of patches and additional info."
                                                     : "Installation was not complete");
    int code = ExitCodeOf(outcome);
    if (state.rebootNeeded) {
        // Declined, the restart is not made at the end either.
        if (!offerRestart || OfferRestart() == 0)
            state.rebootNeeded = 0;
        else if (code == kExitRestartNeeded)
            code = kExitRestartInitiated;
    } else if (completed) {
        TellEvenWithoutOwner(state.backgroundWindow, "Installation successfully complete");
    }
    return code;
}

}  // namespace

os::WindowHandle& SplashWindow() {
    static os::WindowHandle splash = nullptr;
    return splash;
}

void PumpSplashMessages() {
    while (os::windows().pumpOneMessage(SplashWindow())) {
    }
}

std::intptr_t SplashProc(os::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t /*lParam*/) {
    if (message == os::kWmInitDialog) {
        CentreOnScreen(window);
        return 1;
    }
    std::intptr_t brush = 0;
    return HandleButtonFaceColour(message, wParam, brush) ? brush : 0;
}

void ChooseDefaults() {
    for (int k = 0; k < kComponentCount; ++k)
        SelectedFlag(k) = 1;
    TakeWindowsDrive();
    TakeStoredFolder();
}

bool VerifyAndChoose(const SetupArguments& arguments) {
    // Before the verification, so that the NT family's driver package is the one measured.
    if (IsWindowsNT()) UseNtPipePackage();
    if (!VerifyAllPackages()) return false;
    ChooseDefaults();
    PresetChoices(arguments);
    return true;
}

bool InitializeCom() {
    if (os::shell().comInitialize() >= 0) return true;
    TellEvenWithoutOwner(State().backgroundWindow, "Failed to initialize COM library");
    return false;
}

int RunSetup(const SetupArguments& arguments) {
    SetupState& state = State();
    os::Windows& windows = os::windows();
    os::Clock& clock = os::clock();
    os::WindowHandle& splash = SplashWindow();

    splash = windows.createDialog(state.instance, kInitSetupTemplate, state.backgroundWindow,
                                  SplashProc);
    if (splash == nullptr) InternalError(kSourceFile, 135);
    windows.showWindow(splash, os::kSwShow);
    PumpSplashMessages();
    const std::uint32_t start = clock.tickCount();

    if (!VerifyAndChoose(arguments)) {
        // The splash stays until its owner, the background window, goes at the very end.
        TellEvenWithoutOwner(splash, kCorruptSetupText);
        return kExitCorruptSetup;
    }
    PumpSplashMessages();

    // Unsigned arithmetic: a wrap of the tick counter in between does no harm.
    const std::uint32_t elapsed = clock.tickCount() - start;
    if (elapsed < kMinimumSplashMs) {
        clock.sleep(kMinimumSplashMs - elapsed);
        PumpSplashMessages();
    }
    windows.showWindow(splash, os::kSwHide);
    windows.destroyWindow(splash);
    splash = nullptr;

    return ShowClosingMessages(RunWizard(), !arguments.noRestart);
}

void RecordProgramFacts(os::ModuleHandle instance) {
    SetupState& state = State();
    state.uiThreadId = os::programs().currentThreadId();
    state.instance = instance;
    std::snprintf(state.versionText, sizeof state.versionText, "%s", product::kVersionText);
    std::snprintf(state.caption, sizeof state.caption, "%s %s Install", product::kName,
                  state.versionText);
}

int RunSetupUnderCom(const SetupArguments& arguments) {
    os::windows().initCommonControls();
    // Without COM nothing is attempted.
    if (!InitializeCom()) return kExitFailed;
    const int code = RunSetup(arguments);
    os::shell().comUninitialize();
    return code;
}

int RestartWhenPending(int code) {
    if (!State().rebootNeeded || RestartSystem()) return code;
    return code == kExitRestartInitiated ? kExitRestartNeeded : code;
}

}  // namespace vl
