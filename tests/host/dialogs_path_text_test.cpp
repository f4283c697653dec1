// A path set into a static text of one line: fitted through the seam's measure of the control.
#include "dialogs/path_text.h"

#include <string>

#include "support/fake_test.h"

namespace vl::testing {
namespace {

constexpr int kPathText = 101;

class PathTextTest : public FakeTest {
  protected:
    std::string shown(const std::string& text, int width) {
        os::fake::FakeWindow& dialog = fake.windows.makeWindow("Installing");
        dialog.item(kPathText).clientWidth = width;
        SetPathItemText(dialog.handle(), kPathText, text.c_str());
        return dialog.item(kPathText).text;
    }
    // The width the fake's font gives the text.
    int widthOf(const std::string& text) {
        os::fake::FakeWindow& dialog = fake.windows.makeWindow();
        return fake.windows.itemTextWidth(dialog.handle(), kPathText, text.c_str(), text.size());
    }
};

// The fake's font draws "i", "l", "." and "\" 3 pixels wide and every other byte 6.
TEST_F(PathTextTest, TheLineIsFittedIntoTheControlAsItsFontDrawsIt) {
    const std::string to = "to C:\\Program Files\\Velmora\\Library\\";
    struct Case {
        std::string text;
        int width;
        std::string shown;
    };
    const Case cases[] = {
        {to, widthOf(to), to},
        {to, widthOf(to) - 1, "to C:\\Program Files\\Velmo...\\Library\\"},
        {to, widthOf("to C:\\...\\Library\\"), "to C:\\...\\Library\\"},
        {to, widthOf("to C:\\...\\Library\\") - 1, "to C:\\Program..."},
        // Narrow letters make room for more of the path than wide ones.
        {"C:\\iiiiiiii\\lib", widthOf("C:\\iiiiiiii\\lib") - 1, "C:\\iiii...\\lib"},
        {"C:\\MMMMMMMM\\lib", widthOf("C:\\iiiiiiii\\lib") - 1, "C:\\MM...\\lib"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " into " + std::to_string(c.width));
        const std::string line = shown(c.text, c.width);
        EXPECT_EQ(line, c.shown);
        EXPECT_LE(widthOf(line), c.width);
    }
}

TEST_F(PathTextTest, AControlThatCannotBeMeasuredTakesTheTextAsGiven) {
    fake.faults.failAlways("itemTextWidth", 0);
    EXPECT_EQ(shown("to C:\\Program Files\\Velmora\\", 20), "to C:\\Program Files\\Velmora\\");
}

}  // namespace
}  // namespace vl::testing
