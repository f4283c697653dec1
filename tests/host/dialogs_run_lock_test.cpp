// One run at a time: while a program of the product runs, a second start of either program
// changes nothing and says so, in a box with its caption or, under /S, in its log and with
// exit code 1618. The lock's name reaches every session where the family can say so.
#include <set>
#include <string>
#include <tuple>

#include "dialogs/log_reporter.h"
#include "program_start_support.h"

namespace vl::testing {
namespace {

constexpr char kGlobalLock[] = "Global\\Kestrin Velmora setup";
constexpr char kSessionLock[] = "Kestrin Velmora setup";
constexpr char kAnotherRun[] = "Another installation or removal of Velmora is running.";

class RunLockTest : public ProgramStartTest,
                    public ::testing::WithParamInterface<std::tuple<Program, bool>> {
  protected:
    // The first program, which holds the lock until it ends.
    void firstProgramRuns() {
        ASSERT_TRUE(TakeTheRunLock(SetupArguments{}));
        ASSERT_EQ(fake.process.heldLocks, std::set<std::string>{kGlobalLock});
    }
};

TEST_P(RunLockTest, ASecondProgramChangesNothingAndSaysWhy) {
    const auto& [program, unattended] = GetParam();
    firstProgramRuns();
    const Machine before = machine();

    const std::string switches = unattended ? "/S /LOG=C:\\second.log" : "/D=C:\\Elsewhere";
    EXPECT_EQ(start(program, switches), kExitAnotherRun);
    const std::optional<std::string> log = fake.files.readFile("C:\\second.log");
    fake.files.deleteFile("C:\\second.log");
    EXPECT_EQ(machine(), before);
    EXPECT_TRUE(fake.windows.dialogsShown.empty());
    if (unattended) {
        EXPECT_TRUE(fake.windows.boxes.empty());
        EXPECT_EQ(log, std::string(kLogHeader) + "\r\n" + caption(program) +
                           ", unattended\r\nMessage: " + kAnotherRun + "\r\nExit code 1618\r\n");
    } else {
        ASSERT_EQ(fake.windows.boxes.size(), 1u);
        EXPECT_EQ(fake.windows.boxes[0].text, kAnotherRun);
        EXPECT_EQ(fake.windows.boxes[0].title, caption(program));
        EXPECT_FALSE(log.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, RunLockTest,
                         ::testing::Combine(::testing::Values(Program::kSetup,
                                                              Program::kUninstaller),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<RunLockTest::ParamType>& info) {
                             return std::string(ProgramName(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) ? "_unattended" : "_asking");
                         });

TEST_F(ProgramStartTest, TheLockIsTheMachinesWhereTheFamilyHasOneAndGoesOnWithoutOne) {
    struct Case {
        const char* name;
        bool nt;
        std::set<std::string> refused;
        std::set<std::string> held;  // after the first program
    } cases[] = {
        {"NT", true, {}, {kGlobalLock}},
        {"NT without the global namespace", true, {kGlobalLock}, {kSessionLock}},
        {"95/98/Me", false, {}, {kSessionLock}},
        {"no lock to be had", true, {kGlobalLock, kSessionLock}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.nt)
            fake.process.setNtFamily();
        else
            fake.process.set9xFamily();
        fake.process.heldLocks.clear();
        fake.process.refusedLockNames = c.refused;
        EXPECT_TRUE(TakeTheRunLock(SetupArguments{}));
        EXPECT_EQ(fake.process.heldLocks, c.held);
        // A second program on the same machine is refused wherever there is a lock at all.
        EXPECT_EQ(TakeTheRunLock(SetupArguments{}), c.held.empty());
    }
}

TEST_F(ProgramStartTest, TheRefusalLeavesALogOfOursAtTheNameAsItWas) {
    // The name may be the running program's own log.
    const std::string running =
        std::string(kLogHeader) + "\r\nVelmora 2.21 Install, unattended\r\n";
    fake.files.writeFile("C:\\deploy.log", running);
    ASSERT_TRUE(TakeTheRunLock(SetupArguments{}));
    for (Program program : {Program::kSetup, Program::kUninstaller}) {
        SCOPED_TRACE(ProgramName(program));
        EXPECT_EQ(start(program, "/S /LOG=C:\\deploy.log"), kExitAnotherRun);
        EXPECT_EQ(fake.files.readFile("C:\\deploy.log"), running);
        EXPECT_TRUE(fake.windows.boxes.empty());
    }
}

}  // namespace
}  // namespace vl::testing
