/*
 * Checks the in-memory list of installed files and folders, the binary file it is saved to and
 * loaded from, and the separate list of changes that a run can undo or settle. Expected files are
 * built by hand from their fields, so saving and loading are each checked against bytes that
 * neither of them produced. Everything runs on a fake platform that can fail a chosen call, and
 * the tests then look at the result code, the folder's contents and the memory still held. Entries
 * and changes live side by side in one log object: saving writes the entries, while rollback and
 * commit act on the changes.
 */
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "install/uninstall_log.h"
#include "support/fake_test.h"

namespace vl::testing {
namespace {

constexpr const char* kLogPath = "C:\\T\\_vlunins.dat";

// Kind 0 is a file and 1 a folder, the values behind kFile and kFolder. The path is compared with
// its case, so a test notices when an entry's spelling changes.
struct Entry {
    std::int32_t kind;
    std::string path;
    bool operator==(const Entry& o) const { return kind == o.kind && path == o.path; }
};

// Copies kinds and paths out in list order, so the result stays valid after the log is cleared or
// loaded again.
std::vector<Entry> Entries(const UninstallLog& log) {
    std::vector<Entry> all;
    for (const auto* n = log.entries.head; n != nullptr; n = n->next) {
        const LogEntry* e = n->item;
        all.push_back({e->kind, e->path.get()});
    }
    return all;
}

// Lowest byte first: 0x5749AAE0 becomes E0 AA 49 57. The braces make a string of exactly four
// characters, zero bytes included, which a C string would cut short.
std::string Int32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}

// A log file written field by field.
std::string LogFile(std::uint32_t version, std::int32_t count, const std::vector<Entry>& entries) {
    // The count is written as given and not taken from the entries, so a test can announce 5 and
    // supply 4, or announce -5.
    std::string bytes =
        Int32(0x5749AAE0u) + Int32(version) + Int32(static_cast<std::uint32_t>(count));
    for (const Entry& e : entries)
        bytes += Int32(static_cast<std::uint32_t>(e.kind)) +
                 Int32(static_cast<std::uint32_t>(e.path.size())) + e.path;
    return bytes;
}

class UninstallLogTest : public FakeTest {
  protected:
    UninstallLogTest() { fake.files.makeFolder("C:\\T"); }
    UninstallLog log;
};

TEST_F(UninstallLogTest, EntriesAreUniquePerKindWithoutRegardToCase) {
    EXPECT_EQ(log.add("C:\\T\\a.txt", UninstallLog::kFile), 1);
    // A repeat in other case reports success but adds nothing, and the first spelling stays. The
    // same path under the other kind, further down, is an entry of its own: four adds leave three
    // entries.
    EXPECT_EQ(log.add("c:\\t\\A.TXT", UninstallLog::kFile), 1);
    EXPECT_EQ(log.add("C:\\T\\Skins", UninstallLog::kFolder), 1);
    EXPECT_EQ(log.add("C:\\T\\Skins", UninstallLog::kFile), 1);
    EXPECT_EQ(Entries(log),
              (std::vector<Entry>{{0, "C:\\T\\a.txt"}, {1, "C:\\T\\Skins"}, {0, "C:\\T\\Skins"}}));
}

TEST_F(UninstallLogTest, AnEntryThatCannotBeAllocatedIsNotAdded) {
    // Each pass fails a different allocation inside the same add. The count of blocks must return
    // to its value before the call, so whatever was allocated ahead of the failure has to be
    // released.
    for (const char* site : {"allocate@1470", "allocate@1473", "allocate@666"}) {
        fake.faults.failNth(site, 1, os::kErrorNotEnoughMemory);
        const int outstanding = fake.process.outstandingBlocks;
        EXPECT_EQ(log.add("C:\\T\\x", UninstallLog::kFile), 0) << site;
        EXPECT_EQ(fake.process.outstandingBlocks, outstanding) << site;
    }
    EXPECT_TRUE(Entries(log).empty());
}

TEST_F(UninstallLogTest, SaveAndLoadKeepTheEntriesInOrderByteForByte) {
    const std::vector<Entry> entries = {{0, kLogPath}, {1, "C:\\T\\Work"}, {0, "C:\\T\\vl.exe"}};
    for (const Entry& e : entries)
        log.add(e.path.c_str(), e.kind);
    ASSERT_EQ(log.save(kLogPath), 1);
    const std::string expected = LogFile(0, 3, entries);
    EXPECT_EQ(fake.files.readFile(kLogPath), expected);
    // 12 + 24 + 37 = 73 bytes: three header fields of 4 bytes, a kind and a length of 4 bytes each
    // per entry, and paths stored without a terminating zero.
    EXPECT_EQ(expected.size(), 12u + 3 * 8 + 17 + 9 + 11);  // header, entry fields, paths

    UninstallLog again;
    EXPECT_EQ(again.load(kLogPath), 1);
    EXPECT_EQ(Entries(again), entries);
}

TEST_F(UninstallLogTest, LoadTakesDuplicatesAsTheyStandAndEmptyCountsAsEmpty) {
    // Adding these two would leave one entry, since they differ in case alone; loading does not
    // merge them.
    fake.files.writeFile(kLogPath, LogFile(0, 2, {{0, "C:\\a"}, {0, "c:\\A"}}));
    EXPECT_EQ(log.load(kLogPath), 1);
    EXPECT_EQ(Entries(log).size(), 2u);
    // A negative count is a valid empty log, not a defect. The two entries loaded above must be
    // gone as well, because a load replaces what the log held.
    for (std::int32_t count : {0, -5}) {
        fake.files.writeFile(kLogPath, LogFile(0, count, {}));
        EXPECT_EQ(log.load(kLogPath), 1) << count;
        EXPECT_TRUE(Entries(log).empty());
    }
}

TEST_F(UninstallLogTest, AnyDefectRejectsTheWholeFile) {
    const std::string valid = LogFile(0, 1, {{0, "C:\\a"}});
    // Each case spoils one thing. The wrong signature differs in its last byte alone, 58 for 57;
    // the valid file has 24 bytes, so the cut ones end after 23, one short of the path, and after
    // 6, halfway through the version.
    const std::vector<std::pair<const char*, std::string>> defects = {
        {"version 1", LogFile(1, 1, {{0, "C:\\a"}})},
        {"wrong signature", "\xE0\xAA\x49\x58" + valid.substr(4)},
        {"kind 2", LogFile(0, 1, {{2, "C:\\a"}})},
        {"empty path", LogFile(0, 1, {{0, ""}})},
        {"path of 260", LogFile(0, 1, {{0, std::string(260, 'p')}})},
        {"5 announced, 4 held", LogFile(0, 5, {{0, "a"}, {0, "b"}, {0, "c"}, {0, "d"}})},
        {"cut inside a path", valid.substr(0, valid.size() - 1)},
        {"cut inside the header", valid.substr(0, 6)},
    };
    for (const auto& [what, bytes] : defects) {
        // Gives the log something to lose: a rejected file must leave it empty, with neither this
        // entry nor those read before the defect, such as the four good ones where five are
        // announced.
        log.add("C:\\stale", UninstallLog::kFile);
        fake.files.writeFile(kLogPath, bytes);
        EXPECT_EQ(log.load(kLogPath), 0) << what;
        EXPECT_TRUE(Entries(log).empty()) << what;
    }
    EXPECT_EQ(log.load("C:\\T\\missing.dat"), 0);
    // Entries read before a defect was met have to be freed, not just dropped from the list.
    EXPECT_EQ(fake.process.outstandingBlocks, 0);
}

TEST_F(UninstallLogTest, AFailedWriteOrCloseFailsTheSave) {
    log.add("C:\\T\\a", UninstallLog::kFile);
    // Writes 1 to 3 are the header's signature, version and count.
    fake.faults.failNth("write", 4, os::kErrorWriteFault);  // the entry's kind
    EXPECT_EQ(log.save(kLogPath), 0);
    fake.faults.failNth("closeStream", 1, os::kErrorWriteFault);
    EXPECT_EQ(log.save(kLogPath), 0);
    fake.files.writeFile(kLogPath, "earlier");
    fake.files.setReadOnly(kLogPath, true);
    EXPECT_EQ(log.save(kLogPath), 0);
    // Looked at once, after all three failures, so a new file left behind by any of them would
    // show up here.
    EXPECT_EQ(fake.files.tree("C:\\T"), std::vector<std::string>{"_vlunins.dat"});
}

// A save over an earlier log, failing at each call of each step in turn: writing the new file
// beside the old one, and putting it in place (one replacing move on NT; on 95/98/Me the old
// one aside, the new one in, the old one deleted). Whatever fails, the folder holds either the
// earlier log byte for byte or the new one, and nothing else but an old copy that could not be
// deleted after a complete save.
TEST_F(UninstallLogTest, ASaveFailingAtAnyStepLeavesTheEarlierLogWhole) {
    const std::string earlier = LogFile(0, 1, {{0, kLogPath}});
    const std::vector<std::string> ops = {"openStream", "write",      "closeStream",
                                          "moveFile",   "renameFile", "deleteFile"};
    int failures = 0;
    for (const bool nt : {true, false}) {
        SCOPED_TRACE(nt ? "NT" : "95/98/Me");
        // Puts the same earlier log and the same two entries on each fresh platform, so the runs
        // differ in nothing but the call that fails.
        auto arrange = [&](os::fake::FakePlatform& p, UninstallLog& l) {
            if (nt)
                p.process.setNtFamily();
            else
                p.process.set9xFamily();
            p.files.writeFile(kLogPath, earlier);
            l.add(kLogPath, UninstallLog::kFile);
            l.add("C:\\T\\Work", UninstallLog::kFolder);
        };
        std::map<std::string, int> calls;
        std::string saved;
        {
            // A run without failures comes first: it counts the calls of each step, which sets how
            // many cases follow, and keeps the bytes of a complete save for comparison.
            os::fake::FakePlatform p;
            UninstallLog l;
            arrange(p, l);
            ASSERT_EQ(l.save(kLogPath), 1);
            saved = *p.files.readFile(kLogPath);
            EXPECT_EQ(p.files.tree("C:\\T"), std::vector<std::string>{"_vlunins.dat"});
            for (const std::string& op : ops)
                calls[op] = p.faults.callCount(op);
        }
        EXPECT_EQ(calls["moveFile"], nt ? 1 : 0);
        EXPECT_EQ(calls["renameFile"], nt ? 0 : 2);
        // A step that the family does not use has a count of 0 and adds no case, such as moveFile
        // on 95/98/Me.
        for (const auto& [op, count] : calls)
            for (int n = 1; n <= count; ++n) {
                SCOPED_TRACE(op + " " + std::to_string(n));
                // A new platform for each case keeps one failure's remains out of the next. Being
                // declared before the log, it also outlives it.
                os::fake::FakePlatform p;
                UninstallLog l;
                arrange(p, l);
                p.faults.failNth(op, n, os::kErrorWriteFault);
                const int result = l.save(kLogPath);
                ++failures;
                std::vector<std::string> expected = {"_vlunins.dat"};
                if (result == 1) {
                    EXPECT_EQ(op, "deleteFile");  // the old copy, after the new one is in place
                    EXPECT_EQ(p.files.readFile(kLogPath), saved);
                    if (!nt) expected.push_back("_vlunins.old");  // NT had none to delete
                } else {
                    // When the second rename on 95/98/Me fails, the earlier log has already been
                    // moved aside, so the save must put it back under its own name and remove the
                    // new file.
                    EXPECT_EQ(p.files.readFile(kLogPath), earlier);
                }
                EXPECT_EQ(p.files.tree("C:\\T"), expected);
                EXPECT_EQ(p.files.openStreamCount(), 0);
            }
    }
    // Guards against loops that run empty: a step name that matches no call would count 0 and test
    // nothing.
    EXPECT_GT(failures, 20);
}

// In both families: the earlier log that the save read goes once the new one is in place.
TEST_F(UninstallLogTest, AnEarlierLogLeftAsideByACutOffSaveIsReadAndReplaced) {
    for (const bool nt : {true, false}) {
        SCOPED_TRACE(nt ? "NT" : "95/98/Me");
        if (nt)
            fake.process.setNtFamily();
        else
            fake.process.set9xFamily();
        fake.files.writeFile("C:\\T\\_vlunins.old", LogFile(0, 1, {{1, "C:\\T\\Old"}}));
        // No file has the name asked for, so success means that the load turned to the copy ending
        // in .old. Without such a copy a missing log gives 0.
        ASSERT_EQ(log.load(kLogPath), 1);
        EXPECT_EQ(Entries(log), (std::vector<Entry>{{1, "C:\\T\\Old"}}));
        log.add(kLogPath, UninstallLog::kFile);
        ASSERT_EQ(log.save(kLogPath), 1);
        EXPECT_EQ(fake.files.readFile(kLogPath), LogFile(0, 2, {{1, "C:\\T\\Old"}, {0, kLogPath}}));
        EXPECT_EQ(fake.files.tree("C:\\T"), std::vector<std::string>{"_vlunins.dat"});
        // The second family must start without the log too, or the load would read this one
        // instead of the copy.
        fake.files.deleteFile(kLogPath);
    }
}

// One list, walked newest first, with files, folders and kept files interleaved as the run
// made them; the earlier installation's entries in the log are no part of it.
TEST_F(UninstallLogTest, RollbackWalksThisRunsChangesNewestFirstInOneList) {
    fake.files.writeFile("C:\\T\\Old\\old.txt", "old");
    fake.files.writeFile(
        kLogPath, LogFile(0, 3, {{0, kLogPath}, {1, "C:\\T\\Old"}, {0, "C:\\T\\Old\\old.txt"}}));
    ASSERT_EQ(log.load(kLogPath), 1);
    // This run: a file in the earlier folder, a folder chain with a file, and the earlier
    // old.txt moved aside and written anew.
    RollbackList& changes = log.changes;
    fake.files.writeFile("C:\\T\\Old\\new.txt", "new");
    changes.madeFile("C:\\T\\Old\\new.txt");
    fake.files.makeFolder("C:\\T\\X");
    changes.madeFolder("C:\\T\\X");
    fake.files.makeFolder("C:\\T\\X\\Y");
    changes.madeFolder("C:\\T\\X\\Y");
    fake.files.writeFile("C:\\T\\X\\Y\\f", "f");
    changes.madeFile("C:\\T\\X\\Y\\f");
    // The file is moved first and recorded afterwards, and its replacement is recorded later
    // still. Walking backwards therefore deletes the replacement before the kept file takes its
    // name back.
    ASSERT_TRUE(fake.files.renameFile("C:\\T\\Old\\old.txt", "C:\\T\\Old\\_vlk0001.tmp"));
    changes.keptFile("C:\\T\\Old\\old.txt", "C:\\T\\Old\\_vlk0001.tmp");
    fake.files.writeFile("C:\\T\\Old\\old.txt", "replaced");
    changes.madeFile("C:\\T\\Old\\old.txt");
    // Just two of the six changes enter the log's entries, yet all six are undone below: rollback
    // goes by the changes, not by the entries.
    for (auto [path, kind] : {std::pair{"C:\\T\\Old\\new.txt", 0}, {"C:\\T\\X", 1}})
        log.add(path, kind);
    // Forgets the calls made while arranging, among them the rename above, so the sequence below
    // holds the rollback's own.
    fake.faults.clear();
    log.rollback();

    EXPECT_EQ(fake.faults.sequence({"deleteFile", "removeFolder", "renameFile"}),
              (std::vector<std::string>{
                  "deleteFile C:\\T\\Old\\old.txt",
                  "renameFile C:\\T\\Old\\_vlk0001.tmp",
                  "deleteFile C:\\T\\X\\Y\\f",
                  "removeFolder C:\\T\\X\\Y",
                  "removeFolder C:\\T\\X",
                  "deleteFile C:\\T\\Old\\new.txt",
              }));
    // The log on disk stays, although rollback empties the entries in memory, including the three
    // that were loaded from it.
    EXPECT_EQ(fake.files.tree("C:\\T"),
              (std::vector<std::string>{"Old\\", "Old\\old.txt", "_vlunins.dat"}));
    EXPECT_EQ(fake.files.readFile("C:\\T\\Old\\old.txt"), "old");
    EXPECT_TRUE(Entries(log).empty());
    EXPECT_TRUE(log.changes.steps.head == nullptr);
}

// The folder is recorded as made by this run but the file in it is not. Rollback must not take a
// folder's contents along with it.
TEST_F(UninstallLogTest, RollbackLeavesAFolderThatStillHoldsFiles) {
    fake.files.writeFile("C:\\T\\Skins\\user.txt", "mine");
    log.changes.madeFolder("C:\\T\\Skins");
    log.rollback();
    EXPECT_TRUE(fake.files.exists("C:\\T\\Skins\\user.txt"));
}

// The opposite outcome to a rollback: the replacement stays, the old file set aside for it is
// deleted, and the list is emptied so that these steps cannot be undone later.
TEST_F(UninstallLogTest, ACommitDeletesTheKeptFilesOnly) {
    fake.files.writeFile("C:\\T\\_vlk0001.tmp", "kept");
    fake.files.writeFile("C:\\T\\a", "new");
    log.changes.keptFile("C:\\T\\a", "C:\\T\\_vlk0001.tmp");
    log.changes.madeFile("C:\\T\\a");
    log.commit();
    EXPECT_EQ(fake.files.tree("C:\\T"), std::vector<std::string>{"a"});
    EXPECT_TRUE(log.changes.steps.head == nullptr);
}

TEST_F(UninstallLogTest, AStepThatCannotBeAllocatedIsNotRecorded) {
    // Recording a kept file can fail at any of these four allocations. Each time the caller gets
    // false, the blocks already taken are returned, and no half-built step stays in the list for a
    // later rollback to trip over.
    for (const char* site : {"allocate@1480", "allocate@1482", "allocate@1483", "allocate@666"}) {
        fake.faults.failNth(site, 1, os::kErrorNotEnoughMemory);
        const int outstanding = fake.process.outstandingBlocks;
        EXPECT_FALSE(log.changes.keptFile("C:\\T\\a", "C:\\T\\_vlk0001.tmp")) << site;
        EXPECT_EQ(fake.process.outstandingBlocks, outstanding) << site;
    }
    EXPECT_TRUE(log.changes.steps.head == nullptr);
}

}  // namespace
}  // namespace vl::testing
