/*
 * Drives the page that picks the install folder through fake windows, drives and a fake shell, and
 * checks its controls, the folder in State() and the figures in DirectoryPage(). Opening the page
 * fills the controls and measures the folder's drive. Typing and browsing store a new folder at
 * once and measure again when the drive changes. Next reads the edit control once more, checks the
 * path, the drive and the free space, and ends the page if these pass or the user accepts the lack
 * of space. State().longestName sets the length limit, so it has to be set before the page is
 * opened.
 */
#include <cstring>
#include <string>

#include "dialogs/common_dialog.h"
#include "support/fake_test.h"
#include "ui/directory_page.h"

namespace vl::testing {
namespace {

// The texts are compared whole, so a changed word or line break in a message fails the tests.
constexpr char kInvalidPath[] =
    "The specified path is invalid.\nPlease specify the path to the folder on one\n"
    "of the disk drives such as C:, D:, etc.";
constexpr char kNotEnoughSpace[] =
    "The target drive does not have enough free space.\nProceed anyway?";
constexpr char kTruncated[] = "The selected path is too long and has been truncated";
// The letter is upper case even when the folder was typed with a lower-case one.
constexpr char kDriveQUnavailable[] =
    "The drive Q: is not available.\nPlease choose another folder.";

// Starts each test with three drives, a required size of five clusters and a folder limit of 217,
// the numbers that the boundary cases below are worked out from.
class DirectoryPageTest : public FakeTest {
  protected:
    DirectoryPageTest() {
        // The page's values sit in a shared object, so they go back to their defaults and no
        // figure from an earlier test can pass for a result.
        DirectoryPage() = DirectoryPageValues{};
        std::strcpy(State().caption, "Velmora 2.21 Install");
        State().longestName = 41;  // the packages as shipped
        State().selected[kProgramComponent] = 1;
        // The two disk sizes add up to 5 * 32768 = 163840 bytes, shown as "160 K". The tests with
        // 39 and 40 free clusters depend on this sum.
        SizesOf(kProgramComponent) = {100000, 4 * 32768, 20};
        SizesOf(kAlwaysInstalledComponent) = {1000, 32768, 10};
        // 8 * 512 * 1000 = 4096000 bytes, shown as "4000 K" and well above the requirement, so
        // moving to D: or E: raises no question about space.
        fake.files.addDrive('D', {8, 512, 1000});
        fake.files.addDrive('E', {8, 512, 1000});
    }

