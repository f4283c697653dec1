// The uninstaller's dialog templates (its own resources, in capitals; the lookup ignores case)
// and the controls the program addresses (named in dialogs.json).
#pragma once

#include "resources/dialog_controls.h"

namespace vl {

constexpr char kAskUninstallTemplate[] = "AskUninstall";  // Yes (1) or No (2)
constexpr char kUninstallingTemplate[] = "Uninstalling";  // modeless, while the removal runs
// The restart offer keeps the setup's template name, so that OfferRestart shows the
// uninstaller's own text.

}  // namespace vl
