// The seven components, their package lists and their measured sizes.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "runtime/setup_state.h"

namespace vl {

// A package's resource identifier (100 to 1002; the low 16 bits name the resource).
using PackageId = std::int32_t;
constexpr PackageId kEndOfList = -1;

// Components in catalogue order; the index is the component's number everywhere.
enum Component : int {
    kProgramComponent = 0,
    kStandardModulesComponent = 1,
    kLibraryModulesComponent = 2,
    kPipeDriverComponent = 3,
    kExamplesComponent = 4,
    kSkinsComponent = 5,
    kAlwaysInstalledComponent = 6,
};
constexpr int kOptionalComponentCount = 6;  // 0 to 5 have a check box

constexpr PackageId kUninstallProgramPackage = 1000;
constexpr PackageId kLicencePackage = 1002;
constexpr PackageId kPipeDriver9xPackage = 400;
constexpr PackageId kPipeDriverNtPackage = 450;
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

// Sums the sizes of the chosen components (component 6 counts when any other is chosen) and
// stores both totals.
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
