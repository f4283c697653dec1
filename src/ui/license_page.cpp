#include "ui/license_page.h"

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "install/extract_package.h"
#include "platform/platform.h"
#include "runtime/owned_text.h"
#include "ui/installing_observer.h"

namespace vl {

std::intptr_t LicensePageProc(os::WindowHandle page, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
    if (message != os::kWmInitDialog) return CommonPageProc(page, message, wParam, lParam);

    // The page is still hidden here; without its text it ends before anyone sees it, once the
    // user has read why over the background window.
    ShowExtractionsInInstallingDialog();
    int result = kExtractDone;
    const OwnedText text = ExtractToMemory(kLicencePackage, result);
    if (!text) {
        Tell(State().backgroundWindow,
             result == kExtractWriteFailed ? "Fatal: no memory" : kCorruptSetupText);
        EndPage(page, kPageLeave);
        return 1;
    }
    os::Windows& windows = os::windows();
    windows.setItemText(page, kLicenceText, text.get());
    CommonPageProc(page, message, wParam, lParam);
    windows.setFocus(windows.item(page, kLicenceText));
    return 0;  // the focus has been set
}

}  // namespace vl
