// The seven components, their package lists and their measured sizes.
#pragma once

#include <cstdint>

#include "catalogue/components.h"
#include "package/package_layout.h"
#include "platform/types.h"
#include "product/product.h"

namespace vl {

constexpr PackageId kEndOfList = -1;

static_assert(product::kComponentCount == kComponentCount);

constexpr PackageId kUninstallProgramPackage = product::kUninstallProgramPackage;
constexpr PackageId kLicencePackage = product::kLicencePackage;
constexpr PackageId kPipeDriver9xPackage = product::kPipeDriver9xPackage;
constexpr PackageId kPipeDriverNtPackage = product::kPipeDriverNtPackage;
constexpr std::int32_t kClusterSize = 32768;

struct ComponentSizes {
    std::int32_t contentBytes;  // the sum of the packages' content bytes
    std::int32_t clusterBytes;  // each file rounded up to whole 32768-byte clusters
    std::int32_t longestName;   // the greatest file-name length among the packages
};

// Eight list references in component order; the eighth is null and marks the end.
struct ComponentCatalogue {
    PackageId* lists[kComponentCount + 1];
};

ComponentCatalogue& TheCatalogue();

// Guarded accesses to the seven-entry tables: an index outside 0 to 6 is an internal error.
ComponentSizes& SizesOf(int component);
std::int32_t& SelectedFlag(int component);

// On the NT family component 3 installs package 450 in place of 400.
void UseNtPipePackage();

// Loads, checks and measures every package of every component; 1 when all were intact, 0 at
// the first that was not.
int VerifyAllPackages();
// What the setup says of a package that does not load or does not check.
extern const char kCorruptSetupText[];

// The sizes of the chosen components summed (component 6 counts when any other is chosen); the
// longest name is left 0.
ComponentSizes SelectionTotals();
// Whole kilobytes, rounded up, as the pages and the uninstall entry give sizes.
std::int32_t Kilobytes(std::int32_t bytes);

// Stores both totals of the selection in the setup's state.
void ComputeSelectionTotals();
// The same, and shows the disk total in kilobytes through the format in the item.
void UpdateSelectionTotals(os::WindowHandle window, int item, const char* format);

// The number of components among 0 to 5 that are chosen.
int CountSelectedOptional();

// The component's list of packages, closed by kEndOfList.
const PackageId* PackagesOf(int component);

// Host tests only: package 400 back in component 3 and every size 0.
void ResetCatalogueForTesting();

}  // namespace vl
