// The wizard: Welcome, License, Customize, Directory and AboutToInstall, then the Installing
// phase, with the pre-install checks at their fixed points.
#pragma once

namespace vl {

// How the wizard ended.
constexpr int kWizardLeft = 0;       // every way of leaving it but the two below
constexpr int kWizardCompleted = 1;  // an installation completed
constexpr int kWizardCorrupt = 2;    // a package proved corrupt during the installation

int RunWizard();

}  // namespace vl
