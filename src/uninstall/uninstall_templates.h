// The uninstaller's dialog templates (its own resources, in capitals; the lookup ignores case)
// and the controls the program addresses.
#pragma once

namespace vl {

constexpr char kAskUninstallTemplate[] = "AskUninstall";  // Yes (1) or No (2)
constexpr char kUninstallingTemplate[] = "Uninstalling";  // modeless, while the removal runs
// The restart offer keeps the setup's template name, so that OfferRestart shows the
// uninstaller's own text.

// Controls of the UNINSTALLING template.
constexpr int kRemovingItemText = 101;    // what is being removed
constexpr int kRemovalProgressBar = 102;  // 0 to 100

}  // namespace vl
