// The contract tests run the same checks against the fake platform (host) and against the real
// Win32 implementation (under Wine): the fake's answers are the ones the real platform gives.
// Each test program supplies the environment.
#pragma once

#include <memory>
#include <string>

namespace vl::testing {

class ContractEnvironment {
  public:
    virtual ~ContractEnvironment() = default;
    // An empty drive-path folder for the test, removed afterwards.
    virtual std::string scratchFolder() const = 0;
    virtual bool isNtFamily() const = 0;
};

// Installs the platform under test and makes the scratch folder.
std::unique_ptr<ContractEnvironment> MakeContractEnvironment();

}  // namespace vl::testing
