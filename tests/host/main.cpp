#include <gtest/gtest.h>

#include "platform/host/host_services.h"

int main(int argc, char** argv) {
    // The baseline under every test's fake: the process-wide objects give their memory back
    // through it when the runner exits.
    vl::os::Install(vl::os::HostToolServices());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
