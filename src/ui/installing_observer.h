// The extractions shown in the Installing dialog: the file being copied and where to, the bar,
// and a write failure told over the dialog.
#pragma once

namespace vl {

// Makes the Installing dialog the observer of every extraction from now on (install/
// extraction_observer.h); the setup calls it before it extracts anything.
void ShowExtractionsInInstallingDialog();

}  // namespace vl
