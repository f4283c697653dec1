#include "ui/installing_observer.h"

#include <cstdio>
#include <cstring>

#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "dialogs/path_text.h"
#include "install/extraction_observer.h"
#include "platform/platform.h"
#include "runtime/path_characters.h"
#include "runtime/paths.h"
#include "ui/install_progress.h"
#include "ui/installing_dialog.h"

namespace vl {
namespace {

class InstallingDialogObserver final : public ExtractionObserver {
  public:
    // "Copying <name>" over "to <drive and folder>", the folder ending in its separator.
    void fileStarted(const char* path) override {
        const os::WindowHandle dialog = State().progressDialog;
        if (dialog == nullptr) return;
        const std::size_t separator = LastSeparator(path, std::strlen(path));
        const std::size_t split = separator == kNoSeparator ? 0 : separator + 1;
        char text[kPathBufferSize + 16];
        std::snprintf(text, sizeof text, "Copying %s", path + split);
        os::windows().setItemText(dialog, kCopyingText, text);
        std::snprintf(text, sizeof text, "to %.*s", static_cast<int>(split), path);
        SetPathItemText(dialog, kTargetText, text);
    }

    void fileFinished() override {
        const os::WindowHandle dialog = State().progressDialog;
        if (dialog == nullptr) return;
        os::windows().setItemText(dialog, kCopyingText, "");
        os::windows().setItemText(dialog, kTargetText, "");
    }

    void writeFailed(const char* path) override {
        char text[kPathBufferSize + 32];
        std::snprintf(text, sizeof text, "Failed to write %s", path);
        Tell(State().progressDialog, text);
    }

    ProgressFn progressFunction() override { return InstallProgress; }
};

// Static, so the pointer given to ObserveExtractions stays valid after the registering call
// returns.
InstallingDialogObserver observer;

}  // namespace

void ShowExtractionsInInstallingDialog() {
    ObserveExtractions(&observer);
}

}  // namespace vl
