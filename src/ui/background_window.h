// The full-screen window behind every dialog of the setup: a blue gradient with three line
// figures and the product title. It owns every page, dialog and message box, cannot be moved,
// resized or closed by the user, and repaints its whole picture whenever it is asked to.
#pragma once

namespace vl {

// Creates the title font, registers the class "Title", creates the window (backgroundWindow),
// shows it and paints it before returning. A window that cannot be created leaves
// backgroundWindow empty, and the dialogs then have no owner.
void CreateBackgroundWindow();

// Destroys the window (and whatever it still owns), unregisters its class and deletes the font.
void DestroyBackgroundWindow();

}  // namespace vl
