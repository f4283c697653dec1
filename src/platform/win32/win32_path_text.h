// Static texts that show a path on one line: the controls of the templates marked with
// SS_PATHELLIPSIS.
#pragma once

#include <windows.h>

namespace vl::os {

// True when the control is a static text marked with SS_PATHELLIPSIS. The static control of
// the 95/98/Me family does not know the style and wraps the text into lines the control has no
// room for; and the style keeps only the text after the last separator, which is nothing for a
// folder written with its separator at the end. Such a control is given its text already
// fitted, in every family.
bool ShowsPathOnOneLine(HWND control);

// Sets the text of such a control, fitted into its width as the control draws it (its font,
// its client area).
void SetPathText(HWND control, const char* text);

}  // namespace vl::os
