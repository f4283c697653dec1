#include "catalogue/component_catalogue.h"

#include <cstdio>

#include "platform/platform.h"
#include "runtime/internal_error.h"

namespace vl {
namespace {

PackageId programPackages[] = {100, 101, 102, 103, 104, 105, kEndOfList};
PackageId standardModulePackages[] = {200, kEndOfList};
PackageId libraryModulePackages[] = {300, kEndOfList};
PackageId pipeDriverPackages[] = {kPipeDriver9xPackage, kEndOfList};
PackageId examplePackages[] = {500, kEndOfList};
PackageId skinPackages[] = {600, 601, kEndOfList};
PackageId alwaysInstalledPackages[] = {kUninstallProgramPackage, 1001, kLicencePackage, kEndOfList};

ComponentCatalogue catalogue = {{programPackages, standardModulePackages, libraryModulePackages,
                                 pipeDriverPackages, examplePackages, skinPackages,
                                 alwaysInstalledPackages, nullptr}};

ComponentSizes sizes[kComponentCount];

void CheckComponentIndex(int component) {
    if (component < 0 || component >= kComponentCount) InternalError(kSourceFile, 715);
}

}  // namespace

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

void UseNtPipePackage() {
    pipeDriverPackages[0] = kPipeDriverNtPackage;
}

void ComputeSelectionTotals() {
    std::int32_t content = 0;
    std::int32_t disk = 0;
    bool any = false;
    for (int k = 0; k < kOptionalComponentCount; ++k) {
        if (SelectedFlag(k) == 0) continue;
        content += SizesOf(k).contentBytes;
        disk += SizesOf(k).clusterBytes;
        any = true;
    }
    // The always-installed files count exactly when something else is chosen; their own flag
    // is not consulted.
    if (any) {
        content += SizesOf(kAlwaysInstalledComponent).contentBytes;
        disk += SizesOf(kAlwaysInstalledComponent).clusterBytes;
    }
    State().selectedContentBytes = content;
    State().selectedDiskBytes = disk;
}

void UpdateSelectionTotals(os::WindowHandle window, int item, const char* format) {
    ComputeSelectionTotals();
    char text[100];
    std::snprintf(text, sizeof text, format, (State().selectedDiskBytes + 1023) / 1024);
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
    pipeDriverPackages[0] = kPipeDriver9xPackage;
    for (ComponentSizes& s : sizes)
        s = {};
}

}  // namespace vl
