// The product's description (product.json) checked against what the build and the setup take
// and against the manifest beside it: every key known and none missing, seven components with
// names of their own, every name the setup installs by the setup's own rule, and the
// uninstaller the project's own.
#pragma once

#include <string>

#include "tools/product_check/findings.h"
#include "tools/product_check/manifest_check.h"

namespace vl::check {

void CheckDescription(const std::string& path, const Manifest& manifest, Findings& findings);

}  // namespace vl::check
