/*
 * Fills the page once, at WM_INITDIALOG, from the current component selection and target folder;
 * every other message goes straight to CommonPageProc.
 */
#include "ui/about_to_install_page.h"

#include <cstdio>

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "dialogs/path_text.h"
#include "platform/platform.h"
#include "ui/page_templates.h"

namespace vl {

std::intptr_t AboutToInstallPageProc(os::WindowHandle page, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam) {
    if (message != os::kWmInitDialog) return CommonPageProc(page, message, wParam, lParam);

    os::Windows& windows = os::windows();
    // Row k is control kFirstComponentRow + k, so the row controls need consecutive ids in
    // component order.
    for (int k = 0; k < kOptionalComponentCount; ++k)
        windows.setItemText(page, kFirstComponentRow + k,
                            SelectedFlag(k) != 0 ? "Install" : "Don't install");
    // Room for the caption and a folder of the full 259 characters.
    char text[360];
    std::snprintf(text, sizeof text, "Install to: %s", State().targetFolder);
    SetPathItemText(page, kInstallToText, text);
    // The shared initialisation still has to run, but its result is dropped: a nonzero answer
    // would let the dialog manager set the focus itself.
    CommonPageProc(page, message, wParam, lParam);
    windows.setFocus(windows.item(page, kPageNext));
    return 0;  // the focus has been set
}

}  // namespace vl
