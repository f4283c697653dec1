// What goes into a package: read from a description file (TOML) or taken from a folder tree,
// checked, and loaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/vlpack/content_source.h"
#include "tools/vlpack/package_writer.h"

namespace vl::pack {

struct FileDescription {
    std::string name;  // in the package: Windows-1252, backslashes
    std::filesystem::path source;
    std::optional<std::uint64_t> fileTime;  // the source's modification time when absent
    std::string where;                      // where it was described, for messages
};

struct PackageDescription {
    std::optional<std::int64_t> id;
    std::vector<std::string> folders;
    std::vector<FileDescription> files;
    std::string where;
};

// Every package of a description file; its source paths are resolved against the file's folder.
std::vector<PackageDescription> ReadDescription(const std::filesystem::path& file);
// The one to build: the package with the id, or the only one when no id is given.
PackageDescription ChoosePackage(std::vector<PackageDescription> packages,
                                 std::optional<std::int64_t> id, const std::filesystem::path& file);
// A folder's tree: its subfolders parent first and its files, both in name order, with the
// files' own modification times.
PackageDescription ScanFolder(const std::filesystem::path& folder);

// The rules of a package's lists: valid names, each folder after its parent and each file in a
// listed folder, no name twice (letters compared without case). Throws PackError.
void CheckPackage(const PackageDescription& package);
// A package ready to be written from its sources, which are not read yet.
struct PackagePlan {
    PackageOutline outline;
    std::vector<SourceFile> sources;  // one per entry
};
// Checks the package and its sources (each a file below 2^31 bytes, all together below 2^28).
PackagePlan PlanPackage(const PackageDescription& package);
// The same, with the sources read.
PackageContents LoadPackage(const PackageDescription& package);

}  // namespace vl::pack
