// The uninstaller's own two switches: /S and /LOG= in either spelling and any case, the setup's
// /NORESTART taken without effect, and every other word refused, the setup's other switches
// among them, with a /S still seen beside it.
#include <gtest/gtest.h>

#include <string>

#include "uninstall/uninstaller_switches.h"

namespace vl::testing {
namespace {

TEST(UninstallerSwitchesTest, SAndLogAreReadInEitherSpellingAndAnyCase) {
    struct Case {
        const char* line;
        bool unattended;
        const char* log;  // null: no /LOG=
    } cases[] = {
        {"", false, nullptr},
        {" \t ", false, nullptr},
        {"/S", true, nullptr},
        {"  -s  ", true, nullptr},
        {"/S /LOG=C:\\u.log", true, "C:\\u.log"},
        {"-log=C:\\u.log -S", true, "C:\\u.log"},
        {"/LOG=\"C:\\My Logs\\u.log\" /s", true, "C:\\My Logs\\u.log"},
        {"\"/LOG=C:\\My Logs\\u.log\"", false, "C:\\My Logs\\u.log"},
        {"/S /NORESTART", true, nullptr},
        {"-norestart /LOG=C:\\u.log -S", true, "C:\\u.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        UnattendedSwitches s;
        ASSERT_TRUE(ReadUninstallerSwitches(c.line, s));
        EXPECT_EQ(s.unattended, c.unattended);
        EXPECT_EQ(s.hasLog, c.log != nullptr);
        if (c.log != nullptr) {
            EXPECT_STREQ(s.log, c.log);
        }
    }
}

TEST(UninstallerSwitchesTest, AnyOtherWordIsRefusedAndASilentSwitchStillSeen) {
    const std::string longLog = "/S /LOG=C:\\" + std::string(300, 'x');
    const char* lines[] = {
        "/S /?",          "-? /S",       "/S /QUIET",
        "/S /NORESTARTS", "/S /D=C:\\x", "/S S",
        "/S //S",         "/S /SILENT",  "/S /COMPONENTS=pipe",
        "/S /LOG=",       "/S /LOG",     "/S /LOG=\"C:\\unclosed",
        longLog.c_str(),
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        UnattendedSwitches s;
        EXPECT_FALSE(ReadUninstallerSwitches(line, s));
        EXPECT_TRUE(s.unattended);
    }
}

}  // namespace
}  // namespace vl::testing
