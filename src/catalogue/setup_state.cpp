#include "catalogue/setup_state.h"

namespace vl {

bool IsTargetFolderDrivePath() {
    return IsDrivePath(State().targetFolder);
}

}  // namespace vl
