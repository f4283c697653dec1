// vlpack's command line, read into plain values. CLI11 is used in command_line.cpp alone: its
// templates are costly to compile, so one small file pays for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vl::pack {

struct Command {
    enum class Kind { kBuild, kList, kVerify, kExtract };
    Kind kind = Kind::kBuild;
    std::vector<std::string> packages;  // list and extract: one; verify: one or more
    // build
    std::string source;
    std::string output;
    std::optional<std::int64_t> id;
    bool fast = false;
    bool best = false;
    bool quiet = false;
    std::optional<int> threads;  // one per core when absent
    // extract
    std::string target;
};

// Reads the arguments into command. For --help or a mistake it prints what CLI11 has to say and
// gives the exit code to end with (0 for help); otherwise empty.
std::optional<int> ReadCommandLine(int argc, char** argv, Command& command);

}  // namespace vl::pack
