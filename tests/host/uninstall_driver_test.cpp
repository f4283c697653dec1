// The pipe driver's removal: the shared count, the driver configuration of both families, the
// copies in the system directory and the deletion at the next start.
#include <string>
#include <vector>

#include "support/expected_keys.h"
#include "uninstall/contained_path.h"
#include "uninstall/driver_removal.h"
#include "uninstall_support.h"

namespace vl::testing {
namespace {

// A counted value drops by one and stops at zero, so a stored 0 gives 0 and does not wrap round to
// 0xFFFFFFFF. The count is unsigned: 0xFFFFFFFF is a large number here, not a negative one, and
// gives 0xFFFFFFFE. When the first argument is false the number is ignored, which is why 5 still
// gives 0.
TEST(UninstallDriverCount, OneReferenceFewerAndNeverBelowNothing) {
    const struct {
        bool counted;
        std::uint32_t count;
        std::uint32_t remaining;
    } cases[] = {
        {true, 1, 0},
        {true, 2, 1},
        {true, 7, 6},
        {true, 0, 0},
        {false, 0, 0},
        {false, 5, 0},  // not a count: ours is the last
        {true, 0xFFFFFFFFu, 0xFFFFFFFEu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemainingReferences(c.counted, c.count), c.remaining)
            << c.counted << " " << c.count;
}

// The flag picks the family's extension: true takes .dll, false takes .drv. Before it stands
// either "vemopipe" or "vemopi" with exactly two digits, in upper or lower case. Each .dll name is
// tried with both flags, since a name of one family must not pass in the other.
TEST(UninstallDriverNames, OnlyTheNamesTheSetupGives) {
    for (const char* name : {"vemopipe.dll", "VEMOPIPE.DLL", "vemopi00.dll", "vemopi99.dll"}) {
        EXPECT_TRUE(IsPipeDriverName(name, true)) << name;
        EXPECT_FALSE(IsPipeDriverName(name, false)) << name;
    }
    EXPECT_TRUE(IsPipeDriverName("vemopi42.drv", false));
    EXPECT_TRUE(IsPipeDriverName("Vemopipe.Drv", false));
    // Each name breaks one part of the pattern: one digit, three digits, letters for digits,
    // another extension, a folder in front, or text after the extension. Names with a folder part
    // must fail because a driver name is joined to the system directory, and "..\\" would lead out
    // of it.
    for (const char* name :
         {"vemopi1.dll", "vemopi100.dll", "vemopiab.dll", "vemopipe.exe", "..\\vemopipe.dll",
          "C:\\vemopipe.dll", "wdmaud.drv", "", "vemopi", "vemopi00.dllx", "xemopi00.dll"})
        EXPECT_FALSE(IsPipeDriverName(name, true)) << name;
}

// These tests call RemovePipeDriver directly instead of running the whole uninstaller. The
// installation's log and program stay in place, so a test can run the removal more than once and
// look at the machine in between.
class DriverRemovalTest : public UninstallTest {
  protected:
    // Without a name this gives the standard driver path of the family that is current at the time
    // of the call. After use9x() the same call names the .drv file, so paths must be asked for
    // after the switch.
    std::string driver(const char* name = nullptr) const {
        return fake.files.systemFolder + "\\" +
               (name   ? name
                : nt() ? "vemopipe.dll"
                       : "vemopipe.drv");
    }
    // Gives the stored bytes and not a number: a DWORD of 1 comes back as the bytes 1, 0, 0, 0. An
    // empty result means that the value is absent, so EXPECT_FALSE(count(...)) checks that the
    // entry has gone and would fail on a stored zero.
    std::optional<std::string> count(const std::string& path) const {
        auto v = fake.registry.value(hklm, kShared, path);
        return v ? std::optional<std::string>(v->data) : std::nullopt;
    }
    // The plan of the installation's log, as the uninstaller makes it.
    void removeDriver() {
        // A failed ASSERT leaves only this helper. The calling test goes on, with the report of
        // the previous removal still in place.
        UninstallLog log;
        ASSERT_EQ(log.load(logFile().c_str()), 1);
        RemovalPlan plan;
        ASSERT_EQ(plan.build(log, kInstallFolder, logFile().c_str(), program().c_str()), 1);
        // Both results are reset, so that what a test reads afterwards comes from this removal and
        // not from the installation or an earlier pass.
        State().rebootNeeded = 0;
        report = UninstallReport{};
        RemovePipeDriver(plan, kInstallFolder, report);
    }
    // On NT either entry alone counts as configured, so a test that expects false proves that both
    // the "midi" value and the description have gone. The description is looked up under
    // vemopipe.dll only, not under a numbered name.
    bool driverConfigured() const {
        if (nt())
            return fake.registry.value(hklm, kDrivers32, "midi").has_value() ||
                   fake.registry.value(hklm, kDescriptions, "vemopipe.dll").has_value();
        return fake.profiles.get("system.ini", "drivers", "MIDIVelmora").has_value();
    }

    UninstallReport report;
};

TEST_F(DriverRemovalTest, TheLastReferenceTakesEverythingInBothFamilies) {
    for (bool ntFamily : {true, false}) {
        SCOPED_TRACE(ntFamily ? "NT" : "9x");
        // The fixture starts in the NT family, so only the second pass has to switch.
        if (!ntFamily) use9x();
        install();
        ASSERT_TRUE(driverConfigured());
        removeDriver();
        EXPECT_EQ(report.notRemovedCount(), 0);
        EXPECT_FALSE(fake.files.exists(driver()));
        EXPECT_FALSE(count(driver()));
        EXPECT_FALSE(fake.registry.keyExists(hklm, kShared));  // a setup made it
        EXPECT_FALSE(fake.registry.value(hklm, kProduct, "VemoPipe"));
        EXPECT_FALSE(driverConfigured());
        // The length is given because the stored data includes its terminating null: ten
        // characters and the null make 11.
        EXPECT_EQ(fake.registry.value(hklm, kDrivers32, "wave")->data,
                  std::string("wdmaud.drv\0", 11));  // the system's own driver stays
        EXPECT_FALSE(fake.registry.keyExists(hklm, kDescriptions));
        EXPECT_EQ(fake.profiles.lines("system.ini", "drivers"), std::vector<std::string>{});
        EXPECT_EQ(State().rebootNeeded, 0);  // nothing waits for the next start
    }
}

TEST_F(DriverRemovalTest, InstalledTwiceIntoOneFolderOneUninstallTakesTheDriver) {
    for (bool ntFamily : {true, false}) {
        SCOPED_TRACE(ntFamily ? "NT" : "9x");
        if (!ntFamily) use9x();
        install();
        install();  // the earlier log lists the driver: its reference is counted already
        // The count is still 1, stored low byte first. The explicit length of 4 is needed, as a
        // plain literal would end at the first zero byte.
        ASSERT_EQ(count(driver()), std::string("\1\0\0\0", 4));
        removeDriver();
        EXPECT_EQ(report.notRemovedCount(), 0);
        EXPECT_FALSE(fake.files.exists(driver()));
        // A second installation can place a numbered copy beside the driver, so the first such
        // name is checked as well.
        EXPECT_FALSE(fake.files.exists(driver(nt() ? "vemopi00.dll" : "vemopi00.drv")));
        EXPECT_FALSE(count(driver()));
        EXPECT_FALSE(driverConfigured());
        EXPECT_FALSE(fake.registry.value(hklm, kProduct, "VemoPipe"));
    }
}

// Two folders count on one driver file. The first removal takes the count from 2 to 1 and must
// leave file, configuration and product value alone; only the step from 1 to 0 removes them.
TEST_F(DriverRemovalTest, AnotherFoldersReferenceKeepsTheDriverAsItIs) {
    fake.files.addDrive('D');
    install("D:\\Velmora");
    install();  // another folder: one more reference
    ASSERT_EQ(count(driver()), std::string("\2\0\0\0", 4));
    removeDriver();
    EXPECT_EQ(count(driver()), std::string("\1\0\0\0", 4));
    EXPECT_TRUE(fake.files.exists(driver()));
    EXPECT_TRUE(driverConfigured());
    EXPECT_TRUE(fake.registry.value(hklm, kProduct, "VemoPipe"));
    // The same log serves again and stands in for the other folder's uninstall.
    removeDriver();
    EXPECT_FALSE(fake.files.exists(driver()));
    EXPECT_FALSE(driverConfigured());
}

// The file, the product value and a count of 1 look just like a last reference of our own. Only
// the log of this installation shows that it never brought the driver, so the removal must go by
// the plan: going by the registry would take the count to 0 and delete another installation's
// driver.
TEST_F(DriverRemovalTest, AnInstallationWithoutTheDriverLeavesAnotherOnesAlone) {
    install(kInstallFolder, false);
    // The driver of another installation.
    fake.files.writeFile(driver(), DriverFileBytes());
    fake.registry.setString(hklm, kProduct, "VemoPipe", "vemopipe.dll");
    fake.registry.setDword(hklm, kShared, driver(), 1);
    removeDriver();
    EXPECT_TRUE(fake.files.exists(driver()));
    EXPECT_EQ(count(driver()), std::string("\1\0\0\0", 4));
}

// The file to delete is named by a registry value that anyone may have changed. A name outside the
// setup's pattern stops the deletion, even of the real driver file, and is reported once.
TEST_F(DriverRemovalTest, AnEntryOfAnUnknownNameDeletesNothing) {
    install();
    fake.files.writeFile(fake.files.systemFolder + "\\kernel32.dll", "system");
    fake.registry.setString(hklm, kProduct, "VemoPipe", "kernel32.dll");
    removeDriver();
    EXPECT_EQ(report.notRemovedCount(), 1);
    EXPECT_TRUE(fake.files.exists(fake.files.systemFolder + "\\kernel32.dll"));
    EXPECT_TRUE(fake.files.exists(driver()));
}

// The text case stores "2" as a string. If it were read as a number, one reference would remain
// and the driver would stay; because the type is wrong it is no count, and the removal goes ahead
// as for the last reference.
TEST_F(DriverRemovalTest, AMissingOrMalformedCountCountsOursAsTheLast) {
    for (const char* form : {"missing", "text"}) {
        SCOPED_TRACE(form);
        install();
        if (std::string(form) == "missing") {
            os::RegKey key = 0;
            ASSERT_EQ(fake.registry.openKey(hklm, kShared, os::kKeyAllAccess, key), 0);
            fake.registry.deleteValue(key, driver().c_str());
            fake.registry.closeKey(key);
        } else {
            fake.registry.setString(hklm, kShared, driver(), "2");
        }
        removeDriver();
        EXPECT_FALSE(fake.files.exists(driver()));
        EXPECT_FALSE(count(driver()));
    }
}

TEST_F(DriverRemovalTest, OnlyCopiesThatCarryTheMarkerAreDeleted) {
    // vemopipe.dll is a foreign file, so the driver went to vemopi00.dll; a reinstallation
    // without a restart placed vemopi01.dll to replace it at the next start.
    fake.files.writeFile(driver(), "someone else's file");
    install();
    ASSERT_EQ(fake.registry.value(hklm, kProduct, "VemoPipe")->data,
              std::string("vemopi00.dll\0", 13));
    install();
    ASSERT_TRUE(fake.files.exists(driver("vemopi01.dll")));
    // The count is set to 1 outright, so that this removal is the last one whatever the two
    // installations left there.
    fake.registry.setDword(hklm, kShared, driver("vemopi00.dll"), 1);
    removeDriver();
    EXPECT_EQ(fake.files.readFile(driver()), "someone else's file");
    EXPECT_FALSE(fake.files.exists(driver("vemopi00.dll")));
    EXPECT_FALSE(fake.files.exists(driver("vemopi01.dll")));
}

// The name is right but the content is not, so the file is kept. The report must give the reason
// along with the path.
TEST_F(DriverRemovalTest, ADriverFileThatIsNotRecognisedStaysAndIsReported) {
    install();
    fake.files.writeFile(driver(), "replaced by someone");
    removeDriver();
    EXPECT_EQ(fake.files.readFile(driver()), "replaced by someone");
    ASSERT_EQ(report.notRemovedCount(), 1);
    char text[1024];
    report.format(text, sizeof text);
    EXPECT_NE(std::string(text).find(driver() + " (not recognised as the Vemo Pipe driver)"),
              std::string::npos)
        << text;
}

TEST_F(DriverRemovalTest, ACopyInUseGoesAtTheNextStartTheFamilysOwnWay) {
    for (bool ntFamily : {true, false}) {
        SCOPED_TRACE(ntFamily ? "NT" : "9x");
        if (!ntFamily) use9x();
        install();
        fake.files.setInUse(driver(), true);
        removeDriver();
        // A deletion put off to the next start counts as done, not as a failure, but it does ask
        // for a restart.
        EXPECT_EQ(report.notRemovedCount(), 0);
        EXPECT_TRUE(fake.files.exists(driver()));
        EXPECT_EQ(State().rebootNeeded, 1);
        // The configuration goes at once although the file is still there, so the system is not
        // left pointing to a driver that is about to vanish.
        EXPECT_FALSE(driverConfigured());
        if (ntFamily) {
            // An empty target in a pending rename means that the file is deleted at the next
            // start.
            EXPECT_EQ(fake.files.pendingRenames,
                      (std::vector<std::pair<std::string, std::string>>{{driver(), ""}}));
        } else {
            // The short form of the path; "C:\WINDOWS\SYSTEM" is one already.
            EXPECT_EQ(fake.profiles.lines("wininit.ini", "rename"),
                      (std::vector<std::string>{"NUL=C:\\WINDOWS\\SYSTEM\\vemopipe.drv"}));
        }
        // Released while driver() still names this family's file; after use9x() it would name
        // another one.
        fake.files.setInUse(driver(), false);
    }
}

// 95/98/Me: a reinstallation over a loaded copy scheduled its own copy to replace it at the next
// start. The uninstaller takes both copies; the line that named the one deleted now goes with
// it, whether the loaded one is deleted now or at the next start.
TEST_F(DriverRemovalTest, NoReplacementAtTheNextStartNamesACopyThatIsGone) {
    use9x();
    const std::string replacement =
        "C:\\WINDOWS\\SYSTEM\\vemopipe.drv=C:\\WINDOWS\\SYSTEM\\vemopi00.drv";
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "the earlier copy in use" : "nothing in use");
        install();
        fake.profiles.setLines("wininit.ini", "rename", {"C:\\OTHER.DLL=C:\\NEW.DLL"});
        install();
        ASSERT_EQ(fake.profiles.lines("wininit.ini", "rename"),
                  (std::vector<std::string>{"C:\\OTHER.DLL=C:\\NEW.DLL", replacement}));
        fake.files.setInUse(driver(), loaded);
        removeDriver();
        EXPECT_FALSE(fake.files.exists(driver("vemopi00.drv")));
        std::vector<std::string> expected = {"C:\\OTHER.DLL=C:\\NEW.DLL"};
        if (loaded) expected.push_back("NUL=C:\\WINDOWS\\SYSTEM\\vemopipe.drv");
        EXPECT_EQ(fake.profiles.lines("wininit.ini", "rename"), expected);
        fake.files.setInUse(driver(), false);
        fake.files.deleteFile(driver().c_str());
        fake.profiles.setLines("wininit.ini", "rename", {});
    }
}

// NT: the same for the system's pending operations, which the reinstallation queued with the
// short form of the system folder and the uninstaller names in its long form.
TEST_F(DriverRemovalTest, NoPendingReplacementNamesACopyThatIsGone) {
    using Renames = std::vector<std::pair<std::string, std::string>>;
    const Renames others = {{"C:\\NEW.DLL", "C:\\OTHER.DLL"}, {"C:\\OLD.DLL", ""}};
    fake.files.systemFolder = "C:\\WINDOWS\\System Files";
    fake.files.makeFolder(fake.files.systemFolder);
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "the earlier copy in use" : "nothing in use");
        install();
        fake.files.pendingRenames = others;
        install();
        ASSERT_EQ(fake.files.pendingRenames.size(), 3u);
        ASSERT_EQ(fake.files.pendingRenames[2].first, "C:\\WINDOWS\\SYSTEM~1\\vemopi00.dll");
        fake.files.setInUse(driver(), loaded);
        removeDriver();
        EXPECT_FALSE(fake.files.exists(driver("vemopi00.dll")));
        Renames expected = others;
        if (loaded) expected.emplace_back(driver(), "");
        EXPECT_EQ(fake.files.pendingRenames, expected);
        fake.files.setInUse(driver(), false);
        fake.files.deleteFile(driver().c_str());
        fake.files.pendingRenames.clear();
    }
}

