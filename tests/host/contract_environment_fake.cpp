#include "contract/contract_environment.h"

#include "platform/fake/fake_platform.h"
#include "runtime/internal_error.h"

namespace vl::testing {
namespace {

class FakeContractEnvironment final : public ContractEnvironment {
  public:
    FakeContractEnvironment() {
        ResetInternalErrorForTesting();
        fake_.files.makeFolder(scratchFolder());
    }
    std::string scratchFolder() const override { return "C:\\contract"; }
    bool isNtFamily() const override { return true; }

  private:
    os::fake::FakePlatform fake_;
};

}  // namespace

std::unique_ptr<ContractEnvironment> MakeContractEnvironment() {
    return std::make_unique<FakeContractEnvironment>();
}

}  // namespace vl::testing
