// /LOG= never destroys a file: either program writes a new file or replaces an earlier log of
// ours, and refuses, as a bad command line that changes nothing, a folder, a path in a missing
// folder and every other existing file (the uninstall information among them). Each entry is
// in the file as soon as it is written, so that a killed run leaves its last step, and a
// question that the wizard would put in a box is answered No there, without a window.
#include <string>
#include <tuple>

#include "dialogs/common_dialog.h"
#include "dialogs/log_reporter.h"
#include "program_start_support.h"

namespace vl::testing {
namespace {

const std::string kEarlierLog =
    std::string(kLogHeader) + "\r\nVelmora 2.21 Install, unattended\r\nExit code 0\r\n";

struct LogCase {
    const char* name;
    const char* path;
    const char* existing;  // the file's bytes before the run, or null
    bool accepted;
};

const LogCase kLogCases[] = {
    {"a new file", "C:\\new.log", nullptr, true},
    {"an earlier log of ours", "C:\\old.log", kEarlierLog.c_str(), true},
    {"an earlier log named by a relative path", "C:\\old\\..\\old.log", kEarlierLog.c_str(), true},
    {"a folder", "C:\\Program Files", nullptr, false},
    {"a folder, with its separator", "C:\\Program Files\\", nullptr, false},
    {"a path in a missing folder", "C:\\Missing\\new.log", nullptr, false},
    {"a file of the system", "C:\\WINDOWS\\win.ini", "[windows]\r\nload=\r\n", false},
    {"a file whose first line only starts like ours", "C:\\notes.txt",
     "Velmora setup logs of mine\r\n", false},
    {"a file with our first line but no line end", "C:\\bare.txt", "Velmora setup log", false},
    {"the uninstall information", "C:\\Program Files\\Velmora\\_vlunins.dat", nullptr, false},
};

class LogTargetTest : public ProgramStartTest,
                      public ::testing::WithParamInterface<std::tuple<LogCase, Program>> {};

TEST_P(LogTargetTest, ANewFileOrOurLogIsWrittenAnythingElseIsABadCommandLine) {
    const auto& [c, program] = GetParam();
    if (c.existing != nullptr) fake.files.writeFile(c.path, c.existing);
    const Machine before = machine();
    const std::string path = c.path;
    const std::optional<std::string> bytesBefore = fake.files.readFile(path);

    const int code = start(program, "/S \"/LOG=" + path + "\"");
    EXPECT_TRUE(fake.windows.boxes.empty());
    EXPECT_TRUE(fake.windows.dialogsShown.empty());
    if (!c.accepted) {
        EXPECT_EQ(code,
                  program == Program::kSetup ? kExitBadCommandLine : kUninstallBadCommandLine);
        EXPECT_EQ(machine(), before);
        EXPECT_EQ(fake.files.readFile(path), bytesBefore);
        return;
    }
    EXPECT_NE(code, kExitBadCommandLine);
    const std::string log = fake.files.readFile(path).value_or("");
    EXPECT_EQ(
        log.rfind(std::string(kLogHeader) + "\r\n" + caption(program) + ", unattended\r\n", 0), 0u)
        << log;
    EXPECT_NE(log.find("Exit code " + std::to_string(code) + "\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Exit code 0\r\nExit code"), std::string::npos) << "appended:\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Cases, LogTargetTest,
                         ::testing::Combine(::testing::ValuesIn(kLogCases),
                                            ::testing::Values(Program::kSetup,
                                                              Program::kUninstaller)),
                         [](const ::testing::TestParamInfo<LogTargetTest::ParamType>& info) {
                             std::string name = std::string(ProgramName(std::get<1>(info.param))) +
                                                "_" + std::get<0>(info.param).name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(ProgramStartTest, TheWizardRefusesALogThatWouldDestroyAFileWithTheUsage) {
    fake.files.writeFile("C:\\WINDOWS\\win.ini", "[windows]\r\n");
    EXPECT_EQ(startSetup("/LOG=C:\\WINDOWS\\win.ini"), kExitBadCommandLine);
    ASSERT_EQ(fake.windows.boxes.size(), 1u);
    EXPECT_EQ(fake.windows.boxes[0].text, SetupUsage());
    EXPECT_EQ(fake.files.readFile("C:\\WINDOWS\\win.ini"), "[windows]\r\n");
    // Without /S the uninstaller heeds no switch, the log included: it asks and removes.
    EXPECT_EQ(startUninstaller("/LOG=C:\\Program Files\\Velmora\\_vlunins.dat"), kUninstallDone);
    EXPECT_FALSE(fake.files.exists("C:\\Program Files\\Velmora\\vl.exe"));
}

TEST_F(ProgramStartTest, EachEntryIsInTheFileAsSoonAsItIsWritten) {
    LogReporter log("C:\\cut.log");
    ASSERT_TRUE(log.writing());
    log.step("Extracting package 100 of 9");
    EXPECT_EQ(fake.files.readFile("C:\\cut.log"),
              std::string(kLogHeader) + "\r\nExtracting package 100 of 9\r\n");
    log.tell(nullptr, "Failed to write\nC:\\x");
    EXPECT_EQ(fake.files.readFile("C:\\cut.log"),
              std::string(kLogHeader) +
                  "\r\nExtracting package 100 of 9\r\nMessage: Failed to write\r\n    C:\\x\r\n");
}

TEST_F(ProgramStartTest, AQuestionOfABoxIsAnsweredNoInTheLogAndNothingIsShown) {
    LogReporter log("C:\\q.log");
    UseReporter(&log);
    os::fake::FakeWindow& owner = fake.windows.makeWindow("Directory");
    EXPECT_FALSE(Confirm(owner.handle(), "Short of room.\nProceed anyway?"));
    TellEvenWithoutOwner(nullptr, "Installation was not complete");
    UseReporter(nullptr);
    EXPECT_TRUE(fake.windows.boxes.empty());
    EXPECT_EQ(fake.files.readFile("C:\\q.log"),
              std::string(kLogHeader) +
                  "\r\nQuestion: Short of room.\r\n    Proceed anyway?\r\nAnswer: No\r\n"
                  "Message: Installation was not complete\r\n");
}

}  // namespace
}  // namespace vl::testing
