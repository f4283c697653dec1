// The names under which the dialog templates are requested. The resources store them in
// capitals; the lookup ignores case.
#pragma once

namespace vl {

constexpr char kWelcomeTemplate[] = "Welcome";
constexpr char kLicenseTemplate[] = "License";
constexpr char kCustomizeTemplate[] = "Customize";
constexpr char kDirectoryTemplate[] = "Directory";
constexpr char kAboutToInstallTemplate[] = "AboutToInstall";
constexpr char kInstallingTemplate[] = "Installing";
constexpr char kInitSetupTemplate[] = "InitSetup";
constexpr char kNoFpuTemplate[] = "NoFPU";
constexpr char kNeedAdminTemplate[] = "NeedAdmin";
constexpr char kAskRestartTemplate[] = "AskRestart";

}  // namespace vl
