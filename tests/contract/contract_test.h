/*
 * A test fixture that installs the platform under test, through its environment, before a test's
 * body runs, and builds the test's paths in the scratch folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "contract/contract_environment.h"
#include "platform/platform.h"

namespace vl::testing {

class ContractTest : public ::testing::Test {
  protected:
    ContractTest() : env_(MakeContractEnvironment()), root_(env_->scratchFolder()) {}

    std::string path(const std::string& relative) const { return root_ + "\\" + relative; }

    void writeFile(const std::string& relative, const std::string& bytes) {
        auto stream = os::files().openStream(path(relative).c_str(), "wb");
        ASSERT_NE(stream, nullptr) << relative;
        ASSERT_EQ(stream->write(bytes.data(), bytes.size()), bytes.size());
        ASSERT_TRUE(stream->close());
    }

    // Must stay ahead of root_: members are initialized in declaration order, and root_ asks env_
    // for its folder.
    std::unique_ptr<ContractEnvironment> env_;
    std::string root_;
};

}  // namespace vl::testing
