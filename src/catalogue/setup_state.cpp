/*
 * Builds the single setup record on first use and shares it by reference.
 */
#include "catalogue/setup_state.h"

namespace vl {

SetupState& State() {
    static SetupState state;
    return state;
}

bool IsTargetFolderDrivePath() {
    return IsDrivePath(State().targetFolder);
}

}  // namespace vl
