// payload_data: makes the payload files that the build generates rather than compiles or copies.
//
//   payload_data generate LIST FOLDER   every file that LIST names, under FOLDER
//   payload_data pad INPUT SIZE OUTPUT  INPUT followed by zero bytes up to SIZE bytes
//
// LIST has one line per file: its path under FOLDER ('/'-separated), a tab, and its installed
// name (backslash-separated), which chooses the file's kind and seeds its contents. A file
// whose bytes would not change is not written again, so that what depends on it is not rebuilt;
// files under FOLDER that LIST no longer names are removed, so FOLDER holds the list exactly.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "payload/generator/payload_files.h"

namespace fs = std::filesystem;
using namespace vl::payload;

namespace {

struct ListedFile {
    std::string path;
    std::string name;
};

std::vector<ListedFile> ReadList(const fs::path& list) {
    std::ifstream in(list, std::ios::binary);
    if (!in) throw std::runtime_error(list.string() + ": cannot be read");
    std::vector<ListedFile> files;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size())
            throw std::runtime_error(list.string() + ":" + std::to_string(number) +
                                     ": expected a path, a tab and a name");
        files.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return files;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteIfChanged(const fs::path& file, const std::string& bytes) {
    std::error_code ignored;
    if (fs::is_regular_file(file, ignored) && fs::file_size(file) == bytes.size() &&
        ReadBytes(file) == bytes)
        return;
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    const fs::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error(temporary.string() + ": cannot be written");
    }
    fs::rename(temporary, file);
}

void Generate(const fs::path& list, const fs::path& folder) {
    const std::vector<ListedFile> files = ReadList(list);
    PayloadIndex index;
    for (const ListedFile& file : files) {
        const std::string& name = file.name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".vmd") == 0)
            index.modules.push_back(name);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ven") == 0)
            index.ensembles.push_back(name);
    }
    std::set<fs::path> listed;
    for (const ListedFile& file : files) {
        const std::string bytes = MakeFile(file.name, index);
        if (bytes.empty()) throw std::runtime_error(file.name + ": would be empty");
        const fs::path path = (folder / fs::path(file.path)).lexically_normal();
        WriteIfChanged(path, bytes);
        listed.insert(path);
    }
    std::vector<fs::path> unlisted;
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_directory())
            folders.push_back(entry.path());
        else if (listed.count(entry.path().lexically_normal()) == 0)
            unlisted.push_back(entry.path());
    }
    for (const fs::path& path : unlisted)
        fs::remove(path);
    // Deepest first, so that a folder emptied of its subfolders goes too.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        if (fs::is_empty(*it)) fs::remove(*it);
}

void Pad(const fs::path& input, std::uintmax_t size, const fs::path& output) {
    std::string bytes = ReadBytes(input);
    if (bytes.size() > size)
        throw std::runtime_error(input.string() + ": " + std::to_string(bytes.size()) +
                                 " bytes, more than the " + std::to_string(size) + " to pad to");
    bytes.resize(static_cast<std::size_t>(size), '\0');
    WriteIfChanged(output, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Makes the generated files of the Velmora payload."};
    app.require_subcommand(1);

    fs::path list;
    fs::path folder;
    CLI::App* generate = app.add_subcommand("generate", "every file that LIST names, under FOLDER");
    generate->add_option("LIST", list)->required();
    generate->add_option("FOLDER", folder)->required();

    fs::path input;
    std::uintmax_t size = 0;
    fs::path output;
    CLI::App* pad = app.add_subcommand("pad", "INPUT followed by zero bytes up to SIZE bytes");
    pad->add_option("INPUT", input)->required();
    pad->add_option("SIZE", size)->required();
    pad->add_option("OUTPUT", output)->required();

    CLI11_PARSE(app, argc, argv);
    try {
        if (generate->parsed()) Generate(list, folder);
        if (pad->parsed()) Pad(input, size, output);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "payload_data: %s\n", failure.what());
        return 1;
    }
    return 0;
}
