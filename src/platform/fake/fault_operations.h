// The operations at which the fake platform asks its fault plan, by the seam's method names.
#pragma once

#include <string>

namespace vl::os::fake {

// True for an operation that the fake asks the plan about: a plan for any other name could
// never fire, and the test that made it would pass without its fault. Allocations also answer
// to "allocate@<line>", one allocation site.
bool IsFaultOperation(const std::string& op);

}  // namespace vl::os::fake
