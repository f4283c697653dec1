/*
 * Reads whole files, gathers their facts and hands finished contents to AtomicFile, turning a
 * failed system call into a PackError with the path and the system's reason. Fail receives the
 * error number as an argument, because errno may change before the message is built.
 */
#include "tools/vlpack/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/vlpack/atomic_file.h"
#include "tools/vlpack/file_time.h"

namespace vl::pack {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what, int error) {
    throw PackError(Shown(path) + ": " + what + ": " + std::strerror(error));
}

}  // namespace

std::string Shown(const std::filesystem::path& path) {
    return path.string();
}

FileFacts StatFile(const std::filesystem::path& path) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) Fail(path, "cannot read", errno);
    const std::optional<std::uint64_t> time =
        FileTimeFromUnix(facts.st_mtim.tv_sec, facts.st_mtim.tv_nsec);
    if (!time) throw PackError(Shown(path) + ": its modification time lies before 1601");
    return {static_cast<std::uint64_t>(facts.st_size), *time, S_ISREG(facts.st_mode),
            S_ISDIR(facts.st_mode)};
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(path, "cannot open", errno);
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal that interrupts the read before data arrives is no failure, so the read is
            // repeated.
            if (errno == EINTR) continue;
            // close may overwrite errno, so the reason is saved first.
            const int error = errno;
            ::close(fd);
            Fail(path, "cannot read", error);
        }
        // Only zero means the end of the file; a short read just adds its bytes and the loop goes
        // on.
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path,
                         const std::vector<std::uint8_t>& bytes) {
    AtomicFile file(path);
    // If write throws, commit is never reached.
    file.write(bytes.data(), bytes.size());
    file.commit();
}

}  // namespace vl::pack
