// The payload's manifest read for the check: what it installs, with the lines that say so, and
// every way it departs from what the build and the setup take.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/product_check/findings.h"

namespace vl::check {

struct ManifestFile {
    std::string source;
    std::string name;
    int line = 0;
};

struct ManifestPackage {
    int line = 0;
    std::vector<ManifestFile> files;
};

struct Manifest {
    std::string path;
    bool complete = false;  // read to the end: its list of packages is the whole one
    std::map<std::int64_t, ManifestPackage> packages;
};

// Reads the manifest at path; whatever it finds wrong goes to findings.
Manifest CheckManifest(const std::string& path, Findings& findings);

}  // namespace vl::check