// A driver file that a program holds open without sharing cannot be read: it cannot be told
// to be the driver. Nothing of the driver goes, so that the driver stays whole for a later run,
// which removes it once the file can be read.
TEST_F(DriverRemovalTest, ADriverFileNobodyMayReadKeepsTheWholeDriverForALaterRun) {
    for (bool ntFamily : {true, false}) {
        SCOPED_TRACE(ntFamily ? "NT" : "9x");
        if (!ntFamily) use9x();
        install();
        // The log is loaded and the plan built before the fault is set, since loading the log
        // opens a stream too. That is why removeDriver() cannot be used here.
        UninstallLog log;
        ASSERT_EQ(log.load(logFile().c_str()), 1);
        RemovalPlan plan;
        ASSERT_EQ(plan.build(log, kInstallFolder, logFile().c_str(), program().c_str()), 1);
        const Machine before = machine();
        State().rebootNeeded = 0;
        fake.files.setInUse(driver(), true);
        // Being in use only blocks the deletion; the test above shows that such a file can still
        // be read and recognised. The refused open is what makes this file impossible to check.
        fake.faults.failAlways("openStream", os::kErrorSharingViolation);
        report = UninstallReport{};
        EXPECT_EQ(RemovePipeDriver(plan, kInstallFolder, report), DriverRemoval::kLeftForLater);
        // The whole machine is compared, so an early change to the count, the configuration or the
        // product value would show up here.
        EXPECT_EQ(machine(), before);
        EXPECT_TRUE(fake.files.pendingRenames.empty());
        EXPECT_EQ(State().rebootNeeded, 0);
        ASSERT_EQ(report.notRemovedCount(), 1);
        char text[1024];
        report.format(text, sizeof text);
        EXPECT_NE(std::string(text).find(driver() + " (held open by another program, so it "
                                                    "cannot be checked: the Vemo Pipe driver "
                                                    "stays installed until the uninstall is run "
                                                    "again)"),
                  std::string::npos)
            << text;

        fake.faults.clear();
        fake.files.setInUse(driver(), false);
        report = UninstallReport{};
        // The same plan works again, which shows that the refused run used nothing up.
        EXPECT_EQ(RemovePipeDriver(plan, kInstallFolder, report), DriverRemoval::kRemoved);
        EXPECT_EQ(report.notRemovedCount(), 0);
        EXPECT_FALSE(fake.files.exists(driver()));
        EXPECT_FALSE(driverConfigured());
        EXPECT_FALSE(count(driver()));
    }
}

