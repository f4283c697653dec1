#include "tools/vlpack/command_line.h"

#include <CLI/CLI.hpp>

namespace vl::pack {
namespace {

constexpr const char* kDescription = R"(Writes and reads the packages of the Velmora setup.

  vlpack build DESCRIPTION.toml [--id N] -o OUT   a package from a description file
  vlpack build FOLDER -o OUT                      a package of a folder's whole tree
  vlpack list PACKAGE                             its folders and files
  vlpack verify PACKAGE...                        length, checksum and every file's checksum
  vlpack extract PACKAGE -C FOLDER                its folders and files, with their times

The description format is explained in tools/README.md.)";

void AddBuild(CLI::App& app, Command& command) {
    CLI::App* build = app.add_subcommand("build", "Write a package");
    build->add_option("SOURCE", command.source, "A description file (TOML) or a folder")
        ->required();
    build->add_option("-o,--output", command.output, "The package to write")->required();
    build->add_option("--id", command.id, "The package to build, when the description has several")
        ->check(CLI::Range(1, 65535));
    CLI::Option* fast =
        build->add_flag("--fast", command.fast,
                        "Pack quickly: the longest match at each step, not the cheapest items");
    build
        ->add_flag("--best", command.best,
                   "Pack as small as the format allows, several times more slowly than the default")
        ->excludes(fast);
    build
        ->add_option(
            "-j,--jobs", command.threads,
            "Threads to pack with (default: one per core, at most 16; never more than the cores "
            "or the blocks); the bytes are the same")
        ->check(CLI::Range(1, 1024));
    build->add_flag("-q,--quiet", command.quiet, "No progress display");
    build->callback([&command] { command.kind = Command::Kind::kBuild; });
}

void AddReaders(CLI::App& app, Command& command) {
    CLI::App* list = app.add_subcommand("list", "Show a package's folders and files");
    list->add_option("PACKAGE", command.packages, "The package")->required()->expected(1);
    list->callback([&command] { command.kind = Command::Kind::kList; });

    CLI::App* verify =
        app.add_subcommand("verify", "Check length, checksum and every file after decoding");
    verify->add_option("PACKAGE", command.packages, "The packages")->required();
    verify->callback([&command] { command.kind = Command::Kind::kVerify; });

    CLI::App* extract = app.add_subcommand("extract", "Write a package's folders and files");
    extract->add_option("PACKAGE", command.packages, "The package")->required()->expected(1);
    extract->add_option("-C,--directory", command.target, "The folder to extract into")->required();
    extract->callback([&command] { command.kind = Command::Kind::kExtract; });
}

}  // namespace

std::optional<int> ReadCommandLine(int argc, char** argv, Command& command) {
    CLI::App app(kDescription, "vlpack");
    app.require_subcommand(1);
    AddBuild(app, command);
    AddReaders(app, command);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    return std::nullopt;
}

}  // namespace vl::pack
