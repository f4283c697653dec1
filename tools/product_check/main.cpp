// product_check: the check of a product's own files (its description and its payload's
// manifest) that the configuration runs before it reads them, so that a mistake stops the build
// with the file and the line the team wrote. Prints one line per finding ("file:line: what")
// and ends with 1 when there is any, 2 for a bad command line.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/product_check/description_check.h"
#include "tools/product_check/manifest_check.h"

int main(int argc, char** argv) {
    CLI::App app{"Checks a product's description (product.json) and its payload's manifest."};
    std::string description;
    std::string manifest;
    app.add_option("description", description, "the product's description, product.json")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("manifest", manifest, "the payload's manifest, manifest.toml")
        ->required()
        ->check(CLI::ExistingFile);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }

    vl::check::Findings findings;
    const vl::check::Manifest read = vl::check::CheckManifest(manifest, findings);
    vl::check::CheckDescription(description, read, findings);
    for (const std::string& line : findings.lines())
        std::fprintf(stderr, "%s\n", line.c_str());
    return findings.empty() ? 0 : 1;
}