// Another copy that nobody may read is left alone and named; the driver goes all the same.
TEST_F(DriverRemovalTest, AnotherCopyNobodyMayReadIsNamedAndLeftAlone) {
    install();
    const std::string copy = driver("vemopi07.dll");
    // The copy gets genuine driver content, so that only the refused read keeps it from being
    // deleted, not a missing marker.
    fake.files.writeFile(copy, DriverFileBytes());
    UninstallLog log;
    ASSERT_EQ(log.load(logFile().c_str()), 1);
    RemovalPlan plan;
    ASSERT_EQ(plan.build(log, kInstallFolder, logFile().c_str(), program().c_str()), 1);
    fake.files.setInUse(copy, true);
    // The driver's own file is read twice (before its entries go, and before it goes itself);
    // every later read is refused.
    fake.faults.failFrom("openStream", 3, os::kErrorSharingViolation);
    report = UninstallReport{};
    // The result speaks for the driver itself: it is kRemoved even though one extra copy stays
    // behind and is reported.
    EXPECT_EQ(RemovePipeDriver(plan, kInstallFolder, report), DriverRemoval::kRemoved);
    EXPECT_FALSE(fake.files.exists(driver()));
    EXPECT_FALSE(driverConfigured());
    EXPECT_TRUE(fake.files.exists(copy));
    ASSERT_EQ(report.notRemovedCount(), 1);
    char text[1024];
    report.format(text, sizeof text);
    EXPECT_NE(std::string(text).find(copy + " (held open by another program, so it cannot be "
                                            "checked: left alone)"),
              std::string::npos)
        << text;
}

