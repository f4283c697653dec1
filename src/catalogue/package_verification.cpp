// The start-up check of every package: found, accepted, its checksum right, its header sound
// and its file table measured into the component's sizes.
#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "package/package_view.h"
#include "runtime/internal_error.h"

namespace vl {

// The walk stops at the first package that fails: the components after it keep sizes of 0,
// which is harmless because the setup ends then ("The setup file is corrupt"). Each package is
// mapped for its own check only; nothing stays loaded afterwards.
int VerifyAllPackages() {
    SetupState& state = State();
    const ComponentCatalogue& catalogue = TheCatalogue();
    state.longestName = 0;
    for (int k = 0; k < kComponentCount; ++k) {
        const PackageId* list = catalogue.lists[k];
        if (list == nullptr) InternalError(kSourceFile, 60);
        ComponentSizes& sizes = SizesOf(k);
        sizes = {0, 0, 0};
        for (const PackageId* id = list; *id >= 0; ++id) {
            PackageView view;
            view.load(*id);
            if (view.data == nullptr) return 0;
            if (view.checksumMatches() == 0) return 0;
            // A header that the extraction would refuse, a name that would leave the target
            // folder among its faults, is found here, before anything is written.
            PackageSummary summary;
            if (view.summarize(summary, kClusterSize) == 0) return 0;
            sizes.clusterBytes += summary.clusterBytes;
            sizes.contentBytes += summary.contentBytes;
            if (summary.longestName > sizes.longestName) sizes.longestName = summary.longestName;
        }
        if (sizes.longestName > state.longestName) state.longestName = sizes.longestName;
    }
    if (catalogue.lists[kComponentCount] != nullptr) InternalError(kSourceFile, 78);
    return 1;
}

}  // namespace vl
