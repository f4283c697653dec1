// The uninstaller with /S: it removes without asking and without any window, takes the answers
// a user would not be there to give, and ends with its usual exit codes.
#include <string>
#include <vector>

#include "uninstall/uninstall_result.h"
#include "uninstall/uninstall_run.h"
#include "uninstall_support.h"

namespace vl::testing {
namespace {

// Calls the uninstaller's entry point directly against a fake machine and checks its exit code,
// what it shows and what it leaves behind. The tests install first, then uninstallWith starts the
// run from a fresh state, and the fake windows and files tell the outcome. With nothing on screen,
// the log at this path is where the questions, answers and messages can be read back.
constexpr char kLog[] = "C:\\u.log";

// The finisher's copy, and the system's deletion of it at the next start.
Machine WithFinisherCopy(Machine m) {
    m.files.push_back("WINDOWS\\TEMP\\vlu1A2B.tmp = the uninstaller");
    // Machines are compared as a whole, so the added file must stand at its sorted place, not at
    // the end.
    std::sort(m.files.begin(), m.files.end());
    // Nothing follows the arrow: a pending move without a target is a deletion.
    m.pending.push_back("C:\\WINDOWS\\TEMP\\vlu1A2B.tmp -> ");
    return m;
}

class UnattendedUninstall : public UninstallTest {
  protected:
    int uninstallWith(const char* arguments) {
        // The reset comes before PrepareUninstallerState, so that nothing the install left in
        // State() reaches this run.
        State() = SetupState{};
        PrepareUninstallerState();
        fake.process.started.clear();
        return UninstallerMain(arguments);
    }
    void expectNoWindow() {
        // The streamed front() is evaluated only when the check fails, that is when there is a box
        // to name.
        EXPECT_TRUE(fake.windows.boxes.empty()) << fake.windows.boxes.front().text;
        EXPECT_TRUE(fake.windows.dialogsShown.empty());
        EXPECT_EQ(fake.windows.lastWindow("Uninstalling"), nullptr);
    }
};

TEST_F(UnattendedUninstall, RemovesEverythingWithoutAnyWindow) {
    const Machine before = machine();
    install();
    EXPECT_EQ(uninstallWith("/S"), kUninstallDone);
    expectNoWindow();
    finish();
    EXPECT_EQ(machine(), WithFinisherCopy(before));
}

TEST_F(UnattendedUninstall, TheLogNamesEachItemAndTheMessage) {
    install();
    // The install did not put this file there, so the log must name it as left behind, and the run
    // still counts as done.
    fake.files.writeFile(at("notes.txt"), "my notes");
    EXPECT_EQ(uninstallWith("-s -log=C:\\u.log"), kUninstallDone);
    expectNoWindow();
    const std::string log = fake.files.readFile(kLog).value_or("");
    for (const char* part :
         {"Velmora 2.21 Uninstall, unattended\r\n", "Question: Do you want to remove Velmora",
          "Answer: Yes\r\n", "Removing C:\\Program Files\\Velmora\\vl.exe\r\n",
          "Removing The registry entries\r\n",
          "Message: Velmora was removed from your computer, "
          "except for what is named below.",
          "    C:\\Program Files\\Velmora\\notes.txt\r\n", "Exit code 0\r\n"})
        EXPECT_NE(log.find(part), std::string::npos) << part << " not in:\n" << log;
}

TEST_F(UnattendedUninstall, WithoutUninstallInformationNothingIsRemovedOrShown) {
    install();
    fake.files.deleteFile(logFile().c_str());
    EXPECT_EQ(uninstallWith("/S /LOG=C:\\u.log"), kUninstallNoLog);
    expectNoWindow();
    EXPECT_TRUE(fake.files.exists(at("vl.exe")));
    EXPECT_NE(fake.files.readFile(kLog).value_or("").find("Exit code 3"), std::string::npos);
}

// The usage too: /S cannot show it, and a line that asks for it never removes.
TEST_F(UnattendedUninstall, ABadSwitchBesideSRemovesNothingAndShowsNothing) {
    install();
    // /S stands before and after the refused word, and one install serves all four lines because
    // none may remove anything.
    for (const char* line : {"/S /QUIET /LOG=C:\\u.log", "/LOG=C:\\u.log -x /S",
                             "/S /? /LOG=C:\\u.log", "-? /LOG=C:\\u.log -s"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(uninstallWith(line), kUninstallBadCommandLine);
        expectNoWindow();
        EXPECT_TRUE(fake.files.exists(at("vl.exe")));
        EXPECT_NE(fake.files.readFile(kLog).value_or("").find("The command line is not valid"),
                  std::string::npos);
    }
}

TEST_F(UnattendedUninstall, OtherArgumentsLeaveTheUninstallerAsItWas) {
    install();
    // Queued as the dialog's result: without /S the question is still asked.
    fake.windows.endCodes = {2};  // No
    EXPECT_EQ(uninstallWith("/BOGUS"), kUninstallDeclined);
    EXPECT_EQ(fake.windows.dialogsShown, (std::vector<std::string>{"AskUninstall"}));
}

}  // namespace
}  // namespace vl::testing
