/*
 * Describes the four subcommands to CLI11 and ties their options straight to the fields of one
 * Command. AddBuild and AddReaders register the options, the subcommand callbacks record which
 * kind was chosen, and ReadCommandLine runs the parse that fills everything in. CLI11 keeps
 * references into the Command, so it has to outlive the parse. A help request and a mistake both
 * come back as an exit code, and only an empty result means that the Command is ready to use.
 */
#include "tools/vlpack/command_line.h"

#include <CLI/CLI.hpp>

namespace vl::pack {
namespace {

constexpr const char* kDescription = "Writes and reads the packages that setup.exe carries.";

constexpr const char* kFooter = "vlpack SUBCOMMAND --help shows its arguments and options.";

// What a user needs to write a description, without the project's sources at hand.
constexpr const char* kBuildFooter =
    R"(SOURCE is a folder or a description file. A folder is packed whole: its subfolders, parents
first, then its files, all in byte order of their names, each with its modification time.

A description file is TOML, one [[package]] table per package (all keys but source optional):
  time = 2002-05-14T12:00:00Z     top level: the time of every file that gives none
  [[package]]
  id = 200                        resource id, 1 to 65535; --id picks one of several
  folders = ['Standard', 'Standard\Osc']
                                  the folders to create, parents first (by default those
                                  the file names run through)
  time = 2002-05-14T12:00:00Z     the time of this package's files
  base = 'files'                  the folder of its sources, relative to the description
  [[package.file]]                one per file, in the order of the stream
  source = 'Osc/saw.vmd'          the file to pack, relative to base
  name = 'Standard\Osc\saw.vmd'   its name in the package (by default the source path)
  time = 2002-05-14T12:00:00Z     its time (by default the package's, the top one, the file's)
Any other key is an error. Times are UTC with their Z (also quoted, or a FILETIME integer).
Names are 1 to 259 bytes, a backslash or '/' between folders, in Windows-1252 (the file is
UTF-8); no empty, '.' or '..' part, drive, colon, < > " | ? * or control character, no part
ending in a dot or a space, no device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9). Every folder's
parent comes before it, every file's folder is listed, no name appears twice (in any case), and
a package's files hold fewer than 2^28 bytes together.

On a terminal the build shows the percentage of the whole work (both readings of the sources);
the package is written under a temporary name and renamed only when it is complete.)";

void AddBuild(CLI::App& app, Command& command) {
    CLI::App* build = app.add_subcommand(
        "build", "Write a package from a description file (TOML) or a folder's whole tree");
    build->footer(kBuildFooter);
    build->add_option("SOURCE", command.source, "A description file (TOML) or a folder")
        ->required();
    build->add_option("-o,--output", command.output, "The package to write")->required();
    // Stays empty when the option is not given, which ChoosePackage takes as a wish for the only
    // package there is.
    build->add_option("--id", command.id, "The package to build, when the description has several")
        ->check(CLI::Range(1, 65535));
    // Kept in a variable only so that --best can name it as its opposite.
    CLI::Option* fast =
        build->add_flag("--fast", command.fast,
                        "Pack quickly: the longest match at each step, not the cheapest items");
    // Giving both flags is a parse error, so Build never has to weigh one against the other.
    build
        ->add_flag("--best", command.best,
                   "Pack as small as the format allows, several times more slowly than the default")
        ->excludes(fast);
    // Zero and negative counts are refused here. An absent option leaves threads empty, and Build
    // then asks DefaultThreads.
    build
        ->add_option(
            "-j,--jobs", command.threads,
            "Threads to pack with (default: one per core, at most 16; never more than the cores "
            "or the blocks); the bytes are the same")
        ->check(CLI::Range(1, 1024));
    build->add_flag("-q,--quiet", command.quiet, "No progress display on a terminal");
    build->callback([&command] { command.kind = Command::Kind::kBuild; });
}

void AddReaders(CLI::App& app, Command& command) {
    CLI::App* list = app.add_subcommand("list", "Show a package's folders and files");
    // A vector option takes any number of values by default. With expected(1) and required() it
    // holds exactly one, which is why main can use packages.front() for list and extract.
    list->add_option("PACKAGE", command.packages, "The package")->required()->expected(1);
    list->callback([&command] { command.kind = Command::Kind::kList; });

    CLI::App* verify =
        app.add_subcommand("verify",
                           "Check each package's length, checksum, header and every file "
                           "after decoding (a percentage on a terminal)");
    // No expected(1) here: one package or more, and Verify goes through them in the order given.
    verify->add_option("PACKAGE", command.packages, "The packages")->required();
    verify->callback([&command] { command.kind = Command::Kind::kVerify; });

    CLI::App* extract = app.add_subcommand(
        "extract",
        "Check a package, then write its folders and files with their times into a "
        "folder (a percentage on a terminal)");
    extract->add_option("PACKAGE", command.packages, "The package")->required()->expected(1);
    extract->add_option("-C,--directory", command.target, "The folder to extract into")->required();
    extract->callback([&command] { command.kind = Command::Kind::kExtract; });
}

}  // namespace

std::optional<int> ReadCommandLine(int argc, char** argv, Command& command) {
    CLI::App app(kDescription, "vlpack");
    app.footer(kFooter);
    // Exactly one subcommand must be named. Without this rule a bare vlpack would parse without
    // error and run the default kind, a build, with an empty source and output.
    app.require_subcommand(1);
    AddBuild(app, command);
    AddReaders(app, command);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports --help through the same exception type as a mistake. exit prints the text
        // and gives 0 for help and another code for an error, so callers must test whether the
        // result holds a value, not whether it is zero.
        return app.exit(error);
    }
    return std::nullopt;
}

}  // namespace vl::pack
