#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fault_plan.h"
#include "platform/host/host_services.h"

namespace {

void FailOnUnfiredFault(const std::string& fault) {
    ADD_FAILURE() << "a planned fault never fired: " << fault;
}

}  // namespace

int main(int argc, char** argv) {
    // The baseline under every test's fake: the process-wide objects give their memory back
    // through it when the runner exits.
    vl::os::Install(vl::os::HostToolServices());
    // A test whose planned fault never came asserted nothing about it.
    vl::os::fake::SetUnfiredFaultHandler(FailOnUnfiredFault);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
