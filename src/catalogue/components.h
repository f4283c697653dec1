// The seven components in catalogue order: the index is the component's number everywhere, in
// the catalogue's tables and in the setup's record of the user's choice.
#pragma once

namespace vl {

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
constexpr int kComponentCount = 7;

static_assert(kOptionalComponentCount == kAlwaysInstalledComponent,
              "every component but the always-installed one has a check box");

}  // namespace vl
