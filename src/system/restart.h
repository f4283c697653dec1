// The restart that completes a driver installation.
#pragma once

namespace vl {

// Shows ASKRESTART; 0 when the user declined ("&Don't Restart", Escape or closing), else 1.
// When the dialog cannot be shown, an ownerless Yes/No question asks instead (Yes gives 1).
int OfferRestart();

// Asks the system to restart (with the shutdown privilege enabled first on the NT family) and
// tells the user to restart by hand when it refuses (false). The program's very last action.
bool RestartSystem();

}  // namespace vl
