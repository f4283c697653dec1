/*
 * Tests how a fault plan checks the operations it is given and how it accounts for planned faults.
 * Operation names are checked when a fault is planned, and whatever has not fired is handed to a
 * replaceable handler when the plan is destroyed, cleared or revived. The fixture installs a
 * handler that appends to a shared list, which the tests then compare with the reports they
 * expect.
 */
#include "platform/fake/fault_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/types.h"

namespace vl {
namespace {

using os::fake::FaultPlan;
using os::fake::Firing;

// Kept at namespace scope because the handler is a free function that cannot reach the fixture's
// members.
std::vector<std::string> unfired;

void RecordUnfired(const std::string& fault) {
    unfired.push_back(fault);
}

// Collects what a plan reports unfired instead of failing the test.
class FaultPlanTest : public testing::Test {
  protected:
    void SetUp() override {
        unfired.clear();
        // The setter returns the handler it replaces; TearDown must put it back, or plans in later
        // tests would report into this list unnoticed.
        previous_ = os::fake::SetUnfiredFaultHandler(RecordUnfired);
    }
    void TearDown() override { os::fake::SetUnfiredFaultHandler(previous_); }

  private:
    os::fake::UnfiredFaultHandler previous_ = nullptr;
};

TEST_F(FaultPlanTest, RefusesAnOperationTheFakeNeverAsksAbout) {
    FaultPlan plan;
    // Names must match exactly, case included, so a misspelt one throws at once instead of
    // planning a fault that can never fire.
    EXPECT_THROW(plan.failNth("createFoldr", 1, os::kErrorAccessDenied), std::invalid_argument);
    EXPECT_THROW(plan.failFrom("CreateFolder", 1, os::kErrorAccessDenied), std::invalid_argument);
    EXPECT_THROW(plan.failOn("openSteam", "C:\\a", os::kErrorAccessDenied), std::invalid_argument);
    EXPECT_THROW(plan.cutOffOn("putBytes", "C:\\a"), std::invalid_argument);
    // "allocate@" must be followed by a number and nothing else.
    EXPECT_THROW(plan.failNth("allocate@", 1, os::kErrorNotEnoughMemory), std::invalid_argument);
    EXPECT_THROW(plan.failNth("allocate@12x", 1, os::kErrorNotEnoughMemory), std::invalid_argument);
    EXPECT_NO_THROW(plan.failNth("allocate@470", 1, os::kErrorNotEnoughMemory));
    EXPECT_NO_THROW(plan.failNth("writeString", 1, os::kErrorAccessDenied));
    // Both accepted faults are due at the first call, so one call each leaves nothing to report.
    plan.next("allocate@470");
    plan.next("writeString");
}

// Each plan meets the calls made; what has not fired when the plan goes is reported.
TEST_F(FaultPlanTest, ReportsEveryPlannedFaultThatNeverFired) {
    struct Case {
        const char* name;
        std::function<void(FaultPlan&)> plan;
        std::vector<std::string> calls;  // "op argument"
        std::vector<std::string> unfired;
    };
    // failNth counts calls of its own operation: after "createFolder a" and "deleteFile a", a
    // fault for the second createFolder is still waiting. cutOffAt names no operation, so the same
    // two calls reach a cut-off at 2 but not one at 3. A report gives the kind of fault and its
    // target, without the error code.
    const std::vector<Case> cases = {
        {"the nth call fails",
         [](FaultPlan& p) { p.failNth("createFolder", 2, 5); },
         {"createFolder a", "createFolder b"},
         {}},
        {"the nth call is never made",
         [](FaultPlan& p) { p.failNth("createFolder", 2, 5); },
         {"createFolder a", "deleteFile a"},
         {"failNth createFolder 2"}},
        {"another operation is called",
         [](FaultPlan& p) { p.failFrom("deleteFile", 1, 5); },
         {"createFolder a"},
         {"failFrom deleteFile 1"}},
        {"from the nth on",
         [](FaultPlan& p) { p.failFrom("deleteFile", 2, 5); },
         {"deleteFile a", "deleteFile b", "deleteFile c"},
         {}},
        {"another argument",
         [](FaultPlan& p) { p.failOn("openStream", "C:\\b", 5); },
         {"openStream C:\\a"},
         {"failOn openStream C:\\b"}},
        {"the argument",
         [](FaultPlan& p) { p.failOn("openStream", "C:\\b", 5); },
         {"openStream C:\\b"},
         {}},
        {"a cut-off beyond the run",
         [](FaultPlan& p) { p.cutOffAt(3); },
         {"createFolder a", "deleteFile a"},
         {"cutOffAt 3"}},
        {"a drawn cut-off beyond the run",
         [](FaultPlan& p) { p.cutOffAt(3, Firing::kMayNot); },
         {"createFolder a"},
         {}},
        {"a cut-off on an argument never met",
         [](FaultPlan& p) { p.cutOffOn("openStream", "C:\\b"); },
         {"openStream C:\\a"},
         {"cutOffOn openStream C:\\b"}},
        {"a cut-off reached",
         [](FaultPlan& p) { p.cutOffAt(2); },
         {"createFolder a", "deleteFile a", "deleteFile b"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unfired.clear();
        {
            // The inner block destroys the plan, and so triggers its report, before the comparison
            // below.
            FaultPlan plan;
            c.plan(plan);
            try {
                for (const std::string& call : c.calls) {
                    // Each call needs a space: without one, npos + 1 wraps to 0 and the whole text
                    // would also be passed as the argument.
                    const std::size_t space = call.find(' ');
                    plan.next(call.substr(0, space), call.substr(space + 1));
                }
            } catch (const os::fake::RunCutOff&) {
            }
        }
        EXPECT_EQ(unfired, c.unfired);
    }
}

// A plan cleared or revived for the next process answers for the faults of the one before.
TEST_F(FaultPlanTest, ClearingReportsWhatHadNotFiredAndStartsAnew) {
    FaultPlan plan;
    plan.failNth("setValue", 1, 5);
    plan.revive();
    EXPECT_EQ(unfired, std::vector<std::string>{"failNth setValue 1"});
    plan.failNth("setValue", 1, 5);
    EXPECT_EQ(plan.next("setValue"), 5u);
    plan.clear();
    // The second fault fired, so clearing adds nothing and only the report from revive remains.
    EXPECT_EQ(unfired.size(), 1u);
}

}  // namespace
}  // namespace vl
