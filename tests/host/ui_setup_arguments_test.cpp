// The setup's command line: each switch in either spelling and any case, the folder as the rest
// of the line, the components by name or number, and every line that must be refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/setup_arguments.h"

namespace vl::testing {
namespace {

// Feeds command lines to ParseSetupArguments and compares what it finds with what the line says.
// Accepted lines go through ExpectRead, which checks the parsed fields against an Expected whose
// defaults stand for absent switches, so a test fills in just what its line contains. Blank and
// refused lines call the parser directly, because the helper demands both success and a line with
// arguments.
struct Expected {
    bool unattended = false;
    bool usage = false;
    bool noRestart = false;
    const char* folder = nullptr;  // null: no /D=
    const char* log = nullptr;     // null: no /LOG=
    std::vector<int> components;   // empty: no /COMPONENTS=
};

// Checks switches that should be absent as well as those present, so a line that sets too much
// fails too.
void ExpectRead(const char* line, const Expected& e) {
    SCOPED_TRACE(line);
    SetupArguments a;
    // A failure leaves this helper but not the calling test, which goes on to its next line.
    ASSERT_TRUE(ParseSetupArguments(line, a));
    EXPECT_TRUE(a.any);
    EXPECT_EQ(a.unattended, e.unattended);
    EXPECT_EQ(a.usage, e.usage);
    EXPECT_EQ(a.noRestart, e.noRestart);
    EXPECT_EQ(a.hasFolder, e.folder != nullptr);
    if (e.folder != nullptr) {
        EXPECT_STREQ(a.folder, e.folder);
    }
    EXPECT_EQ(a.hasLog, e.log != nullptr);
    if (e.log != nullptr) {
        EXPECT_STREQ(a.log, e.log);
    }
    EXPECT_EQ(a.hasComponents, !e.components.empty());
    std::vector<int> chosen;
    // Gathers the flags as ascending indices, so an expected list must be sorted and free of
    // duplicates whatever the order on the line.
    for (int k = 0; k < kOptionalComponentCount; ++k)
        if (a.components[k] != 0) chosen.push_back(k);
    if (a.hasComponents) {
        EXPECT_EQ(chosen, e.components);
    }
}

TEST(SetupArgumentsTest, EverySwitchIsReadInEitherSpellingAndAnyCase) {
    Expected silent;
    silent.unattended = true;
    ExpectRead("/S", silent);
    ExpectRead("-s", silent);
    ExpectRead("  /s  ", silent);

    Expected usage;
    usage.usage = true;
    ExpectRead("/?", usage);
    ExpectRead("-?", usage);

    Expected all;
    all.unattended = true;
    all.noRestart = true;
    all.log = "C:\\s.log";
    // Components 0 and 3 are the ones the lines below call velmora and pipe.
    all.components = {0, 3};
    all.folder = "C:\\Silent";
    Expected folder;
    folder.unattended = true;
    folder.folder = "C:\\Silent";
    ExpectRead("/S /D=C:\\Silent", folder);
    ExpectRead("/S /COMPONENTS=velmora,pipe /LOG=C:\\s.log /NORESTART /D=C:\\Silent", all);
    ExpectRead("-noRestart -log=C:\\s.log -Components=VELMORA,Pipe /s -d=C:\\Silent", all);
    ExpectRead("/COMPONENTS=0,3 /S /log=C:\\s.log /norestart /d=C:\\Silent", all);
    // The folder stands in the middle here: it ends before /COMPONENTS=, and the switches after it
    // are still read.
    ExpectRead("/S /D=C:\\Silent /COMPONENTS=velmora,pipe /LOG=C:\\s.log /NORESTART", all);
}

TEST(SetupArgumentsTest, TheFolderRunsToTheNextSwitchAndAQuotedLogKeepsItsSpaces) {
    Expected e;
    e.unattended = true;
    // Neither "-Synth" nor "/Pro" is a known switch, so both belong to the folder although they
    // begin like one.
    e.folder = "C:\\Program Files\\My -Synth /Pro";
    // The blanks and the tab at the end are not part of the folder.
    ExpectRead("/S /D=C:\\Program Files\\My -Synth /Pro  \t", e);
    e.log = "C:\\s.log";
    e.components = {0, 3};
    ExpectRead("/S /D=C:\\Program Files\\My -Synth /Pro  /COMPONENTS=velmora,pipe -log=C:\\s.log",
               e);

    Expected quoted;
    quoted.log = "C:\\My Logs\\setup.log";
    // The quote may open after the equals sign or, as in the next line, before the whole switch.
    ExpectRead("/LOG=\"C:\\My Logs\\setup.log\"", quoted);
    ExpectRead("\"/LOG=C:\\My Logs\\setup.log\"", quoted);

    // A quoted folder ends at its closing quote, whatever follows.
    Expected quotedFolder;
    quotedFolder.unattended = true;
    // Without quotes the folder would end before "/S", and "Synth" would be left over as a stray
    // word.
    quotedFolder.folder = "C:\\Program Files\\My /S Synth";
    ExpectRead("/S \"/D=C:\\Program Files\\My /S Synth\"", quotedFolder);
    ExpectRead("/D=\"C:\\Program Files\\My /S Synth\" /S", quotedFolder);
}

TEST(SetupArgumentsTest, ComponentsAreNamedOrNumberedInAnyOrder) {
    struct Case {
        const char* line;
        // Ascending, as ExpectRead collects them: "EXAMPLES,1,examples" gives {1, 4}, the repeated
        // name changing nothing.
        std::vector<int> components;
    } cases[] = {
        {"/COMPONENTS=velmora,standard,library,pipe,examples,skins", {0, 1, 2, 3, 4, 5}},
        {"/COMPONENTS=5,4,3,2,1,0", {0, 1, 2, 3, 4, 5}},
        {"/COMPONENTS=skins", {5}},
        {"/COMPONENTS=EXAMPLES,1,examples", {1, 4}},
    };
    for (const Case& c : cases) {
        Expected e;
        e.components = c.components;
        ExpectRead(c.line, e);
    }
}

TEST(SetupArgumentsTest, AnEmptyLineHasNoArguments) {
    SetupArguments a;
    EXPECT_TRUE(ParseSetupArguments("", a));
    // A blank line succeeds like a good one; the any flag is what tells them apart.
    EXPECT_FALSE(a.any);
    EXPECT_TRUE(ParseSetupArguments(" \t ", a));
    EXPECT_FALSE(a.any);
}

TEST(SetupArgumentsTest, BadLinesAreRefused) {
    // With the "C:\\" in front this makes 303 characters, too long for the log or the folder,
    // which must be refused and not cut.
    const std::string longName(300, 'x');
    const std::string longLog = "/LOG=C:\\" + longName;
    const std::string longFolder = "/D=C:\\" + longName;
    // Several entries are near misses of good lines: "/NORESTARTX" and "velmor" must not match by
    // their beginning, "10" must not be read as component 1, and "/D= /S" must not take the switch
    // for a folder.
    const char* lines[] = {
        "/X",
        "/S /BOGUS",
        "S",
        "/S extra",
        "//S",
        "/SILENT",
        "/NORESTARTX",
        "/D=",
        "/D=   ",
        "/D= /S",
        "/D=C:\\x /S extra",
        "/D=\"\"",
        "/D=\"C:\\unclosed",
        "/LOG=",
        "/LOG=\"C:\\unclosed",
        "/COMPONENTS=",
        "/COMPONENTS=velmora,",
        "/COMPONENTS=,velmora",
        "/COMPONENTS=6",
        "/COMPONENTS=10",
        "/COMPONENTS=velmora,drums",
        "/COMPONENTS=velmor",
        "/COMPONENTS=velmora pipe",
        "/D",
        "/LOG",
        longLog.c_str(),
        longFolder.c_str(),
    };
    for (const char* line : lines) {
        SetupArguments a;
        EXPECT_FALSE(ParseSetupArguments(line, a)) << line;
        // Set for refused lines as well, so a caller can tell a bad line from an empty one.
        EXPECT_TRUE(a.any) << line;
    }
}

TEST(SetupArgumentsTest, ASilentSwitchIsSeenBesideABadOne) {
    // So that a refused unattended line shows no usage box.
    for (const char* line : {"/BOGUS /S", "/S /BOGUS", "/BOGUS -s /D=C:\\x"}) {
        SetupArguments a;
        EXPECT_FALSE(ParseSetupArguments(line, a)) << line;
        EXPECT_TRUE(a.unattended) << line;
    }
}

}  // namespace
}  // namespace vl::testing
