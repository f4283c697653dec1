// The wizard: Welcome, License, Customize, Directory and AboutToInstall, then the Installing
// phase, with the pre-install checks at their fixed points.
#pragma once

namespace vl {

// 1 when an installation completed; 0 for every other way of leaving the wizard.
int RunWizard();

}  // namespace vl
