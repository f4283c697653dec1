/*
 * Joins the files into one unbroken stream, in which file_ is the current file and a single read
 * may run over several of them. FileSource opens a file when the stream reaches it and holds it to
 * the size in its SourceFile. A caller must read on until it gets fewer bytes than it asked for,
 * since the end of the last file is checked only by that read.
 */
#include "tools/vlpack/content_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tools/vlpack/file_io.h"

namespace vl::pack {

void MemorySource::restart() {
    file_ = 0;
    at_ = 0;
}

std::size_t MemorySource::read(std::uint8_t* out, std::size_t n) {
    std::size_t copied = 0;
    while (copied < n && file_ < files_.size()) {
        const std::vector<std::uint8_t>& contents = files_[file_].contents;
        const std::size_t taken = std::min(n - copied, contents.size() - at_);
        // An empty vector's data() may be null, which memcpy must not be given even for zero
        // bytes.
        if (taken > 0) std::memcpy(out + copied, contents.data() + at_, taken);
        copied += taken;
        at_ += taken;
        if (at_ == contents.size()) {
            ++file_;
            at_ = 0;
        }
    }
    return copied;
}

FileSource::~FileSource() {
    close();
}

void FileSource::restart() {
    close();
    // left_ needs no reset: with no file open, the next read calls open(), which sets it.
    file_ = 0;
}

void FileSource::open() {
    const SourceFile& f = files_[file_];
    fd_ = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw PackError(f.where + ": source " + Shown(f.path) +
                        ": cannot open: " + std::strerror(errno));
    left_ = f.size;
}

void FileSource::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void FileSource::changed() const {
    const SourceFile& f = files_[file_];
    throw PackError(f.where + ": source " + Shown(f.path) + " changed while it was read");
}

// A file that ends early or goes on past the size it had when the package was planned has
// changed: its header entry would no longer describe it.
std::size_t FileSource::read(std::uint8_t* out, std::size_t n) {
    std::size_t copied = 0;
    while (copied < n && file_ < files_.size()) {
        if (fd_ < 0) open();
        std::uint8_t probe = 0;
        // Once the expected bytes are in, one more is asked for, into probe so that it cannot
        // reach the caller's buffer. A 5-byte file thus gives 5 bytes and then must give 0; an
        // empty file starts with the probe.
        std::uint8_t* to = left_ == 0 ? &probe : out + copied;
        const std::size_t wanted = left_ == 0 ? 1 : std::min<std::uint64_t>(left_, n - copied);
        const ssize_t got = ::read(fd_, to, wanted);
        if (got < 0) {
            if (errno == EINTR) continue;
            const SourceFile& f = files_[file_];
            throw PackError(f.where + ": source " + Shown(f.path) +
                            ": cannot read: " + std::strerror(errno));
        }
        if (left_ == 0) {
            if (got != 0) changed();
            close();
            ++file_;
            continue;
        }
        if (got == 0) changed();
        copied += static_cast<std::size_t>(got);
        left_ -= static_cast<std::uint64_t>(got);
    }
    return copied;
}

}  // namespace vl::pack