TEST_F(DriverRemovalTest, ACopyThatCannotGoEvenAtTheNextStartIsReported) {
    use9x();
    install();
    fake.files.setInUse(driver(), true);
    // A "rename" section that has no room for another line.
    fake.profiles.setLines("wininit.ini", "rename", {std::string(30001, 'x')});
    removeDriver();
    EXPECT_EQ(report.notRemovedCount(), 1);
    // Nothing could be scheduled, so a restart would not help and none is asked for. The file is
    // reported as in use instead.
    EXPECT_EQ(State().rebootNeeded, 0);
    char text[4096];
    report.format(text, sizeof text);
    EXPECT_NE(std::string(text).find("C:\\WINDOWS\\SYSTEM\\vemopipe.drv (in use)"),
              std::string::npos)
        << text;
}

TEST_F(DriverRemovalTest, OtherDriversOfSystemIniKeepTheirSection) {
    use9x();
    install();
    // Another driver's line joins the section after the installation. Only our own line may go,
    // and the section has to stay for the one that is left.
    fake.profiles.writeString("drivers", "wave", "sb16.drv", "system.ini");
    removeDriver();
    EXPECT_EQ(fake.profiles.lines("system.ini", "drivers"),
              (std::vector<std::string>{"wave=sb16.drv"}));
}

}  // namespace
}  // namespace vl::testing
