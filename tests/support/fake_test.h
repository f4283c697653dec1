// The base of host tests that run the logic against the fake platform.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "install/file_table.h"
#include "install/uninstall_log.h"
#include "platform/fake/fake_platform.h"
#include "runtime/internal_error.h"
#include "ui/installing_observer.h"

namespace vl::testing {

class FakeTest : public ::testing::Test {
  protected:
    FakeTest() {
        State() = SetupState{};
        ResetInternalErrorForTesting();
        ResetCatalogueForTesting();
        // The setup's own observer, as the Installing dialog and the licence page make it.
        ShowExtractionsInInstallingDialog();
    }
    ~FakeTest() override {
        TheUninstallLog().clear();
        TheFileTable().resize(0);
    }

    // Runs the code and expects it to end the process through InternalError with the line.
    void expectInternalError(int line, const std::function<void()>& code) {
        const std::size_t boxesBefore = fake.windows.boxes.size();
        try {
            code();
            ADD_FAILURE() << "no internal error";
        } catch (const os::fake::ProcessExit& exit) {
            EXPECT_EQ(exit.code, 1u);
            ASSERT_EQ(fake.windows.boxes.size(), boxesBefore + 1);
            const os::fake::MessageBoxRecord& box = fake.windows.boxes.back();
            EXPECT_EQ(box.title, "Internal error");
            EXPECT_EQ(box.text, "File 10\nLine " + std::to_string(line));
            EXPECT_EQ(box.owner, nullptr);
        }
    }

    os::fake::FakePlatform fake;
};

}  // namespace vl::testing
