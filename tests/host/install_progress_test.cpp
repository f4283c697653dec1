#include "ui/install_progress.h"
#include "runtime/mul_div.h"
#include "support/fake_test.h"

namespace vl::testing {
namespace {

class InstallProgressTest : public FakeTest {
  protected:
    InstallProgressTest() {
        dialog = &fake.windows.makeWindow("Installing");
        State().progressDialog = dialog->handle();
    }
    os::fake::FakeItem& bar() { return dialog->item(102); }
    os::fake::FakeWindow* dialog;
};

TEST_F(InstallProgressTest, PercentageRoundsHalvesUpAndMovesTheBarOnlyOnChange) {
    State().selectedContentBytes = 1000;
    for (auto [bytes, percent] : {std::pair{4, 0}, {5, 1}, {14, 1}, {15, 2}, {1000, 100}}) {
        State().progressBytes = bytes;
        EXPECT_EQ(InstallProgress(0.5), 1);
        EXPECT_EQ(State().lastPercent, percent) << bytes;
    }
    // 0 (unchanged from the phase's start), 1, 1 again, 2, 100: three updates.
    EXPECT_EQ(bar().progressUpdates, 3);
    EXPECT_EQ(bar().progressPosition, 100);
}

TEST_F(InstallProgressTest, ThePercentageIsMulDivsAtEveryCountAcrossRunsAndTotals) {
    // The percentage is worked out once per range of counts that share it: every count, in
    // runs that start again at 0 and with totals that change between runs, must still give
    // what MulDiv gives.
    State().progressDialog = nullptr;
    for (int total : {1000, 7, 1, 3, 200, 12345679, 2000000000}) {
        State().selectedContentBytes = total;
        const int step = total > 100000 ? total / 9973 : 1;
        for (int bytes = 0; bytes <= total + 2 * step && bytes >= 0; bytes += step) {
            State().progressBytes = bytes;
            InstallProgress(0.5);
            ASSERT_EQ(State().lastPercent, MulDiv(bytes, 100, total)) << bytes << " of " << total;
        }
        // Counts that go back, as a new run starts from 0.
        for (int bytes : {total / 2, 0, total, total / 3}) {
            State().progressBytes = bytes;
            InstallProgress(0.5);
            ASSERT_EQ(State().lastPercent, MulDiv(bytes, 100, total)) << bytes << " of " << total;
        }
    }
}

TEST_F(InstallProgressTest, AnEmptySelectionIsAtOneHundredAtOnce) {
    EXPECT_EQ(InstallProgress(0.1), 1);
    EXPECT_EQ(State().lastPercent, 100);
    EXPECT_EQ(bar().progressPosition, 100);
}

TEST_F(InstallProgressTest, WithoutTheDialogNothingReachesABar) {
    State().progressDialog = nullptr;
    EXPECT_EQ(InstallProgress(1.0), 1);
    EXPECT_EQ(bar().progressUpdates, 0);
    EXPECT_EQ(fake.windows.pumpedFor.back(), nullptr);
}

TEST_F(InstallProgressTest, AWriteFailureOrACancelStopsTheDecode) {
    State().writeFailed = 1;
    EXPECT_EQ(InstallProgress(0.5), 0);
    State().writeFailed = 0;
    State().cancelRequested = 1;
    EXPECT_EQ(InstallProgress(0.5), 0);
}

TEST_F(InstallProgressTest, TheDrainStopsOnceACancelIsConfirmed) {
    int handled = 0;
    fake.windows.messages = {[&] { ++handled; },
                             [&] {
                                 ++handled;
                                 State().cancelRequested = 1;
                             },
                             [&] { ++handled; }};
    EXPECT_EQ(InstallProgress(0.5), 0);
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(fake.windows.messages.size(), 1u);  // left for the next page's loop
    EXPECT_EQ(fake.windows.pumpedFor.front(), dialog->handle());
}

TEST_F(InstallProgressTest, TheQueueIsDrainedWhenTheBarMovesOrTenMillisecondsHavePassed) {
    State().selectedContentBytes = 1000;
    struct Call {
        std::uint32_t ticksLater;  // since the call before
        int bytes;
        bool drains;
    };
    const Call calls[] = {
        {0, 0, true},    // the first call always drains
        {0, 1, false},   // same percentage, same tick
        {9, 2, false},   // 9 ms since the last drain
        {1, 3, true},    // 10 ms
        {5, 5, true},    // the bar moved to 1 %
        {9, 6, false},   // 9 ms since that drain
        {0, 15, true},   // 2 %
        {60, 15, true},  // long after
    };
    std::size_t drains = 0;
    for (const Call& call : calls) {
        fake.process.ticks += call.ticksLater;
        State().progressBytes = call.bytes;
        EXPECT_EQ(InstallProgress(0.5), 1);
        if (call.drains) ++drains;
        EXPECT_EQ(fake.windows.pumpedFor.size(), drains) << call.bytes << " bytes";
    }
}

TEST_F(InstallProgressTest, ACancelIsSeenWithinTenMillisecondsWhileTheBarStands) {
    State().selectedContentBytes = 1000000;
    EXPECT_EQ(InstallProgress(0.5), 1);
    // The user's Esc and Yes arrive while the percentage stays where it is.
    fake.windows.messages.push_back([] { State().cancelRequested = 1; });
    int calls = 0;
    while (InstallProgress(0.5) == 1 && calls < 1000) {
        ++calls;
        fake.process.ticks += 1;
    }
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(fake.windows.messages.empty());
}

TEST_F(InstallProgressTest, TheTickCountWrapsWithoutStoppingTheDrains) {
    State().selectedContentBytes = 1000000;
    fake.process.ticks = 0xFFFFFFFAu;
    EXPECT_EQ(InstallProgress(0.5), 1);
    fake.process.ticks += 10;  // wraps to 4
    EXPECT_EQ(InstallProgress(0.5), 1);
    EXPECT_EQ(fake.windows.pumpedFor.size(), 2u);
}

TEST(MulDivTest, RoundsHalvesAwayFromZeroAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(MulDiv(5, 100, 1000), 1);
    EXPECT_EQ(MulDiv(4, 100, 1000), 0);
    EXPECT_EQ(MulDiv(-5, 100, 1000), -1);
    EXPECT_EQ(MulDiv(48, 96, 72), 64);
    EXPECT_EQ(MulDiv(2000000000, 100, 3), -1);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(2000000000, 1000, 1000), 2000000000);
}

}  // namespace
}  // namespace vl::testing
