#include "tools/vlpack/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            Fail(path, "cannot read", error);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path,
                         const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) Fail(path, "cannot create a temporary file beside it", errno);
    auto abandon = [&](const char* what, int error) {
        ::close(fd);
        ::unlink(pattern.c_str());
        Fail(path, what, error);
    };
    // mkstemp makes the file private; the package gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) abandon("cannot set the permissions", errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon("cannot write", errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) abandon("cannot write", errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        Fail(path, "cannot write", error);
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        Fail(path, "cannot put the file in place", error);
    }
}

}  // namespace vl::pack
