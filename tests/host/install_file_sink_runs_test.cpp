// A run of bytes handed to the FileSink at once ends exactly as the same bytes put one by one:
// the same files, times, log entries, messages, counts and checksums, across file boundaries,
// empty files and a failed write.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "install/file_sink.h"
#include "install/file_table.h"
#include "install_test_packages.h"
#include "package/bit_source.h"
#include "package/crc32.h"
#include "package/lz_decoder.h"
#include "tools/vlpack/parse.h"
#include "tools/vlpack/stream_writer.h"

namespace vl::testing {
namespace {

using FileSinkRunsTest = InstallTest;

struct SinkOutcome {
    Disk disk;  // paths relative to the run's folder
    std::vector<LoggedEntry> logged;
    std::vector<std::string> messages;
    int progressBytes, writeFailed, finished;
    std::int32_t fileIndex, remaining;
    std::uint32_t runningChecksum;
    int decoded;
    std::vector<std::string> progress;
};

// What two ways of putting the same bytes must leave alike: the files, the log, the messages
// and the sink's counts.
void ExpectSameOutcome(const SinkOutcome& a, const SinkOutcome& b) {
    EXPECT_EQ(Differences(a.disk, b.disk), std::vector<std::string>{});
    EXPECT_EQ(a.logged, b.logged);
    EXPECT_EQ(a.messages, b.messages);
    EXPECT_EQ(a.progressBytes, b.progressBytes);
    EXPECT_EQ(a.writeFailed, b.writeFailed);
    EXPECT_EQ(a.finished, b.finished);
    EXPECT_EQ(a.fileIndex, b.fileIndex);
    EXPECT_EQ(a.remaining, b.remaining);
    EXPECT_EQ(a.runningChecksum, b.runningChecksum);
}

enum class Put { kOneByOne, kRuns, kFastDecode, kPlainDecode };

// What the progress function saw at each call: the bytes counted and whether a write failed.
std::vector<std::string>& ProgressLog() {
    static std::vector<std::string> log;
    return log;
}
int LoggedProgress(double) {
    ProgressLog().push_back(std::to_string(State().progressBytes) + "/" +
                            std::to_string(State().writeFailed));
    return State().writeFailed == 0 ? 1 : 0;  // as the setup's stops after a failed write
}

struct RunCase {
    const char* name;
    std::vector<std::string> contents;  // one per file of the table
    std::vector<std::int32_t> runs;     // the sizes of the runs put, the rest in one
    int failingWrite;                   // 0, or the write of the run that fails
};

class SinkRuns : public FileSinkRunsTest {
  protected:
    // Fills the table for files under folder and puts the bytes one by one, or in the runs.
    SinkOutcome run(const RunCase& c, const std::string& folder, Put put) {
        const std::vector<std::string>& files = c.contents;
        FileTable& table = TheFileTable();
        table.resize(static_cast<std::int32_t>(files.size()));
        std::string all;
        for (std::size_t i = 0; i < files.size(); ++i) {
            FileRecord& r = table.at(static_cast<std::int32_t>(i));
            r = FileRecord{};
            std::snprintf(r.path, kPathBufferSize, "%s\\f%zu", folder.c_str(), i);
            r.size = static_cast<std::uint32_t>(files[i].size());
            // The last file is recorded with a wrong checksum: its mismatch is announced when
            // no failure came before it.
            r.checksum =
                Crc32::compute(files[i].data(), static_cast<std::int32_t>(files[i].size())) ^
                (i + 1 == files.size() ? 1u : 0u);
            r.fileTimeLow = 1000u + static_cast<std::uint32_t>(i);
            all += files[i];
        }
        fake.files.makeFolder(folder);
        TheUninstallLog().clear();
        State().progressBytes = 0;
        const std::size_t boxesBefore = fake.windows.boxes.size();
        if (c.failingWrite != 0)
            fake.faults.failNth("putByte", c.failingWrite, os::kErrorWriteFault);

        SinkOutcome out{};
        {
            FileSink sink;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(all.data());
            const auto size = static_cast<std::int32_t>(all.size());
            std::int32_t at = 0;
            ProgressLog().clear();
            if (put == Put::kFastDecode || put == Put::kPlainDecode) {
                const std::vector<pack::Item> items =
                    pack::Parse(bytes, size, pack::PackMode::kFast, {});
                const std::vector<std::uint8_t> stream =
                    pack::WriteStream(items, static_cast<std::uint32_t>(size));
                MemoryBitSource source(stream.data(), stream.data() + stream.size());
                LzDecoder decoder(8, 13);
                out.decoded = put == Put::kFastDecode
                                  ? decoder.decode(source, sink, LoggedProgress)
                                  : decoder.decodePlain(source, sink, LoggedProgress);
                out.progress = ProgressLog();
            } else if (put == Put::kRuns) {
                for (std::int32_t n : c.runs) {
                    sink.putBytes(bytes + at, n);
                    at += n;
                }
                sink.putBytes(bytes + at, size - at);
            } else {
                for (; at < size; ++at)
                    sink.putByte(bytes[at]);
            }
            sink.flushByte();
            out.finished = sink.finish();
            out.fileIndex = sink.fileIndex;
            out.remaining = sink.remaining;
            out.runningChecksum = sink.runningChecksum;
        }
        for (const auto& [path, entry] : Snapshot(fake.files, folder))
            out.disk[path.substr(folder.size())] = entry;
        for (LoggedEntry e : LogEntries()) {
            e.path = e.path.substr(folder.size());
            out.logged.push_back(e);
        }
        for (std::size_t i = boxesBefore; i < fake.windows.boxes.size(); ++i) {
            const std::string text = fake.windows.boxes[i].text;
            const std::size_t at = text.find(folder);
            out.messages.push_back(at == std::string::npos
                                       ? text
                                       : text.substr(0, at) + text.substr(at + folder.size()));
        }
        out.progressBytes = State().progressBytes;
        out.writeFailed = State().writeFailed;
        return out;
    }
};

class FileSinkRunsCaseTest : public SinkRuns, public ::testing::WithParamInterface<RunCase> {};

TEST_P(FileSinkRunsCaseTest, EndAsTheSameBytesOneByOne) {
    const RunCase& c = GetParam();
    const SinkOutcome single = run(c, "C:\\One", Put::kOneByOne);
    const SinkOutcome runs = run(c, "C:\\Runs", Put::kRuns);
    ExpectSameOutcome(single, runs);
    // The cases mean something: a failure is announced in each.
    EXPECT_FALSE(single.messages.empty());
}

// The decoder's fast loop hands the sink most bytes through the stream's room, the plain loop
// byte by byte: the files, the counts at every progress call and the place of a failed write
// (inside a block of progress calls, or in a quiet one) are the same.
TEST_F(SinkRuns, DecodedFilesEndAsThroughThePlainLoop) {
    const std::vector<std::string> files = {Text(3000, 1), Text(1, 2), Text(900, 3),
                                            Text(20000, 4)};
    for (int failingWrite : {0, 1, 100, 400, 2900, 3000, 3001, 3200, 8000, 23000}) {
        SCOPED_TRACE(failingWrite);
        const RunCase c{"decoded", files, {}, failingWrite};
        const SinkOutcome plain = run(c, "C:\\Plain", Put::kPlainDecode);
        const SinkOutcome fast = run(c, "C:\\Fast", Put::kFastDecode);
        ExpectSameOutcome(plain, fast);
        EXPECT_EQ(plain.progress, fast.progress);
        EXPECT_EQ(plain.decoded, fast.decoded);
        // Without a failed write the decode runs to the end, where the last file's checksum
        // fails; a failed write stops it at the next call.
        if (failingWrite == 0) {
            EXPECT_GT(plain.progress.size(), 10000u);
        } else {
            EXPECT_EQ(plain.progress.back().back(), '1');
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    FileSinkRunsTest, FileSinkRunsCaseTest,
    ::testing::Values(
        // Runs that end inside a file, on its last byte and across two boundaries.
        RunCase{"AcrossFiles", {Text(40, 1), Text(9, 2), Text(300, 3)}, {5, 30, 1, 20}, 0},
        RunCase{"OneRunForAll", {Text(40, 1), Text(9, 2), Text(300, 3)}, {}, 0},
        RunCase{"ByteRuns", {Text(3, 1), Text(2, 2), Text(4, 3)}, {1, 1, 1, 1, 1, 1}, 0},
        RunCase{"EmptyFileBetween", {Text(17, 1), Text(6, 2), "", Text(50, 3)}, {16, 3, 8}, 0},
        // Write 45 falls inside the third file: the rest of that file is dropped.
        RunCase{"WriteFailsInARun", {Text(40, 1), Text(1, 2), Text(300, 3)}, {2, 100}, 45},
        // The second run hands on its bytes 10 to 28 (writes 11 to 29) and holds the last.
        RunCase{"WriteFailsOnARunsLastByte", {Text(40, 1), Text(9, 2), Text(30, 3)}, {10, 20}, 29}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vl::testing
