#include "ui/wizard.h"

#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "system/preinstall_checks.h"
#include "ui/about_to_install_page.h"
#include "ui/customize_page.h"
#include "ui/directory_page.h"
#include "ui/installing_dialog.h"
#include "ui/license_page.h"
#include "ui/page_templates.h"

namespace vl {
namespace {

enum class Step {
    Processor,
    Welcome,
    Checks,
    License,
    Customize,
    Directory,
    AboutToInstall,
    Installing,
    Completed,
    Corrupt,
    Abandoned,
};

// A page that could not be shown has had no answer from the user: that ends the wizard as
// leaving does, rather than passing the page (and the licence with it) unseen.
bool Leaves(int code) {
    return code == kPageLeave || code == kPageNotShown;
}

// A page's end code as a move: 2 leaves the wizard, 1000 goes one step back, anything else on.
Step After(int code, Step back, Step next) {
    if (Leaves(code)) return Step::Abandoned;
    if (code == kPageBack) return back;
    return next;
}

}  // namespace

// The wizard is a loop over one step at a time:
//
//   Processor       the processor check, once, before anything is shown; a refusal ends it.
//   Welcome         leave ends; any other code goes to the checks (Welcome has no Back).
//   Checks          the system-drive space, then the rights (only when the space passed). Each
//                   tests on its first call only, so coming back through Welcome repeats no
//                   message; a refusal ends the wizard.
//   License ... AboutToInstall
//                   leave ends, Back goes one page back (License back to Welcome, and from
//                   there through the checks again), anything else one page on.
//   Installing      completed ends; a corrupt setup file ends, as such; a cancelled or failed
//                   run ends when a restart is already pending (a driver was replaced or
//                   registered), and otherwise returns to AboutToInstall with every choice kept.
int RunWizard() {
    Step step = Step::Processor;
    for (;;) {
        switch (step) {
            case Step::Processor:
                step = CheckProcessor() ? Step::Welcome : Step::Abandoned;
                break;
            case Step::Welcome:
                step = Leaves(ShowPage(kWelcomeTemplate, CommonPageProc)) ? Step::Abandoned
                                                                          : Step::Checks;
                break;
            case Step::Checks:
                step =
                    CheckSystemDriveSpace() && CheckAdminRights() ? Step::License : Step::Abandoned;
                break;
            case Step::License:
                step = After(ShowPage(kLicenseTemplate, LicensePageProc), Step::Welcome,
                             Step::Customize);
                break;
            case Step::Customize:
                step = After(ShowPage(kCustomizeTemplate, CustomizePageProc), Step::License,
                             Step::Directory);
                break;
            case Step::Directory:
                step = After(ShowPage(kDirectoryTemplate, DirectoryPageProc), Step::Customize,
                             Step::AboutToInstall);
                break;
            case Step::AboutToInstall:
                step = After(ShowPage(kAboutToInstallTemplate, AboutToInstallPageProc),
                             Step::Directory, Step::Installing);
                break;
            case Step::Installing:
                switch (RunInstallingPhase()) {
                    case kPhaseCompleted:
                        step = Step::Completed;
                        break;
                    case kPhaseCorrupt:
                        step = Step::Corrupt;
                        break;
                    default:  // cancelled or failed
                        step = State().rebootNeeded ? Step::Abandoned : Step::AboutToInstall;
                        break;
                }
                break;
            case Step::Completed:
                return kWizardCompleted;
            case Step::Corrupt:
                return kWizardCorrupt;
            case Step::Abandoned:
                return kWizardLeft;
        }
    }
}

}  // namespace vl
