// One run of the setup from the splash to the closing messages, and the steps of the program's
// entry around it.
#pragma once

#include <cstdint>

#include "platform/windows.h"
#include "ui/setup_arguments.h"

namespace vl {

// The splash stays up at least this long, from just after it is first shown.
constexpr std::uint32_t kMinimumSplashMs = 2000;

// The splash ("Setup is initializing...") while it exists, else null.
os::WindowHandle& SplashWindow();

// The splash, the packages verified, the default selection and folder (then the choices the
// arguments name), the wizard and the closing messages (with the restart offer when a restart
// is pending, unless /NORESTART). The exit code for a start with arguments (setup_exit_codes.h).
int RunSetup(const SetupArguments& arguments = SetupArguments{});

// Every component chosen, and the default folder: the Windows drive's, or an earlier
// installation's.
void ChooseDefaults();

// The start-up of every run of the setup, the wizard's and the unattended one: on the NT family
// the driver's package for it, every package verified, then the defaults with the choices the
// arguments name over them. False, the choices not made, when the setup file is corrupt.
bool VerifyAndChoose(const SetupArguments& arguments);

// COM, which the installation run's shortcuts need; false when the system refuses it, after
// the reporter in use has said so (a message never lost with the background window).
bool InitializeCom();

// Drains the thread's queue, offering each message to the splash first.
void PumpSplashMessages();

std::intptr_t SplashProc(os::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam);

// The entry's steps, in the order the entry takes them around the background window (which
// only the Win32 entry can make):
// the thread, the instance, the version text and the caption;
void RecordProgramFacts(os::ModuleHandle instance);
// the common controls, COM (a failure is told and skips the setup), RunSetup, and COM stopped
// again when it was started; RunSetup's exit code;
int RunSetupUnderCom(const SetupArguments& arguments = SetupArguments{});
// and, after the background window is gone, the restart when one is still pending. The exit
// code as it stands then: a restart the system refused is one still needed.
int RestartWhenPending(int code);

}  // namespace vl
