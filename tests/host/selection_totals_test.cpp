/*
 * Checks how the sizes of the chosen components are summed, shown on a page and stored in the
 * shared setup state, and how the component tables are indexed. The fixture gives every component
 * its own sizes, so a sum shows which components went into it. UpdateSelectionTotals both writes
 * the text and refreshes the stored totals, so a test must call it before it reads them.
 */
#include <string>

#include "catalogue/component_catalogue.h"
#include "support/fake_test.h"

namespace vl::testing {
namespace {

class SelectionTotalsTest : public FakeTest {
  protected:
    SelectionTotalsTest() {
        // Component k gets 1000 * (k + 1) content bytes and 32768 * (k + 1) disk bytes; component
        // 4, for example, has 5000 and 163840.
        for (int k = 0; k < kComponentCount; ++k)
            SizesOf(k) = {1000 * (k + 1), 32768 * (k + 1), 0};
        page = fake.windows.makeWindow("Customize").handle();
    }
    std::string total() {
        UpdateSelectionTotals(page, 200, "Total %d K");
        return fake.windows.window(page).item(200).text;
    }
    os::WindowHandle page;
};

TEST_F(SelectionTotalsTest, NothingChosenCountsNothingNotEvenTheAlwaysInstalledFiles) {
    State().selected[kAlwaysInstalledComponent] = 1;
    EXPECT_EQ(total(), "Total 0 K");
    // The stored totals are those left by the call to total() above.
    EXPECT_EQ(State().selectedContentBytes, 0);
    EXPECT_EQ(State().selectedDiskBytes, 0);
    EXPECT_EQ(CountSelectedOptional(), 0);
}

TEST_F(SelectionTotalsTest, AChoiceCountsTheAlwaysInstalledFilesWhateverTheirFlag) {
    State().selected[kExamplesComponent] = 1;  // flag 6 stays 0
    // 12 * 32768 is 393216 bytes, which is 384 K.
    EXPECT_EQ(total(), "Total 384 K");         // (5 + 7) * 32768 bytes
    EXPECT_EQ(State().selectedContentBytes, 5000 + 7000);
    EXPECT_EQ(State().selectedDiskBytes, 12 * 32768);
    // The always-installed files add to the sizes but are not counted as a choice.
    EXPECT_EQ(CountSelectedOptional(), 1);
}

TEST_F(SelectionTotalsTest, DiskTotalIsRoundedUpToWholeKilobytes) {
    for (auto [bytes, shown] : {std::pair{1, "1"}, {1024, "1"}, {1025, "2"}, {32768, "32"}}) {
        // Every size is cleared, since the always-installed component would otherwise add its 7 *
        // 32768 bytes to the one under test.
        for (int k = 0; k < kComponentCount; ++k)
            SizesOf(k) = {};
        SizesOf(kProgramComponent).clusterBytes = bytes;
        State().selected[kProgramComponent] = 1;
        UpdateSelectionTotals(page, 203, "%d K");
        EXPECT_EQ(fake.windows.window(page).item(203).text, std::string(shown) + " K") << bytes;
    }
}

TEST_F(SelectionTotalsTest, PipeComponentTakesTheNtPackageAndIndexesAreGuarded) {
    EXPECT_EQ(PackagesOf(kPipeDriverComponent)[0], kPipeDriver9xPackage);
    UseNtPipePackage();
    EXPECT_EQ(PackagesOf(kPipeDriverComponent)[0], kPipeDriverNtPackage);
    EXPECT_EQ(PackagesOf(kPipeDriverComponent)[1], kEndOfList);
    // The table of lists has one extra entry, a null that closes it.
    EXPECT_EQ(TheCatalogue().lists[kComponentCount], nullptr);
    expectInternalError(715, [] { SizesOf(7); });
    // The first internal error has to be cleared before a second one can be expected in the same
    // test.
    ResetInternalErrorForTesting();
    expectInternalError(715, [] { SelectedFlag(-1); });
}

}  // namespace
}  // namespace vl::testing
