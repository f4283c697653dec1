// Whole files in and out, with errors that name the file and the reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vl::pack {

// What the tool reports: the message names the file (and line) and says what is wrong.
struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The path as the user wrote it, for messages.
std::string Shown(const std::filesystem::path& path);

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

// Writes a temporary file beside the target and renames it over the target once it is complete,
// so that a failed or interrupted write never leaves a partial file under the target's name.
void WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// The size and the modification time (as a FILETIME) of a file; throws when it cannot be read.
struct FileFacts {
    std::uint64_t size;
    std::uint64_t fileTime;
    bool regular;
    bool directory;
};
FileFacts StatFile(const std::filesystem::path& path);

}  // namespace vl::pack
