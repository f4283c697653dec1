// Static texts that show a path on one line: the controls of the templates marked with
// SS_PATHELLIPSIS.
#pragma once

#include "platform/windows.h"

namespace vl {

// Sets the text of such a control fitted into its width as the control draws it (its font, its
// client area), with "..." in the path's middle (FitPathText), so that it reads back as shown.
// The static control of the 95/98/Me family does not know the style and wraps the text into
// lines the control has no room for; and the style keeps only the text after the last
// separator, which is nothing for a folder written with its separator at the end. So the text
// is fitted before it is set, in every family; a control that cannot be measured takes it as
// given.
void SetPathItemText(os::WindowHandle dialog, int id, const char* text);

}  // namespace vl
