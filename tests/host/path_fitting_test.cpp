// A path fitted into one line: what stays, where "..." goes, and that the line fits.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogs/path_fitting.h"

namespace vl::testing {
namespace {

// The fitting with a measure of the test's own.
std::string FitPathText(const std::string& text, int width,
                        const std::function<int(const std::string&)>& measure) {
    struct Measure final : TextMeasure {
        const std::function<int(const std::string&)>& f;
        explicit Measure(const std::function<int(const std::string&)>& m) : f(m) {}
        int width(const char* t, std::size_t n) const override { return f(std::string(t, n)); }
    };
    char out[kFittedTextLimit + 4];
    vl::FitPathText(text.c_str(), width, Measure(measure), out, sizeof out);
    return out;
}

constexpr char kModular[] =
    "Install to: C:\\Program Files\\Audio Software\\Synthesizers\\Velmora Modular";
constexpr char kModularTo[] =
    "to C:\\Program Files\\Audio Software\\Synthesizers\\Velmora Modular\\";

// One unit a character: the widths in the table below are numbers of characters.
int Characters(const std::string& text) {
    return static_cast<int>(text.size());
}

TEST(PathFittingTest, TheFolderNameAndTheStartStayAndTheMiddleGivesWay) {
    struct Case {
        const char* text;
        int width;
        const char* fitted;
    };
    const Case cases[] = {
        {kModular, 72, kModular},  // exactly its width: unchanged
        {kModular, 71,
         "Install to: C:\\Program Files\\Audio Software\\Synthesi...\\Velmora Modular"},
        {kModular, 69, "Install to: C:\\Program Files\\Audio Software\\Synthe...\\Velmora Modular"},
        {kModular, 45, "Install to: C:\\Program Fil...\\Velmora Modular"},
        {kModular, 34, "Install to: C:\\...\\Velmora Modular"},  // nothing left to give way
        // The folder name alone is too wide beside the drive: the end is cut.
        {kModular, 32, "Install to: C:\\Program Files\\..."},
        {kModular, 3, "..."},
        {kModular, 2, "..."},
        // A separator at the end stays with the folder's name.
        {kModularTo, 37, "to C:\\Program Fil...\\Velmora Modular\\"},
        {"to C:/Apps/Synthesizers/Velmora Modular/", 28, "to C:/Ap.../Velmora Modular/"},
        // Nothing between the first and the last separator: the end is cut.
        {"Install to: C:\\Velmora Modular", 24, "Install to: C:\\Velmor..."},
        {"Copying Oscillator with a long name.vmd", 20, "Copying Oscillato..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string fitted = FitPathText(c.text, c.width, Characters);
        EXPECT_EQ(fitted, c.fitted) << c.width;
        if (c.width >= 3) {
            EXPECT_LE(Characters(fitted), c.width);
        }
    }
}

TEST(PathFittingTest, AFolderOfTheFullLengthKeepsItsDriveAndItsName) {
    std::string folder = "C:";
    for (char part = 'a'; folder.size() + 31 <= 217; ++part)
        folder += "\\Velmora " + std::string(22, part);
    folder += "\\" + std::string(217 - folder.size() - 1, 'z');
    ASSERT_EQ(folder.size(), 217u);
    const std::string fitted = FitPathText("Install to: " + folder, 60, Characters);
    EXPECT_EQ(fitted, "Install to: C:\\Velmora aaaaa...\\" + folder.substr(folder.rfind('\\') + 1));
    EXPECT_EQ(fitted.size(), 60u);
}

// The widths of a proportional font: the search goes by what the line measures, not by the
// number of characters, and takes every character that still fits.
TEST(PathFittingTest, TheWidestFittingLineIsTakenAsMeasured) {
    const auto proportional = [](const std::string& text) {
        int width = 0;
        for (char c : text)
            width += c == 'W' ? 4 : c == '.' ? 1 : 2;
        return width;
    };
    const std::string text = "to C:\\WWWWWWWWWW\\iiiiiiiiii\\Velmora\\";
    for (int width = 10; width <= proportional(text); ++width) {
        SCOPED_TRACE(width);
        const std::string fitted = FitPathText(text, width, proportional);
        EXPECT_LE(proportional(fitted), width);
        if (fitted == text) continue;
        // One more character of the start would not fit.
        const std::size_t dots = fitted.find("...");
        ASSERT_NE(dots, std::string::npos);
        ASSERT_EQ(fitted.compare(0, dots, text, 0, dots), 0);
        const std::string longer = text.substr(0, dots + 1) + fitted.substr(dots);
        EXPECT_GT(proportional(longer), width);
    }
}

// The Installing dialog fits a line for every file it copies: a handful of measures each.
TEST(PathFittingTest, AFewMeasuresAreEnough) {
    const std::string text = "to C:\\" + std::string(200, 'a') + "\\" + std::string(40, 'b') + "\\";
    int measures = 0;
    const auto counting = [&](const std::string& line) {
        ++measures;
        return Characters(line);
    };
    EXPECT_EQ(FitPathText("to C:\\Velmora\\", 60, counting), "to C:\\Velmora\\");
    EXPECT_EQ(measures, 1);
    measures = 0;
    const std::string fitted = FitPathText(text, 60, counting);
    EXPECT_EQ(fitted, "to C:\\" + std::string(9, 'a') + "...\\" + std::string(40, 'b') + "\\");
    EXPECT_LE(measures, 12);
}

}  // namespace
}  // namespace vl::testing
