// The start of either program as its entry makes it, on one fake machine that holds an earlier
// installation: what is refused before anything is changed (a /LOG= that would destroy a file,
// a second program of the product) and what goes on to the run.
#pragma once

#include <string>

#include "dialogs/common_dialog.h"
#include "dialogs/run_lock.h"
#include "ui/setup_command_line.h"
#include "ui/setup_exit_codes.h"
#include "ui/unattended_setup.h"
#include "ui_setup_test_support.h"
#include "uninstall/uninstall_result.h"
#include "uninstall_support.h"

namespace vl::testing {

// What the wizard's start answers here: the wizard itself is the pages' tests' concern.
constexpr int kWizardWouldRun = -100;

enum class Program { kSetup, kUninstaller };

inline const char* ProgramName(Program program) {
    return program == Program::kSetup ? "setup" : "uninstaller";
}

class ProgramStartTest : public UninstallTest {
  protected:
    ProgramStartTest() {
        fake.process.setNtFamily();
        PrepareSetupRun(fake);  // its registry probes belong to the machine before either start
        install();
    }

    // The setup's entry (win_main.cpp) up to the wizard.
    int startSetup(const std::string& switches) {
        PrepareSetupRun(fake);
        fake.process.startedWith = "setup.exe " + switches;
        SetupArguments arguments;
        const int refused = TakeCommandLine(arguments);
        if (refused != kRunTheSetup) return refused;
        if (!TakeTheRunLock(arguments)) return arguments.any ? kExitAnotherRun : 0;
        return arguments.unattended ? RunUnattendedSetup(arguments) : kWizardWouldRun;
    }
    // The uninstaller's entry (vlunins_main.cpp); without /S it asks, and is answered Yes.
    int startUninstaller(const std::string& switches) {
        State() = SetupState{};
        PrepareUninstallerState();
        fake.windows.endCodes = {1, 2};
        fake.process.started.clear();
        SetupArguments arguments;
        ParseSetupArguments(switches.c_str(), arguments);
        const int refused = AdmitTheRun(arguments, kUninstallBadCommandLine);
        return refused != kRunAdmitted ? refused : UninstallerMain(switches.c_str());
    }
    int start(Program program, const std::string& switches) {
        return program == Program::kSetup ? startSetup(switches) : startUninstaller(switches);
    }
    const char* caption(Program program) const {
        return program == Program::kSetup ? "Velmora 2.21 Install" : "Velmora 2.21 Uninstall";
    }
};

}  // namespace vl::testing
