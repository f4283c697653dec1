#include "ui/setup_sequence.h"

#include <cstdio>
#include <cstring>

#include "catalogue/component_catalogue.h"
#include "platform/platform.h"
#include "runtime/internal_error.h"
#include "runtime/paths.h"
#include "runtime/setup_state.h"
#include "runtime/windows_version.h"
#include "system/registry_keys.h"
#include "system/restart.h"
#include "ui/common_dialog.h"
#include "ui/page_templates.h"
#include "ui/wizard.h"

namespace vl {
namespace {

constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 21;

constexpr char kInstallDirValue[] = "InstallDir";

// The closing messages tell how the setup ended; none may be lost with its owner.
void Tell(os::WindowHandle owner, const char* text) {
    ShowMessage(owner, text, os::kMbOk);
}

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
    os::Registry& registry = os::registry();
    os::RegKey key = 0;
    if (registry.openKey(os::kHkeyCurrentUser, kProductKey, os::kKeyAllAccess, key) !=
        os::kErrorSuccess)
        return;
    char stored[kPathBufferSize];
    std::uint32_t type = 0;
    std::uint32_t size = sizeof stored;
    if (registry.queryValue(key, kInstallDirValue, type, stored, size) == os::kErrorSuccess &&
        type == os::kRegSz) {
        // A stored string need not carry its terminator.
        stored[kPathBufferSize - 1] = '\0';
        CopyPath(State().targetFolder, stored);
    }
    registry.closeKey(key);
}

void ShowClosingMessages(int completed) {
    SetupState& state = State();
    Tell(state.backgroundWindow, completed ? "Don't forget to visit Velmora home page\n"
                                             "for lots of patches and additional info."
                                           : "Installation was not complete");
    if (state.rebootNeeded) {
        // Declined, the restart is not made at the end either.
        if (OfferRestart() == 0) state.rebootNeeded = 0;
    } else if (completed) {
        Tell(state.backgroundWindow, "Installation successfully complete");
    }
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

void RunSetup() {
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

    // Before the verification, so that the NT family's driver package is the one measured.
    if (IsWindowsNT()) UseNtPipePackage();
    if (!VerifyAllPackages()) {
        // The splash stays until its owner, the background window, goes at the very end.
        Tell(splash, "The setup file is corrupt");
        return;
    }
    for (int k = 0; k < kComponentCount; ++k)
        SelectedFlag(k) = 1;
    TakeWindowsDrive();
    TakeStoredFolder();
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

    ShowClosingMessages(RunWizard());
}

void RecordProgramFacts(os::ModuleHandle instance) {
    SetupState& state = State();
    state.uiThreadId = os::programs().currentThreadId();
    state.instance = instance;
    std::snprintf(state.versionText, sizeof state.versionText, "%d.%02d", kVersionMajor,
                  kVersionMinor);
    std::snprintf(state.caption, sizeof state.caption, "Velmora %s Install", state.versionText);
}

void RunSetupUnderCom() {
    os::windows().initCommonControls();
    os::Shell& shell = os::shell();
    // The shortcuts of the installation run need COM; without it nothing is attempted.
    if (shell.comInitialize() < 0) {
        Tell(State().backgroundWindow, "Failed to initialize COM library");
        return;
    }
    RunSetup();
    shell.comUninitialize();
}

void RestartWhenPending() {
    if (State().rebootNeeded) RestartSystem();
}

}  // namespace vl
