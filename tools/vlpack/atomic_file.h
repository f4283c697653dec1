// A file written under a temporary name beside its target and renamed over the target once it
// is complete, so that a failed or interrupted write never leaves a partial file under the
// target's name.
#pragma once

#include <filesystem>
#include <string>

#include "tools/vlpack/package_writer.h"

namespace vl::pack {

class AtomicFile final : public PackageOutput {
  public:
    explicit AtomicFile(std::filesystem::path target);
    // Removes the temporary file unless commit() put it in place.
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(const std::uint8_t* bytes, std::size_t count) override;
    void rewrite(std::size_t offset, const std::uint8_t* bytes, std::size_t count) override;
    // Makes the bytes durable and renames the file to the target.
    void commit();

  private:
    [[noreturn]] void fail(const char* what, int error);

    std::filesystem::path target_;
    std::string temporary_;
    int fd_ = -1;
};

}  // namespace vl::pack
