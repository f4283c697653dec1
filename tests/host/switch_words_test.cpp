// The words of a command line that both programs read: the program's own name skipped, quoted
// or not.
#include <gtest/gtest.h>

#include "runtime/switch_words.h"

namespace vl::testing {
namespace {

TEST(SwitchWordsTest, TheProgramsNameIsSkippedQuotedOrNot) {
    struct Case {
        const char* line;
        const char* arguments;
    } cases[] = {
        {"setup.exe", ""},
        {"setup.exe /S", "/S"},
        {"C:\\setup.exe   \t/S /D=C:\\x", "/S /D=C:\\x"},
        {"\"C:\\My Files\\setup.exe\" /S", "/S"},
        {"\"C:\\My Files\\setup.exe\"/S", "/S"},
        {"\"C:\\unclosed", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(SkipProgramName(c.line), c.arguments) << c.line;
}

}  // namespace
}  // namespace vl::testing