    // Makes a new page at every call and lets it initialise, which already measures the drive.
    // Free space, faults and the longest name must therefore be set up before the call.
    os::fake::FakeWindow& open() {
        os::fake::FakeWindow& page = fake.windows.makeWindow("Directory", DirectoryPageProc);
        page.send(os::kWmInitDialog);
        return page;
    }
    // What typing into the edit control does: the text changes, then EN_CHANGE arrives.
    static void type(os::fake::FakeWindow& page, const std::string& text) {
        // The text has to be in place before the notification, because the handler reads the
        // control when the notification arrives.
        page.item(kFolderEdit).text = text;
        page.command(kFolderEdit, os::kEnChange);
    }
    static std::string text(os::fake::FakeWindow& page, int id) { return page.item(id).text; }
    // Each query of a drive is one recorded call, so comparing this count before and after an
    // action shows whether a drive was measured.
    int measurements() const { return fake.faults.callCount("diskFreeSpace"); }
    // Only prepares the answer of the fake folder browser; pressing the browse button is what
    // opens it.
    void browseTo(const std::string& path) {
        fake.shell.browseChoice =
            os::fake::FakeShell::Choice{os::BrowseOutcome::Path, "name", path};
    }
};

TEST_F(DirectoryPageTest, FreeSpaceTextsAndTheCap) {
    struct Case {
        os::DiskFreeSpace space;
        // A double holds these byte counts exactly, while most of them are too large for a 32-bit
        // integer.
        double bytes;
        const char* shown;
        int kept;
    };
    // Up to and including 10 G the text is in K, above that in M, and the 1024 G case is in G.
    // Fractions are dropped: 5000000000 / 1024 = 4882812.5 becomes "4882812 K". The kept figure is
    // the smaller of the real one and 1879048192, which fits a signed 32-bit integer.
    const Case cases[] = {
        {{1, 1000, 5000000}, 5000000000.0, "4882812 K", 1879048192},
        {{8, 512, 2621440}, 10737418240.0, "10485760 K", 1879048192},  // exactly 10 G
        {{407, 53, 497771}, 10737418241.0, "10240 M", 1879048192},     // one byte more
        {{64, 512, 33554432}, 1099511627776.0, "1024 G", 1879048192},
        {{1, 1000, 1000000}, 1000000000.0, "976562 K", 1000000000},
        {{8, 512, 458752}, 1879048192.0, "1835008 K", 1879048192},  // the cap itself
        {{1, 1, 0}, 0.0, "0 K", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Checks the table itself: the three factors must give the stated bytes, for example 407 *
        // 53 * 497771 = 10737418241. The cast comes first so that the product is formed in double
        // and cannot overflow.
        ASSERT_EQ(static_cast<double>(c.space.sectorsPerCluster) * c.space.bytesPerSector *
                      c.space.freeClusters,
                  c.bytes);
        char buffer[32];
        FormatFreeSpace(c.bytes, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.shown);
        EXPECT_EQ(CappedFreeBytes(c.bytes), c.kept);

        // The same figures once more through the page. They are set before open(), because opening
        // takes the measurement.
        fake.files.setFreeSpace('C', c.space);
        os::fake::FakeWindow& page = open();
        EXPECT_EQ(text(page, kAvailableLabel), "Available on C:");
        EXPECT_EQ(text(page, kAvailableText), c.shown);
        EXPECT_EQ(DirectoryPage().targetFreeBytes, c.kept);
    }
}

TEST_F(DirectoryPageTest, OpeningShowsTheFolderTheRequirementAndSetsTheTitle) {
    os::fake::FakeWindow& page = fake.windows.makeWindow("Directory", DirectoryPageProc);
    EXPECT_EQ(page.send(os::kWmInitDialog), 1);  // the dialog manager sets the focus
    EXPECT_EQ(text(page, kFolderEdit), "C:\\Program Files\\Velmora");
    EXPECT_EQ(text(page, kRequiredText), "160 K");  // 5 clusters: the always-installed one too
    // The fixture sets only the sizes per component; the sum is stored in State() by opening the
    // page.
    EXPECT_EQ(State().selectedDiskBytes, 5 * 32768);
    EXPECT_EQ(page.title, "Velmora 2.21 Install");
    // Drives are numbered from A: as 0, so C: is 2. A folder without a drive gives -1.
    EXPECT_EQ(DirectoryPage().shownDrive, 2);
}

TEST_F(DirectoryPageTest, TheEditLimitKeepsEveryPackagedFileWithinThePathLimit) {
    struct Case {
        int longestName, limit;
    };
    // The limit is 258 less the longest name, but at least 3, the length of a root such as "C:\".
    // So 41 gives 217 and 255 gives 3, while 300 would give -42 and is raised to 3.
    for (const Case& c : {Case{41, 217}, Case{0, 258}, Case{255, 3}, Case{300, 3}}) {
        State().longestName = c.longestName;
        EXPECT_EQ(TargetFolderLimit(), c.limit);
        EXPECT_EQ(open().item(kFolderEdit).textLimit, c.limit) << c.longestName;
    }
}

TEST_F(DirectoryPageTest, AStoredFolderLongerThanTheLimitIsCutSilently) {
    State().longestName = 250;  // limit 8
    std::strcpy(State().targetFolder, "E:\\Apps\\Velmora");
    os::fake::FakeWindow& page = open();
    // The stored folder itself is cut, not just the text shown, so both stay the same. "E:\Apps\"
    // is exactly 8 characters.
    EXPECT_STREQ(State().targetFolder, "E:\\Apps\\");
    EXPECT_EQ(text(page, kFolderEdit), "E:\\Apps\\");
    // Unlike a browsed path that is too long, a stored one is cut without a message.
    EXPECT_TRUE(fake.windows.boxes.empty());
}

TEST_F(DirectoryPageTest, TypingMeasuresOnlyWhenTheDriveChanges) {
    os::fake::FakeWindow& page = open();
    // Opening has measured C: once; the later counts are relative to this.
    const int atOpen = measurements();
    EXPECT_EQ(atOpen, 1);
    type(page, "C:\\Games");
    EXPECT_EQ(measurements(), atOpen);  // still C:
    type(page, "D:\\Games");
    EXPECT_EQ(measurements(), atOpen + 1);
    EXPECT_EQ(text(page, kAvailableLabel), "Available on D:");
    EXPECT_EQ(text(page, kAvailableText), "4000 K");
    // The folder changes but its drive does not, so the figure on show still holds and no query is
    // made.
    type(page, "D:\\Games\\Synth");
    EXPECT_EQ(measurements(), atOpen + 1);
    EXPECT_STREQ(State().targetFolder, "D:\\Games\\Synth");  // every change is stored at once
}

TEST_F(DirectoryPageTest, OtherEditNotificationsChangeNothing) {
    os::fake::FakeWindow& page = open();
    // Differs from the stored folder, so a handler that read the control on other notifications as
    // well would be noticed.
    page.item(kFolderEdit).text = "D:\\Other";
    EXPECT_EQ(page.command(kFolderEdit, 0x0100), 0);  // EN_SETFOCUS
    EXPECT_STREQ(State().targetFolder, "C:\\Program Files\\Velmora");
}

TEST_F(DirectoryPageTest, AFolderThatIsNoDrivePathEmptiesTheLabelsAndKeepsTheLastFigure) {
    // Below the cap, so the figure is kept unrounded and can be recognised after the labels have
    // been emptied.
    fake.files.setFreeSpace('C', {1, 1000, 1000000});
    os::fake::FakeWindow& page = open();
    type(page, "\\\\server\\share");
    EXPECT_EQ(text(page, kAvailableLabel), "");
    EXPECT_EQ(text(page, kAvailableText), "");
    // Emptying the labels does not reset the number: it still belongs to C:, while the shown drive
    // of -1 says that no drive is on display.
    EXPECT_EQ(DirectoryPage().targetFreeBytes, 1000000000);
    EXPECT_EQ(DirectoryPage().shownDrive, -1);
    type(page, "");
    // Still the one query from opening: neither the network path nor the empty text names a drive
    // to measure.
    EXPECT_EQ(measurements(), 1);
}

TEST_F(DirectoryPageTest, ALowerCaseDriveWithASlashIsValid) {
    os::fake::FakeWindow& page = open();
    type(page, "d:/apps");
    EXPECT_EQ(text(page, kAvailableLabel), "Available on D:");
    EXPECT_EQ(page.command(kPageNext), 1);
    EXPECT_TRUE(page.ended);
    EXPECT_EQ(page.endCode, kPageNext);
    // Stored as typed. The upper-case letter appears in the label alone.
    EXPECT_STREQ(State().targetFolder, "d:/apps");
}

TEST_F(DirectoryPageTest, NextRejectsAnInvalidFolderAndKeepsThePage) {
    // Nothing at all, a name without a drive, a drive without a separator (which Windows takes as
    // relative to the current folder of C:), and a network path.
    for (const char* typed : {"", "Program Files", "C:Velmora", "\\\\server\\share\\Velmora"}) {
        fake.windows.boxes.clear();
        os::fake::FakeWindow& page = open();
        type(page, typed);
        // 1 means that the command was handled, not that the page may end; ended tells the two
        // apart.
        EXPECT_EQ(page.command(kPageNext), 1);
        EXPECT_FALSE(page.ended) << typed;
        ASSERT_EQ(fake.windows.messageTexts(), std::vector<std::string>{kInvalidPath}) << typed;
        EXPECT_EQ(fake.windows.boxes[0].owner, page.handle());
        EXPECT_EQ(fake.windows.boxes[0].title, "Velmora 2.21 Install");
        EXPECT_EQ(fake.windows.boxes[0].flags, os::kMbOk);
        EXPECT_EQ(text(page, kFolderEdit), typed);  // the text as typed
    }
}

// A folder name that ends in a dot or a space is another spelling of the name without them.
TEST_F(DirectoryPageTest, NextRejectsAFolderNameEndingInADotOrASpace) {
    // The rule applies to every name in the path, not just the last, and "." and ".." fall under
    // it as well. Separators at the end or doubled make no name, and a dot or space at the start
    // or inside a name is allowed.
    struct Case {
        const char* typed;
        bool valid;
    } cases[] = {
        {"C:\\Apps\\Velmora.", false},
        {"C:\\Apps\\Velmora..", false},
        {"C:\\Apps\\Velmora ", false},
        {"C:\\Apps.\\Velmora", false},
        {"C:\\Apps \\Velmora", false},
        {"C:/Apps./Velmora", false},
        {"C:\\Apps\\Velmora.\\", false},
        {"C:\\.", false},
        {"C:\\..\\Velmora", false},
        {"C:\\Apps\\Velmora\\", true},
        {"C:\\Apps\\Vel.mora", true},
        {"C:\\My Apps\\Velmora 2.21", true},
        {"C:\\ Velmora", true},
        {"C:\\.Velmora", true},
        {"C:\\", true},
        {"C:\\\\Velmora", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fake.windows.boxes.clear();
        os::fake::FakeWindow& page = open();
        type(page, c.typed);
        EXPECT_EQ(page.command(kPageNext), 1);
        EXPECT_EQ(page.ended, c.valid);
        // A valid folder must raise no box at all, which also shows that the space was sufficient.
        EXPECT_EQ(fake.windows.messageTexts(),
                  c.valid ? std::vector<std::string>{} : std::vector<std::string>{kInvalidPath});
        // Typing stores the folder at once, so a rejected one is in State() too; it is the page
        // staying open that keeps it from being used.
        EXPECT_STREQ(State().targetFolder, c.typed);
    }
}

TEST_F(DirectoryPageTest, NextReadsTheEditControlItself) {
    // A change that arrived without its notification is still taken.
    os::fake::FakeWindow& page = open();
    // Set without a notification, so State() still holds the old folder until Next reads the
    // control.
    page.item(kFolderEdit).text = "D:\\Direct";
    page.command(kPageNext);
    EXPECT_EQ(page.endCode, kPageNext);
    EXPECT_STREQ(State().targetFolder, "D:\\Direct");
}

TEST_F(DirectoryPageTest, TooLittleFreeSpaceAsksAndOnlyYesGoesOn) {
    fake.files.setFreeSpace('C', {8, 512, 39});  // 159744 bytes, one cluster short
    os::fake::FakeWindow& page = open();
    // One answer per box, in order: No leaves the page open, and the second press of Next asks
    // again and gets Yes.
    fake.windows.answers = {os::kIdNo, os::kIdYes};
    page.command(kPageNext);
    EXPECT_FALSE(page.ended);
    page.command(kPageNext);
    EXPECT_TRUE(page.ended);
    EXPECT_EQ(page.endCode, kPageNext);
    ASSERT_EQ(fake.windows.boxes.size(), 2u);
    EXPECT_EQ(fake.windows.boxes[0].text, kNotEnoughSpace);
    EXPECT_EQ(fake.windows.boxes[0].flags, os::kMbYesNo);
    EXPECT_EQ(fake.windows.boxes[0].owner, page.handle());
}

TEST_F(DirectoryPageTest, FreeSpaceEqualToTheRequirementIsEnough) {
    // 40 * 4096 = 163840, the required size to the byte. Free space has to be smaller than the
    // requirement before the question comes up.
    fake.files.setFreeSpace('C', {8, 512, 40});  // exactly 5 clusters
    os::fake::FakeWindow& page = open();
    page.command(kPageNext);
    EXPECT_EQ(page.endCode, kPageNext);
    EXPECT_TRUE(fake.windows.boxes.empty());
}

TEST_F(DirectoryPageTest, AFailedQueryShowsNoFreeSpace) {
    // Access denied does not mean that the drive is missing, so Next treats the space as 0 and
    // asks the usual question instead of refusing the drive.
    fake.faults.failAlways("diskFreeSpace", os::kErrorAccessDenied);
    os::fake::FakeWindow& page = open();
    EXPECT_EQ(text(page, kAvailableText), "0 K");
    EXPECT_EQ(DirectoryPage().targetFreeBytes, 0);
    fake.windows.answers = {os::kIdNo};
    page.command(kPageNext);
    EXPECT_EQ(fake.windows.messageTexts(), std::vector<std::string>{kNotEnoughSpace});
}

// A drive that is not there measures as "0 K", as any failed measurement does; Next then says
// that the drive is not available instead of offering to go on to a folder that cannot be made.
TEST_F(DirectoryPageTest, NextRefusesADriveThatIsNotAvailable) {
    os::fake::FakeWindow& page = open();
    // Two spellings of one drive: lower case and forward slashes must lead to the same label and
    // the same message.
    for (const char* typed : {"Q:\\Velmora", "q:/apps/velmora"}) {
        SCOPED_TRACE(typed);
        fake.windows.boxes.clear();
        type(page, typed);
        EXPECT_EQ(text(page, kAvailableLabel), "Available on Q:");
        EXPECT_EQ(text(page, kAvailableText), "0 K");
        EXPECT_EQ(page.command(kPageNext), 1);
        EXPECT_FALSE(page.ended);
        ASSERT_EQ(fake.windows.messageTexts(), std::vector<std::string>{kDriveQUnavailable});
        EXPECT_EQ(fake.windows.boxes[0].owner, page.handle());
        EXPECT_EQ(fake.windows.boxes[0].title, "Velmora 2.21 Install");
        EXPECT_EQ(fake.windows.boxes[0].flags, os::kMbOk);
        EXPECT_EQ(text(page, kAvailableText), "0 K");  // the label as the measurement left it
        EXPECT_STREQ(State().targetFolder, typed);
        EXPECT_EQ(text(page, kFolderEdit), typed);
    }
    // Another drive is taken as usual.
    type(page, "D:\\Velmora");
    // Removes the refusal from the last round, so the check below sees only what Next does with
    // D:.
    fake.windows.boxes.clear();
    page.command(kPageNext);
    EXPECT_EQ(page.endCode, kPageNext);
    EXPECT_TRUE(fake.windows.boxes.empty());
}

TEST_F(DirectoryPageTest, ADriveThatComesAfterItsFirstMeasurementIsTaken) {
    os::fake::FakeWindow& page = open();
    type(page, "Q:\\Velmora");
    EXPECT_EQ(text(page, kAvailableText), "0 K");
    fake.files.addDrive('Q', {8, 512, 1000});  // a disc inserted, a network drive connected
    // Taken after typing has measured the absent drive, so the one extra query is made by Next.
    // Without it the old failure would go on refusing a drive that is now there.
    const int before = measurements();
    page.command(kPageNext);
    EXPECT_EQ(measurements(), before + 1);
    EXPECT_EQ(page.endCode, kPageNext);
    EXPECT_TRUE(fake.windows.boxes.empty());
    // Next also renews the label, so it no longer shows the figure of the failed measurement.
    EXPECT_EQ(text(page, kAvailableText), "4000 K");
}

TEST_F(DirectoryPageTest, OnlyAFailureThatSaysTheDriveIsMissingRefusesIt) {
    struct Case {
        std::uint32_t error;
        const char* shown;
    };
    // The first three errors mean that there is no usable drive, and Next refuses. The last one
    // leaves the drive in place with 0 bytes known, which leads to the question about space.
    const Case cases[] = {
        {os::kErrorPathNotFound, kDriveQUnavailable},
        {15, kDriveQUnavailable},                   // ERROR_INVALID_DRIVE
        {21, kDriveQUnavailable},                   // ERROR_NOT_READY: a drive without its disc
        {os::kErrorAccessDenied, kNotEnoughSpace},  // the drive is there, its figures not ours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The drive exists in the fake, so the failure comes from the planted error and from
        // nothing else.
        fake.files.addDrive('Q', {8, 512, 1000});
        // Planted for every call, because typing measures the drive and Next measures it again.
        fake.faults.failAlways("diskFreeSpace", c.error);
        fake.windows.boxes.clear();
        // Answers the space question of the last case; the other messages merely inform.
        fake.windows.answers = {os::kIdNo};
        os::fake::FakeWindow& page = open();
        type(page, "Q:\\Velmora");
        EXPECT_EQ(text(page, kAvailableText), "0 K");
        page.command(kPageNext);
        EXPECT_FALSE(page.ended);
        EXPECT_EQ(fake.windows.messageTexts(), std::vector<std::string>{c.shown});
        fake.faults.clear();
    }
}

TEST_F(DirectoryPageTest, BackAndLeavingAreTheCommonBehaviour) {
    os::fake::FakeWindow& page = open();
    page.item(kFolderEdit).text = "D:\\Unread";  // no notification: Back must not read it
    page.command(kPageBack);
    EXPECT_EQ(page.endCode, kPageBack);
    EXPECT_STREQ(State().targetFolder, "C:\\Program Files\\Velmora");

    // A second page, since the first has ended. Leaving asks for confirmation, and No must keep
    // this one open.
    os::fake::FakeWindow& again = open();
    fake.windows.answers = {os::kIdNo};
    EXPECT_EQ(again.command(kPageLeave), 1);
    EXPECT_FALSE(again.ended);
    EXPECT_EQ(fake.windows.boxes.back().text,
              "The Velmora setup is not complete.\nAre you sure you want to leave?");
}

TEST_F(DirectoryPageTest, BrowsingAppendsTheProductFolderUnlessItIsThere) {
    struct Case {
        const char* chosen;
        const char* stored;
    };
    // "\Velmora" is added unless the last whole name already is that, in upper or lower case and
    // after either separator. "E:\" gets no second separator, and "ToolsVelmora" merely ends in
    // the word, so it still gets the folder.
    for (const Case& c :
         {Case{"E:\\Tools", "E:\\Tools\\Velmora"}, Case{"E:\\Tools\\velmora", "E:\\Tools\\velmora"},
          Case{"E:\\Tools\\VELMORA", "E:\\Tools\\VELMORA"}, Case{"E:\\", "E:\\Velmora"},
          Case{"E:\\Tools/Velmora", "E:\\Tools/Velmora"},
          Case{"E:\\ToolsVelmora", "E:\\ToolsVelmora\\Velmora"}}) {
        // State() still holds the result of the previous case here; a browsed folder replaces it
        // completely.
        os::fake::FakeWindow& page = open();
        browseTo(c.chosen);
        EXPECT_EQ(page.command(kBrowseButton), 1);
        EXPECT_STREQ(State().targetFolder, c.stored) << c.chosen;
        EXPECT_EQ(text(page, kFolderEdit), c.stored);
        EXPECT_EQ(text(page, kAvailableLabel), "Available on E:");
    }
    EXPECT_EQ(fake.shell.browseTitle, "Select a folder to install to:");
    EXPECT_TRUE(fake.windows.boxes.empty());
}

TEST_F(DirectoryPageTest, TheBrowserStartsFromTheFolderAndCancelChangesNothing) {
    os::fake::FakeWindow& page = open();
    type(page, "D:\\Start");
    const int before = measurements();
    // An empty choice stands for a cancelled browser.
    fake.shell.browseChoice.reset();
    // Called directly for its result first, then through the button below, which must not disturb
    // the controls either.
    EXPECT_EQ(BrowseForTargetFolder(page.handle()), 0);
    EXPECT_EQ(fake.shell.browseStartName, "D:\\Start");
    EXPECT_EQ(page.command(kBrowseButton), 1);
    EXPECT_STREQ(State().targetFolder, "D:\\Start");
    EXPECT_EQ(text(page, kFolderEdit), "D:\\Start");
    EXPECT_EQ(text(page, kAvailableLabel), "Available on D:");
    EXPECT_EQ(measurements(), before);
}

TEST_F(DirectoryPageTest, AVirtualFolderLeavesItsNameWhichNextRejects) {
    os::fake::FakeWindow& page = open();
    fake.shell.browseChoice =
        os::fake::FakeShell::Choice{os::BrowseOutcome::NoPath, "Control Panel", ""};
    // 0 as for a cancel, yet the stored folder has changed to the bare name. A caller must not
    // take 0 to mean that State() is untouched.
    EXPECT_EQ(BrowseForTargetFolder(page.handle()), 0);
    EXPECT_STREQ(State().targetFolder, "Control Panel");
    page.command(kBrowseButton);
    // The button therefore refreshes the control whatever the result was, so that the user sees
    // the name that Next will reject.
    EXPECT_EQ(text(page, kFolderEdit), "Control Panel");
    EXPECT_EQ(text(page, kAvailableLabel), "");
    page.command(kPageNext);
    EXPECT_FALSE(page.ended);
    EXPECT_EQ(fake.windows.messageTexts(), std::vector<std::string>{kInvalidPath});
}

// Cut to the limit, a browsed folder would end inside a word ("...\\V"), naming a folder the
// user never chose: the choice is refused and the folder stays as typed.
TEST_F(DirectoryPageTest, ABrowsedPathBeyondTheLimitIsRefusedAndTheFolderKept) {
    // Gives a path on E: of exactly the wanted length, padded with 'a' and closed with the given
    // ending; the ending counts towards the length.
    const auto path = [](std::size_t length, const std::string& end = "") {
        std::string p = "E:\\";
        return p + std::string(length - p.size() - end.size(), 'a') + end;
    };
    struct Case {
        std::string chosen;
        const char* why;
    };
    // The limit is 217. 210 and the 8 of "\Velmora" make 218, one too many; 215 would leave room
    // for two characters of it. The third is 218 long without anything added.
    const Case cases[] = {
        {path(210), "the appended name would be cut to \\Velmor"},
        {path(215), "the appended name would be cut to \\V"},
        {path(218, "\\Velmora"), "already the product folder, one character too long"},
        {path(252), "no room even to append the name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fake.windows.boxes.clear();
        os::fake::FakeWindow& page = open();
        type(page, "D:\\Start\\Velmora");
        // Counted after typing, so D: is already measured; the refused path on E: must not cause
        // another query.
        const int before = measurements();
        browseTo(c.chosen);
        EXPECT_EQ(page.command(kBrowseButton), 1);
        EXPECT_STREQ(State().targetFolder, "D:\\Start\\Velmora");
        EXPECT_EQ(text(page, kFolderEdit), "D:\\Start\\Velmora");
        EXPECT_EQ(text(page, kAvailableLabel), "Available on D:");
        EXPECT_EQ(measurements(), before);
        ASSERT_EQ(fake.windows.messageTexts(), std::vector<std::string>{kTruncated});
        EXPECT_EQ(fake.windows.boxes[0].owner, page.handle());
        EXPECT_EQ(fake.windows.boxes[0].flags, os::kMbOk);
        // The kept folder is the one Next installs to.
        page.command(kPageNext);
        // The refusal leaves nothing behind that would stop Next from accepting the earlier
        // folder.
        EXPECT_EQ(page.endCode, kPageNext);
        EXPECT_STREQ(State().targetFolder, "D:\\Start\\Velmora");
    }
}

TEST_F(DirectoryPageTest, APathThatFitsExactlyIsNotReported) {
    std::string chosen = "E:\\";
    chosen += std::string(209 - chosen.size(), 'a');  // 209 + "\Velmora" = 217
    os::fake::FakeWindow& page = open();
    browseTo(chosen);
    page.command(kBrowseButton);
    // The limit is inclusive: a folder of exactly 217 characters is kept whole and without a
    // message.
    EXPECT_EQ(std::strlen(State().targetFolder), 217u);
    EXPECT_TRUE(fake.windows.boxes.empty());
}

// Under cp932 表 (95 5C) ends in the byte of '\': it neither ends a name nor separates the
// product folder, and no cut leaves its first byte alone. The single-byte answers are the old
// byte-wise ones.
TEST_F(DirectoryPageTest, FoldersAreReadByCharacterOfTheCodePage) {
    const std::string hyo = "\x95\x5C";
    struct Case {
        std::string browsed;
        std::string stored[2];  // under cp932, under a single-byte code page
    };
    // In "E:\表" a byte-wise reading sees a separator at the end and adds just "Velmora", while
    // cp932 sees a name and adds "\Velmora". In the second case the byte-wise reading finds the
    // product folder behind that byte, but cp932 finds one longer name and appends the folder. In
    // the third a real separator follows, so both agree.
    const Case browsed[] = {
        {"E:\\" + hyo, {"E:\\" + hyo + "\\Velmora", "E:\\" + hyo + "Velmora"}},
        {"E:\\x" + hyo + "Velmora",
         {"E:\\x" + hyo + "Velmora\\Velmora", "E:\\x" + hyo + "Velmora"}},
        {"E:\\" + hyo + "\\Velmora", {"E:\\" + hyo + "\\Velmora", "E:\\" + hyo + "\\Velmora"}},
    };
    // "E:\Apps" is 7 bytes, so the two-byte character would reach 9: cp932 drops it whole, and the
    // single-byte reading keeps its first byte. After "E:\App" it ends at 8 and stays under both,
    // with just the x cut off.
    struct Cut {
        std::string folder;
        std::string kept[2];
    };
    // The limit is 8 bytes: the 表 at bytes 7 and 8 does not fit whole.
    const Cut cuts[] = {
        {"E:\\Apps" + hyo, {"E:\\Apps", "E:\\Apps\x95"}},
        {"E:\\App" + hyo + "x", {"E:\\App" + hyo, "E:\\App" + hyo}},
    };
    for (int cp = 0; cp < 2; ++cp) {
        SCOPED_TRACE(cp == 0 ? "cp932" : "single-byte");
        if (cp == 0)
            fake.codePage.useCp932();
        else
            fake.codePage.useSingleByte();
        // Back to the limit of 217, because the second half of the previous round left it at 8.
        State().longestName = 41;
        for (const Case& c : browsed) {
            os::fake::FakeWindow& page = open();
            browseTo(c.browsed);
            EXPECT_EQ(page.command(kBrowseButton), 1);
            EXPECT_EQ(std::string(State().targetFolder), c.stored[cp]) << c.browsed;
        }
        State().longestName = 250;
        for (const Cut& c : cuts) {
            // A stored folder, and the same folder typed.
            std::strcpy(State().targetFolder, c.folder.c_str());
            os::fake::FakeWindow& page = open();
            EXPECT_EQ(std::string(State().targetFolder), c.kept[cp]) << c.folder;
            // type() sets the control's text directly, so the over-long folder reaches the
            // handler, which must make the same cut as opening does.
            type(page, c.folder);
            EXPECT_EQ(std::string(State().targetFolder), c.kept[cp]) << c.folder;
        }
    }
}

TEST_F(DirectoryPageTest, WithoutTheShellsAllocatorTheProcessEnds) {
    os::fake::FakeWindow& page = open();
    // The call itself fails here, which is neither a cancel nor a folder without a path, so the
    // page does not carry on as it does for those.
    fake.faults.failNth("browseForFolder", 1, 0);
    // The press is passed as a callback, so that the helper can run it and check how the process
    // ends.
    expectInternalError(248, [&] { page.command(kBrowseButton); });
}

}  // namespace
}  // namespace vl::testing
