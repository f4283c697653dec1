// Packages for the installation-engine tests, written by vlpack's core and served as the
// program's resources, and the means to compare what an installation left on the fake disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "package/crc32.h"
#include "package/package_layout.h"
#include "support/fake_test.h"
#include "tools/vlpack/package_writer.h"

namespace vl::testing {

struct PackedFile {
    std::string name;  // relative, backslash-separated
    std::string bytes;
    std::uint64_t time = 0x01C1FB2A5C6E8000ull;  // a FILETIME in May 2002
};

struct TestPackage {
    PackageId id;
    std::vector<std::string> folders;
    std::vector<PackedFile> files;
};

inline std::string WriteTestPackage(const TestPackage& package) {
    pack::PackageContents contents;
    contents.folders = package.folders;
    for (const PackedFile& f : package.files)
        contents.files.push_back(
            {f.name, std::vector<std::uint8_t>(f.bytes.begin(), f.bytes.end()), f.time});
    const std::vector<std::uint8_t> bytes = pack::WritePackage(contents, pack::PackMode::kFast);
    return {bytes.begin(), bytes.end()};
}

// Fills in the package checksum again after a test changed the bytes behind it.
inline void Reseal(std::string& package) {
    StoreLe32(package.data() + kPackageChecksumOffset,
              Crc32::compute(package.data() + kChecksummedFromOffset,
                             static_cast<std::int32_t>(package.size()) - kChecksummedFromOffset));
}

// The offset of file entry j's fields (size, checksum, time, name length, name).
inline std::size_t FileEntryOffset(const std::string& package, int j) {
    std::size_t at = kFirstEntryOffset;
    const auto folders = static_cast<std::int32_t>(LoadLe32(package.data() + kFolderCountOffset));
    for (std::int32_t i = 0; i < folders; ++i)
        at += 4 + LoadLe32(package.data() + at);
    for (int i = 0; i < j; ++i)
        at += kFileEntryFixedBytes + LoadLe32(package.data() + at + 16);
    return at;
}

// Where the compressed stream begins.
inline std::size_t StreamOffset(const std::string& package) {
    const auto files = static_cast<int>(LoadLe32(package.data() + kFileCountOffset));
    return FileEntryOffset(package, files);
}

// A sample text of exactly n bytes, different for each seed.
inline std::string Text(std::size_t n, unsigned seed = 1) {
    static const char* const kWords[] = {"patch ",  "cable ", "voice ", "filter ", "gate ",
                                         "module ", "skin ",  "knob ",  "MIDI ",   "synth\n"};
    std::string out;
    for (unsigned i = seed; out.size() < n; i = i * 7 + 3)
        out += kWords[i % 10];
    out.resize(n);
    return out;
}

// Everything on a drive, by path: contents (folders have none) and stored times.
struct DiskEntry {
    std::optional<std::string> bytes;
    std::optional<os::FileTime> creation;
    std::optional<os::FileTime> lastWrite;
    bool operator==(const DiskEntry& o) const {
        return bytes == o.bytes && creation == o.creation && lastWrite == o.lastWrite;
    }
};
using Disk = std::map<std::string, DiskEntry>;

inline Disk Snapshot(const os::fake::FakeFiles& files, const std::string& root = "C:\\") {
    Disk disk;
    const std::string base = root.back() == '\\' ? root : root + '\\';
    for (const std::string& relative : files.tree(root)) {
        const std::string path = base + relative;
        DiskEntry entry;
        if (relative.back() != '\\') {
            entry.bytes = files.readFile(path);
            if (auto t = files.times(path)) {
                entry.creation = t->creation;
                entry.lastWrite = t->lastWrite;
            }
        }
        disk[path] = entry;
    }
    return disk;
}

inline DiskEntry FileOnDisk(const std::string& bytes, std::optional<os::FileTime> time) {
    return {bytes, time, time};
}

inline DiskEntry Untimed(const std::string& bytes) {
    return {bytes, std::nullopt, std::nullopt};
}

inline std::vector<std::string> Differences(const Disk& expected, const Disk& actual) {
    std::vector<std::string> out;
    for (const auto& [path, entry] : expected) {
        auto found = actual.find(path);
        if (found == actual.end())
            out.push_back("missing " + path);
        else if (!(found->second == entry))
            out.push_back("changed " + path);
    }
    for (const auto& [path, entry] : actual)
        if (expected.count(path) == 0) out.push_back("extra " + path);
    return out;
}

struct LoggedEntry {
    std::int32_t kind;
    std::string path;
    bool operator==(const LoggedEntry& o) const { return kind == o.kind && path == o.path; }
};

inline std::vector<LoggedEntry> LogEntries() {
    std::vector<LoggedEntry> all;
    for (const auto* n = TheUninstallLog().entries.head; n != nullptr; n = n->next) {
        const LogEntry* e = n->item;
        all.push_back({e->kind, e->path.get()});
    }
    return all;
}

// A log file read field by field; nullopt when it is not one.
inline std::optional<std::vector<LoggedEntry>> ParseLogFile(const std::optional<std::string>& f) {
    if (!f || f->size() < 12 || LoadLe32(f->data()) != 0x5749AAE0u || LoadLe32(f->data() + 4) != 0)
        return std::nullopt;
    std::vector<LoggedEntry> entries;
    std::size_t at = 12;
    for (std::uint32_t i = 0; i < LoadLe32(f->data() + 8); ++i) {
        if (at + 8 > f->size()) return std::nullopt;
        const auto kind = static_cast<std::int32_t>(LoadLe32(f->data() + at));
        const std::uint32_t length = LoadLe32(f->data() + at + 4);
        if (at + 8 + length > f->size()) return std::nullopt;
        entries.push_back({kind, f->substr(at + 8, length)});
        at += 8 + length;
    }
    if (at != f->size()) return std::nullopt;
    return entries;
}

inline std::string LogFileBytes(const std::vector<LoggedEntry>& entries) {
    std::string out(12, '\0');
    StoreLe32(out.data(), 0x5749AAE0u);
    StoreLe32(out.data() + 8, static_cast<std::uint32_t>(entries.size()));
    for (const LoggedEntry& e : entries) {
        std::string fields(8, '\0');
        StoreLe32(fields.data(), static_cast<std::uint32_t>(e.kind));
        StoreLe32(fields.data() + 4, static_cast<std::uint32_t>(e.path.size()));
        out += fields + e.path;
    }
    return out;
}

// Queues a message that the first progress call of a decode handles: the user's confirmed
// Cancel.
inline void QueueCancel(os::fake::FakePlatform& fake) {
    fake.windows.messages.push_back([] { State().cancelRequested = 1; });
}

// The base of the engine tests: the caption, an Installing dialog, and packages served from
// product.
class InstallTest : public FakeTest {
  protected:
    InstallTest() {
        std::snprintf(State().caption, sizeof State().caption, "Velmora 2.21 Install");
        dialog = &fake.windows.makeWindow("INSTALLING");
        State().progressDialog = dialog->handle();
    }

    void serve(const TestPackage& package) { serveBytes(package.id, WriteTestPackage(package)); }
    void serveBytes(PackageId id, const std::string& bytes) {
        fake.resources.add(kPackageResourceType, static_cast<std::uint16_t>(id), bytes);
    }
    void target(const std::string& folder) {
        std::snprintf(State().targetFolder, sizeof State().targetFolder, "%s", folder.c_str());
    }
    os::fake::FakeWindow* dialog;
};

}  // namespace vl::testing
