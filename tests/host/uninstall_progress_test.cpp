// The Uninstalling dialog's bar and drains: moved and drained as the removal advances, without
// a drain for every step when the steps are many and quick.
#include "uninstall/uninstall_progress.h"
#include "support/fake_test.h"
#include "uninstall/uninstall_templates.h"

namespace vl::testing {
namespace {

using UninstallProgressTest = FakeTest;

TEST_F(UninstallProgressTest, TheBarMovesOnlyWhenItsPercentageChanges) {
    UninstallProgress progress(300);
    os::fake::FakeWindow* dialog = fake.windows.lastWindow(kUninstallingTemplate);
    ASSERT_NE(dialog, nullptr);
    const int atStart = dialog->item(kRemovalProgressBar).progressUpdates;
    for (int step = 0; step < 300; ++step)
        progress.advance("C:\\Program Files\\Velmora\\a");
    EXPECT_EQ(dialog->item(kRemovalProgressBar).progressUpdates - atStart, 100);
    EXPECT_EQ(dialog->item(kRemovalProgressBar).progressPosition, 100);
    EXPECT_EQ(dialog->item(kRemovingItemText).text, "C:\\Program Files\\Velmora\\a");
}

TEST_F(UninstallProgressTest, TheItemIsFittedIntoItsLine) {
    UninstallProgress progress(1);
    os::fake::FakeWindow* dialog = fake.windows.lastWindow(kUninstallingTemplate);
    ASSERT_NE(dialog, nullptr);
    const std::string fitted = "C:\\...\\a";
    dialog->item(kRemovingItemText).clientWidth =
        fake.windows.itemTextWidth(dialog, kRemovingItemText, fitted.c_str(), fitted.size());
    progress.advance("C:\\Program Files\\Velmora\\a");
    EXPECT_EQ(dialog->item(kRemovingItemText).text, fitted);
}

TEST_F(UninstallProgressTest, StepsThatDoNotMoveTheBarDrainOnlyEveryTenMilliseconds) {
    for (std::uint32_t ticksPerStep : {0u, 5u, 10u}) {
        UninstallProgress progress(300);
        const std::size_t atStart = fake.windows.pumpedFor.size();
        for (int step = 0; step < 300; ++step) {
            progress.advance("item");
            fake.process.ticks += ticksPerStep;
        }
        // 100 moves of the bar, and the first step, whose 0 % is where the bar stands; at 5 ms
        // a step, every second step of those between two moves as well.
        const std::size_t expected = ticksPerStep == 0 ? 101 : ticksPerStep == 5 ? 200 : 300;
        EXPECT_EQ(fake.windows.pumpedFor.size() - atStart, expected) << ticksPerStep << " ms";
    }
}

}  // namespace
}  // namespace vl::testing
