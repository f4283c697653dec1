/*
 * Drives InternalError against the fake platform and checks what it leaves behind: open streams,
 * message boxes, log text, debugger breaks and exit code. The fake ends a process by throwing
 * ProcessExit, so a test can go on after the report. A report made while an earlier one is in
 * progress takes a shorter path.
 */
#include "runtime/internal_error.h"
#include "dialogs/log_reporter.h"
#include "platform/fake/fake_platform.h"
#include "support/fake_test.h"

namespace vl::testing {
namespace {

using InternalErrorTest = FakeTest;

TEST_F(InternalErrorTest, ReportsFileAndLineClosesStreamsFirstAndExitsWithOne) {
    fake.files.writeFile("C:\\open.txt", "");
    auto open = os::files().openStream("C:\\open.txt", "wb");
    // No stream count is -1, so the check for 0 below also fails if the box never appears.
    int streamsAtBox = -1;
    fake.windows.onMessageBox = [&](const os::fake::MessageBoxRecord& box) {
        EXPECT_EQ(box.flags, os::kMbOk | os::kMbTaskModal);
        streamsAtBox = fake.files.openStreamCount();
        return 0;
    };
    expectInternalError(803, [] { InternalError(kSourceFile, 803); });
    EXPECT_EQ(streamsAtBox, 0);
    EXPECT_EQ(fake.process.debuggerBreaks, 0);
}

TEST_F(InternalErrorTest, AnUnattendedRunWritesTheReportToItsLogAndShowsNoBox) {
    try {
        // The reporter's scope is the try block: unwinding destroys it before the handler and the
        // checks run.
        LogReporter log("C:\\u.log");
        InternalError(kSourceFile, 803);
    } catch (const os::fake::ProcessExit& exit) {
        EXPECT_EQ(exit.code, 1u);
    }
    EXPECT_TRUE(fake.windows.boxes.empty());
    EXPECT_EQ(fake.files.openStreamCount(), 0);
    EXPECT_EQ(
        fake.files.readFile("C:\\u.log").value_or(""),
        std::string(kLogHeader) + "\r\nMessage: Internal error\r\n    File 10\r\n    Line 803\r\n");
    // Once the log is gone, the box is back.
    ResetInternalErrorForTesting();
    expectInternalError(804, [] { InternalError(kSourceFile, 804); });
}

TEST_F(InternalErrorTest, BreaksIntoAnAttachedDebuggerAfterTheBox) {
    fake.process.debugger = true;
    expectInternalError(90, [] { InternalError(kSourceFile, 90); });
    EXPECT_EQ(fake.process.debuggerBreaks, 1);
}

TEST_F(InternalErrorTest, ASecondReportDuringTheFirstEndsAtOnceWithoutABox) {
    // The nested report leaves by exception, so the lambda has no return statement and must state
    // its int type.
    fake.windows.onMessageBox = [](const os::fake::MessageBoxRecord&) -> int {
        InternalError(kSourceFile, 1352);  // a window procedure fails inside the first box
    };
    try {
        InternalError(kSourceFile, 665);
        FAIL() << "returned";
    } catch (const os::fake::ProcessExit& exit) {
        EXPECT_EQ(exit.code, 1u);
    }
    ASSERT_EQ(fake.windows.boxes.size(), 1u);
    EXPECT_EQ(fake.windows.boxes[0].text, "File 10\nLine 665");
}

}  // namespace
}  // namespace vl::testing
