// vlpack: writes the setup's packages and reads them back with the setup's own decoder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host_services.h"
#include "platform/platform.h"
#include "tools/vlpack/atomic_file.h"
#include "tools/vlpack/command_line.h"
#include "tools/vlpack/content_source.h"
#include "tools/vlpack/description.h"
#include "tools/vlpack/file_io.h"
#include "tools/vlpack/file_time.h"
#include "tools/vlpack/names.h"
#include "tools/vlpack/package_reader.h"
#include "tools/vlpack/package_writer.h"
#include "tools/vlpack/parallel_parse.h"

namespace fs = std::filesystem;
using namespace vl::pack;

namespace {

// A percentage of the whole work on the terminal, from its start (nothing on a pipe or a file,
// where a log would fill with carriage returns), redrawn at most ten times a second and erased
// at the end.
class ProgressLine {
  public:
    // The display needs both the caller's consent and a terminal on stderr. The first 0 % is drawn
    // at once, before any work reports.
    ProgressLine(std::string label, bool enabled)
        : label_(std::move(label)), enabled_(enabled && ::isatty(STDERR_FILENO) != 0) {
        show(0.0);
    }
    ~ProgressLine() { finish(); }

    // A call less than 100 ms after the last drawing is dropped, not kept for later, so callers
    // may report as often as they like. The first call is drawn at any time because drawn_ is
    // still false. The percentage is cut, not rounded: a share of 0.756 shows 75 %, and 100 %
    // appears only at a full 1.0.
    void show(double share) {
        if (!enabled_) return;
        const auto now = Clock::now();
        if (drawn_ && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
        std::fprintf(stderr, "\rvlpack: %s %3d%%", label_.c_str(), static_cast<int>(share * 100));
        std::fflush(stderr);
        drawn_ = true;
        lastDrawn_ = now;
    }
    // Goes back to the line's start and erases it. Clearing drawn_ makes a second call do nothing,
    // so the destructor may follow an explicit finish. When an exception passes through, the
    // destructor erases the line before main prints the error.
    void finish() {
        if (drawn_) std::fprintf(stderr, "\r\033[K");
        drawn_ = false;
    }

  private:
    using Clock = std::chrono::steady_clock;
    std::string label_;
    bool enabled_;
    bool drawn_ = false;
    // Has a meaning only while drawn_ is true.
    Clock::time_point lastDrawn_;
};

// The description and its sources are checked by PlanPackage before the output file object exists,
// so a mistake in them ends the build without touching the output.
void Build(const Command& command) {
    const fs::path source = command.source;
    const fs::path out = command.output;
    PackageDescription described;
    if (StatFile(source).directory) {
        described = ScanFolder(source);
    } else {
        described = ChoosePackage(ReadDescription(source), command.id, source);
    }
    const PackagePlan plan = PlanPackage(described);
    FileSource contents(plan.sources);
    AtomicFile file(out);
    ProgressLine line("packing " + Shown(out), !command.quiet);
    PackOptions options;
    // The default is kBest, while the --best flag selects kSmallest: the names of the flag and of
    // the mode do not match.
    options.mode = command.fast   ? PackMode::kFast
                   : command.best ? PackMode::kSmallest
                                  : PackMode::kBest;
    options.threads = command.threads ? *command.threads : DefaultThreads();
    options.progress = [&line](double share) { line.show(share); };
    WritePackage(plan.outline, contents, options, file);
    line.finish();
    // The last step on purpose: an exception from WritePackage skips it, and the package is never
    // committed half written.
    file.commit();
}

// The file's facts are looked at first, so a folder or an oversized file is refused without
// reading it. The largest size let through is 2^31 - 1 bytes, the same bound ReadPackageBytes
// needs for its 32-bit signed size.
std::vector<std::uint8_t> ReadPackageFile(const fs::path& path) {
    const FileFacts facts = StatFile(path);
    if (!facts.regular) throw PackError(Shown(path) + ": not a file");
    if (facts.size > 0x7FFFFFFFu) throw PackError(Shown(path) + ": not a package: too large");
    return ReadWholeFile(path);
}

// Each of the package's problems on its own line, naming the file; the exit code of a failure.
int Complain(const fs::path& path, const DecodedPackage& package) {
    for (const std::string& problem : package.problems)
        std::fprintf(stderr, "vlpack: %s: %s\n", Shown(path).c_str(), problem.c_str());
    return 1;
}

// A file that is not a package has no summary to show: only why it is not one.
int List(const fs::path& path) {
    const std::vector<std::uint8_t> bytes = ReadPackageFile(path);
    // Without decoding, only the package checksum and the header are checked. The sizes and
    // checksums shown below are those the header states, not ones computed from contents.
    const DecodedPackage package = ReadPackageBytes(bytes, false);
    if (!package.recognised) return Complain(path, package);
    std::uint64_t content = 0;
    for (const DecodedFile& f : package.files)
        content += f.size;
    std::printf("%s: %zu bytes, checksum 0x%08X, %zu folders, %zu files, %llu content bytes\n",
                Shown(path).c_str(), bytes.size(), package.storedChecksum, package.folders.size(),
                package.files.size(), static_cast<unsigned long long>(content));
    for (const std::string& folder : package.folders)
        std::printf("folder  %s\n", AnsiToUtf8(folder).c_str());
    for (const DecodedFile& f : package.files)
        std::printf("file    %10u  0x%08X  %s  %s\n", f.size, f.checksum,
                    FormatFileTime(f.fileTime).c_str(), AnsiToUtf8(f.name).c_str());
    // A recognised package with problems still gets its listing on stdout. The problems follow on
    // stderr, and the exit code is 1.
    return package.problems.empty() ? 0 : Complain(path, package);
}

// Reads and decodes the package, its percentage on the terminal meanwhile.
DecodedPackage DecodePackageFile(const fs::path& path, const char* verb) {
    const std::vector<std::uint8_t> bytes = ReadPackageFile(path);
    // Lives until the return, so its line is erased before the caller prints a result.
    ProgressLine line(std::string(verb) + " " + Shown(path), true);
    return ReadPackageBytes(bytes, true, [&line](double share) { line.show(share); });
}

int Verify(const std::vector<fs::path>& paths) {
    int result = 0;
    for (const fs::path& path : paths) {
        const DecodedPackage package = DecodePackageFile(path, "verifying");
        if (!package.problems.empty()) {
            // One bad package does not stop the others, and a later intact one does not reset the
            // code: with the second of three damaged, all three are reported and the result is 1.
            result = Complain(path, package);
            continue;
        }
        std::uint64_t content = 0;
        for (const DecodedFile& f : package.files)
            content += f.size;
        std::printf("%s: intact: %zu folders, %zu files, %llu bytes\n", Shown(path).c_str(),
                    package.folders.size(), package.files.size(),
                    static_cast<unsigned long long>(content));
    }
    return result;
}

// A stored name on this host: UTF-8 and slashes, after the same checks a writer makes, so that a
// forged package cannot write outside the target folder.
fs::path HostPath(const fs::path& target, const std::string& name, const fs::path& package) {
    const std::string problem = NameProblem(name);
    if (!problem.empty())
        throw PackError(Shown(package) + ": refusing the name '" + AnsiToUtf8(name) +
                        "': " + problem);
    std::string relative = AnsiToUtf8(name);
    // Done after the conversion to UTF-8, where no byte of a longer sequence equals a backslash,
    // so only real separators change: 'Standard\Osc\saw.vmd' becomes 'Standard/Osc/saw.vmd'.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // An absolute right-hand path would replace the target here. A name that starts with a
    // separator has an empty first part, which NameProblem has already refused.
    return target / relative;
}

void CreateFolder(const fs::path& path) {
    std::error_code error;
    // Creates missing parents too, and a folder that already exists is no error, so calling this
    // repeatedly for one path is fine.
    fs::create_directories(path, error);
    if (error) throw PackError(Shown(path) + ": cannot create the folder: " + error.message());
}

// Works in stages: decode the whole package in memory, give up on any problem, turn all names into
// host paths, then create folders and write files. The stages must keep this order, or a damaged
// package could leave some of its files behind.
int Extract(const fs::path& path, const fs::path& target) {
    const DecodedPackage package = DecodePackageFile(path, "decoding");
    if (!package.problems.empty()) {
        Complain(path, package);
        std::fprintf(stderr, "vlpack: %s: nothing extracted\n", Shown(path).c_str());
        return 1;
    }
    // Every name is checked before anything is written.
    std::vector<fs::path> folders;
    for (const std::string& folder : package.folders)
        folders.push_back(HostPath(target, folder, path));
    std::vector<fs::path> files;
    for (const DecodedFile& f : package.files)
        files.push_back(HostPath(target, f.name, path));

    CreateFolder(target);
    for (const fs::path& folder : folders)
        CreateFolder(folder);
    std::uint64_t total = 0, written = 0;
    for (const DecodedFile& f : package.files)
        total += f.size;
    ProgressLine line("writing into " + Shown(target), true);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const DecodedFile& f = package.files[i];
        // The share counts the files before this one: with sizes 100 and 300 it is 0, then 0.25.
        // The test for zero avoids dividing 0 by 0 when all files are empty.
        line.show(total == 0 ? 0.0 : static_cast<double>(written) / static_cast<double>(total));
        written += f.size;
        // Covers a file whose folder the package does not list; for a listed one it changes
        // nothing.
        if (files[i].has_parent_path()) CreateFolder(files[i].parent_path());
        WriteFileAtomically(files[i], f.contents);
        std::int64_t seconds = 0, nanoseconds = 0;
        UnixFromFileTime(f.fileTime, seconds, nanoseconds);
        // Access time first, then modification time, both set to the stored time. This has to come
        // after the write, which would otherwise put the current time in its place.
        const struct timespec times[2] = {
            {static_cast<time_t>(seconds), static_cast<long>(nanoseconds)},
            {static_cast<time_t>(seconds), static_cast<long>(nanoseconds)}};
        if (::utimensat(AT_FDCWD, files[i].c_str(), times, 0) != 0)
            throw PackError(Shown(files[i]) + ": cannot set its time: " + std::strerror(errno));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    vl::os::Install(vl::os::HostToolServices());
    Command command;
    // Tests for the presence of a code, not its value: help gives 0 and must end the program too.
    if (const std::optional<int> exitCode = ReadCommandLine(argc, argv, command)) return *exitCode;
    try {
        switch (command.kind) {
            case Command::Kind::kBuild:
                Build(command);
                return 0;
            case Command::Kind::kList:
                return List(command.packages.front());
            case Command::Kind::kVerify:
                return Verify({command.packages.begin(), command.packages.end()});
            case Command::Kind::kExtract:
                return Extract(command.packages.front(), command.target);
        }
    } catch (const std::exception& error) {
        // PackError and the standard library's exceptions all end here, as one line on stderr and
        // exit code 1.
        std::fprintf(stderr, "vlpack: %s\n", error.what());
        return 1;
    }
    return 1;
}
