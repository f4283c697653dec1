// The contents of a package's files one after another, read in pieces rather than held whole,
// as often as the writer needs to go over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/vlpack/package_writer.h"

namespace vl::pack {

class ContentSource {
  public:
    virtual ~ContentSource() = default;
    // Goes back to the first byte of the first file.
    virtual void restart() = 0;
    // Copies up to n of the next bytes to out; fewer only at the end of the last file.
    virtual std::size_t read(std::uint8_t* out, std::size_t n) = 0;
};

// Contents already in memory (tests, benchmarks).
class MemorySource final : public ContentSource {
  public:
    explicit MemorySource(const std::vector<PackageFile>& files) : files_(files) {}
    void restart() override;
    std::size_t read(std::uint8_t* out, std::size_t n) override;

  private:
    const std::vector<PackageFile>& files_;
    std::size_t file_ = 0;
    std::size_t at_ = 0;
};

// A file to read: exactly size bytes, or the build fails naming where it was described.
struct SourceFile {
    std::filesystem::path path;
    std::uint64_t size = 0;
    std::string where;  // for messages
};

// The files on disk, one open at a time.
class FileSource final : public ContentSource {
  public:
    explicit FileSource(std::vector<SourceFile> files) : files_(std::move(files)) {}
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    void restart() override;
    std::size_t read(std::uint8_t* out, std::size_t n) override;

  private:
    void open();
    void close();
    [[noreturn]] void changed() const;

    std::vector<SourceFile> files_;
    std::size_t file_ = 0;
    std::uint64_t left_ = 0;  // bytes of the open file still to come
    int fd_ = -1;
};

}  // namespace vl::pack
