// The kinds of generated payload files. Each file is a function of its installed name (which
// seeds its random choices) and of the index of the other generated files that it refers to.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vl::payload {

// The installed names (backslash-separated) of the files the help and the examples refer to.
struct PayloadIndex {
    std::vector<std::string> modules;    // *.vmd
    std::vector<std::string> ensembles;  // *.ven
};

// A module definition (.vmd): its ports, parameters, description and table.
std::string ModuleFile(const std::string& name);
// An example ensemble (.ven): module instances from the index, cables and automation.
std::string EnsembleFile(const std::string& name, const PayloadIndex& index);
// The help text (.hlp) and its contents file (.cnt), one topic per module and example.
std::string HelpFile(const PayloadIndex& index);
std::string HelpContents(const PayloadIndex& index);
// A skin's settings text (skin.ini), named after the skin's folder.
std::string SkinSettings(const std::string& name);
// The 16-bit pipe driver's place in the payload (.drv): it cannot be built here, so the file is
// data of the driver's size that carries the driver's description once.
std::string DriverStandIn();
constexpr std::size_t kDriverStandInSize = 4501;

// A sample bank (.vsb) of kSampleBankSize bytes: only the benchmark's grown payloads have them.
std::string SampleBank(const std::string& name);
constexpr std::size_t kSampleBankSize = 8 << 20;

// The file for an installed name, by its extension; a std::invalid_argument for a name that
// is none of the kinds above.
std::string MakeFile(const std::string& name, const PayloadIndex& index);

}  // namespace vl::payload
