/*
 * Creates the temporary file in the target's own folder, so that the final rename stays within one
 * file system and replaces the target in one step. write() appends at the descriptor's position
 * and rewrite() patches earlier bytes without moving it; commit() comes last, since it closes the
 * descriptor. An open fd_ and a non-empty temporary_ mean that the destructor still has something
 * to close and delete.
 */
#include "tools/vlpack/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/vlpack/file_io.h"

namespace vl::pack {

// The temporary name is short and fixed in form, so that a target whose name is as long as a
// name may be still has room for it beside.
AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
    const std::filesystem::path folder =
        target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    temporary_ = (folder / ".vlpack-XXXXXX").string();
    // mkstemp puts the real name over the X's in the string's own buffer, so temporary_ is right
    // from here on.
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        temporary_.clear();
        throw PackError(Shown(target_) +
                        ": cannot create a temporary file beside it: " + std::strerror(errno));
    }
    // mkstemp makes the file private; the result gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd_, 0666 & ~mask) != 0) {
        // errno is saved before close and unlink can overwrite it. The cleanup is done by hand
        // because a constructor that throws gets no destructor call.
        const int error = errno;
        ::close(fd_);
        ::unlink(temporary_.c_str());
        fail("cannot set the permissions", error);
    }
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void AtomicFile::fail(const char* what, int error) {
    throw PackError(Shown(target_) + ": " + what + ": " + std::strerror(error));
}

void AtomicFile::write(const std::uint8_t* bytes, std::size_t count) {
    std::size_t written = 0;
    while (written < count) {
        const ssize_t n = ::write(fd_, bytes + written, count - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write", errno);
        }
        written += static_cast<std::size_t>(n);
    }
}

void AtomicFile::rewrite(std::size_t offset, const std::uint8_t* bytes, std::size_t count) {
    std::size_t written = 0;
    while (written < count) {
        const ssize_t n =
            ::pwrite(fd_, bytes + written, count - written, static_cast<off_t>(offset + written));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write", errno);
        }
        written += static_cast<std::size_t>(n);
    }
}

void AtomicFile::commit() {
    if (::fsync(fd_) != 0) fail("cannot write", errno);
    const int closed = ::close(fd_);
    // The descriptor is given up even when close fails, so that the destructor does not close it
    // again.
    fd_ = -1;
    if (closed != 0) fail("cannot write", errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail("cannot put the file in place", errno);
    temporary_.clear();
}

}  // namespace vl::pack
