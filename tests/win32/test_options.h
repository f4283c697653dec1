#pragma once

namespace vl::testing {

// The family the prefix reports for this test program (set from the command line).
extern bool ExpectNtFamily;

}  // namespace vl::testing
