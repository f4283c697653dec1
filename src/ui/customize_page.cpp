#include "ui/customize_page.h"

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "dialogs/common_dialog.h"
#include "platform/platform.h"
#include "product/product.h"
#include "ui/page_templates.h"

namespace vl {
namespace {

// The product's warning under the components (its description's "customizeWarning").
constexpr char kWarning[] = VL_CUSTOMIZE_WARNING;

bool IsComponentBox(int id) {
    return id >= kFirstComponentBox && id < kFirstComponentBox + kOptionalComponentCount;
}

// The flag of the box as the box shows it: 1 checked, 0 not.
void StoreBox(os::WindowHandle page, int component) {
    SelectedFlag(component) =
        static_cast<std::int32_t>(os::windows().buttonState(page, kFirstComponentBox + component));
}

}  // namespace

void RefreshCustomizeTotals(os::WindowHandle page) {
    UpdateSelectionTotals(page, kCustomizeTotalText, "Total %d K");
    os::Windows& windows = os::windows();
    windows.enableWindow(windows.item(page, kPageNext), CountSelectedOptional() > 0);
}

std::intptr_t CustomizePageProc(os::WindowHandle page, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
    os::Windows& windows = os::windows();
    if (message == os::kWmInitDialog) {
        windows.setItemText(page, kCustomizeWarningText, kWarning);
        for (int k = 0; k < kOptionalComponentCount; ++k)
            windows.checkButton(page, kFirstComponentBox + k,
                                SelectedFlag(k) != 0 ? os::kBstChecked : os::kBstUnchecked);
        RefreshCustomizeTotals(page);
        CommonPageProc(page, message, wParam, lParam);
        // Without the rights for the driver, the rights check has cleared its flag too, so the
        // box shows it unchecked as well as disabled.
        if (State().pipeAllowed == 0)
            windows.enableWindow(windows.item(page, kFirstComponentBox + kPipeDriverComponent),
                                 false);
        windows.setFocus(windows.item(page, kPageNext));
        return 0;  // the focus has been set
    }
    if (message != os::kWmCommand) return CommonPageProc(page, message, wParam, lParam);

    const int id = CommandId(wParam);
    if (IsComponentBox(id) && CommandNotification(wParam) == os::kBnClicked) {
        StoreBox(page, id - kFirstComponentBox);
        RefreshCustomizeTotals(page);
        return 1;
    }
    if (id == kPageNext && CountSelectedOptional() == 0) return 1;  // nothing to install: stay
    if (id == kPageNext || id == kPageBack) {
        // Back keeps the choices too.
        for (int k = 0; k < kOptionalComponentCount; ++k)
            StoreBox(page, k);
        EndPage(page, id);
        return 1;
    }
    return CommonPageProc(page, message, wParam, lParam);
}

}  // namespace vl
