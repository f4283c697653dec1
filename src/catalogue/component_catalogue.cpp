#include "catalogue/component_catalogue.h"

#include <cstdio>

#include "catalogue/setup_state.h"
#include "platform/platform.h"
#include "runtime/internal_error.h"

namespace vl {
namespace {

// The product's table, copied: on the NT family the pipe driver's list changes at start-up.
product::ComponentPackages packages = product::kComponentPackages;

// These pointers lead into packages itself, so a package swapped there shows through the catalogue
// at once.
ComponentCatalogue catalogue = {{packages.lists[0], packages.lists[1], packages.lists[2],
                                 packages.lists[3], packages.lists[4], packages.lists[5],
                                 packages.lists[6], nullptr}};

ComponentSizes sizes[kComponentCount];

void CheckComponentIndex(int component) {
    if (component < 0 || component >= kComponentCount) InternalError(kSourceFile, 715);
}

// Swaps one package of the pipe driver's list for the other.
void ReplacePipePackage(PackageId from, PackageId to) {
    for (PackageId* id = packages.lists[kPipeDriverComponent]; *id != kEndOfList; ++id)
        if (*id == from) *id = to;
}

}  // namespace

const char kCorruptSetupText[] = "The setup file is corrupt";

ComponentCatalogue& TheCatalogue() {
    return catalogue;
}

ComponentSizes& SizesOf(int component) {
    CheckComponentIndex(component);
    return sizes[component];
}

std::int32_t& SelectedFlag(int component) {
    CheckComponentIndex(component);
    return State().selected[component];
}

// Call this before VerifyAllPackages; otherwise component 3 keeps the sizes measured for the
// package that was replaced.
void UseNtPipePackage() {
    ReplacePipePackage(kPipeDriver9xPackage, kPipeDriverNtPackage);
}

// With components 0 and 3 chosen, entries 0, 3 and 6 are added; with none chosen, both sums stay
// 0.
ComponentSizes SelectionTotals() {
    ComponentSizes totals = {};
    bool any = false;
    for (int k = 0; k < kOptionalComponentCount; ++k) {
        if (SelectedFlag(k) == 0) continue;
        totals.contentBytes += SizesOf(k).contentBytes;
        totals.clusterBytes += SizesOf(k).clusterBytes;
        any = true;
    }
    // The always-installed files count exactly when something else is chosen; their own flag
    // is not consulted.
    if (any) {
        totals.contentBytes += SizesOf(kAlwaysInstalledComponent).contentBytes;
        totals.clusterBytes += SizesOf(kAlwaysInstalledComponent).clusterBytes;
    }
    return totals;
}

std::int32_t Kilobytes(std::int32_t bytes) {
    // 1 and 1024 bytes both give 1, 1025 gives 2, and 0 stays 0.
    return (bytes + 1023) / 1024;
}

void ComputeSelectionTotals() {
    const ComponentSizes totals = SelectionTotals();
    State().selectedContentBytes = totals.contentBytes;
    State().selectedDiskBytes = totals.clusterBytes;
}

void UpdateSelectionTotals(os::WindowHandle window, int item, const char* format) {
    ComputeSelectionTotals();
    // The format must take exactly one int; text beyond 99 characters is cut off.
    char text[100];
    std::snprintf(text, sizeof text, format, Kilobytes(State().selectedDiskBytes));
    os::windows().setItemText(window, item, text);
}

int CountSelectedOptional() {
    int count = 0;
    for (int k = 0; k < kOptionalComponentCount; ++k)
        if (SelectedFlag(k) != 0) ++count;
    return count;
}

const PackageId* PackagesOf(int component) {
    CheckComponentIndex(component);
    return catalogue.lists[component];
}

void ResetCatalogueForTesting() {
    // This changes nothing when the 9x package is already in the list. The selection flags belong
    // to State() and are left as they are.
    ReplacePipePackage(kPipeDriverNtPackage, kPipeDriver9xPackage);
    for (ComponentSizes& s : sizes)
        s = {};
}

}  // namespace vl
