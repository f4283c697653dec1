// The contract tests run the same checks against the fake platform (host) and against the real
// Win32 implementation (under Wine): the fake's answers are the ones the real platform gives.
// Each test program supplies the environment.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace vl::testing {

class ContractEnvironment {
  public:
    virtual ~ContractEnvironment() = default;
    // An empty drive-path folder for the test, removed afterwards.
    virtual std::string scratchFolder() const = 0;
    virtual bool isNtFamily() const = 0;
    // The module that carries the setup's dialog templates.
    virtual os::ModuleHandle instance() const = 0;
    // Leaves a WM_COMMAND from the control id waiting in the thread's queue for the dialog.
    virtual void postCommand(os::WindowHandle dialog, int id) = 0;
    // The platform reads names in the Japanese code page 932: the fake switches to it, the real
    // platform answers whether the system runs in it.
    virtual bool useJapaneseCodePage() = 0;
    // The NT family's operations for the next start, in their order: the source and the target
    // (empty for a deletion), as drive paths ("\??\" and the mark of a replacement dropped).
    virtual std::vector<std::pair<std::string, std::string>> pendingRenames() const = 0;
};

// Installs the platform under test and makes the scratch folder.
std::unique_ptr<ContractEnvironment> MakeContractEnvironment();

}  // namespace vl::testing
