/*
 * Turns a TOML file or a folder tree into package descriptions, and a description into what the
 * writer needs. ReadDescription or ScanFolder makes the descriptions, and ChoosePackage picks one
 * of several. PlanPackage then checks the names and looks up each source's size and time without
 * reading its contents; LoadPackage starts from that plan and reads them into memory. Names are
 * held in Windows-1252 with backslashes from the start and go back to UTF-8 for messages. Failures
 * are thrown as PackError, with the place at fault in front.
 */
#include "tools/vlpack/description.h"

#include <algorithm>
#include <map>
#include <set>

#include <toml++/toml.h>

#include "package/package_layout.h"
#include "tools/vlpack/file_io.h"
#include "tools/vlpack/file_time.h"
#include "tools/vlpack/names.h"

namespace vl::pack {
namespace fs = std::filesystem;
namespace {

// Gives "file:line", the form in which messages point into the description.
std::string At(const fs::path& file, const toml::node& node) {
    return Shown(file) + ":" + std::to_string(node.source().begin.line);
}

// Being noreturn, it lets callers use a pointer right after the check that rejects null, and lets
// TimeOf end without a return.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw PackError(where + ": " + what);
}

// The keys a table may have; anything else is most likely a typing error.
void OnlyKeys(const toml::table& table, std::initializer_list<const char*> allowed,
              const fs::path& file) {
    for (auto&& [key, value] : table) {
        const bool known = std::any_of(allowed.begin(), allowed.end(),
                                       [&](const char* k) { return key.str() == k; });
        // The line reported is that of the key's value, so the message leads to the entry itself
        // and not to the head of its table.
        if (!known) Fail(At(file, value), "unknown key '" + std::string(key.str()) + "'");
    }
}

std::string TextOf(const toml::node& node, const char* what, const fs::path& file) {
    if (!node.is_string()) Fail(At(file, node), std::string(what) + " must be a string");
    return node.as_string()->get();
}

// A name from the description: UTF-8, either separator; in the package, Windows-1252 and
// backslashes.
std::string PackageName(const std::string& text, const std::string& where) {
    std::string name;
    if (!Utf8ToAnsi(text, name))
        Fail(where, "the name '" + text + "' has a character outside Windows-1252");
    // The swap comes after the conversion and works byte by byte, which is sound because a
    // Windows-1252 character is a single byte.
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// Accepts three spellings of a time: an integer taken as it is, a TOML date-time with an offset,
// and a string for ParseUtcTime. A TOML date or time alone is none of these and falls through to
// the last Fail.
std::uint64_t TimeOf(const toml::node& node, const fs::path& file) {
    const std::string where = At(file, node);
    if (const auto* integer = node.as_integer()) {
        // Checked before the cast, which would turn -1 into 2^64 - 1.
        if (integer->get() < 0) Fail(where, "a FILETIME cannot be negative");
        return static_cast<std::uint64_t>(integer->get());
    }
    if (const auto* moment = node.as_date_time()) {
        const toml::date_time& t = moment->get();
        // TOML also allows a date-time without an offset, which names no definite moment; the
        // package must not depend on the time zone of the machine that builds it.
        if (!t.offset) Fail(where, "the time has no offset: give it in UTC, ending in Z");
        // Any offset is accepted, not just Z: it is passed on in minutes, so +02:00 goes in as
        // 120.
        const std::optional<std::uint64_t> value =
            FileTimeFromParts(t.date.year, t.date.month, t.date.day, t.time.hour, t.time.minute,
                              t.time.second, t.time.nanosecond, t.offset->minutes);
        if (!value) Fail(where, "the time lies before 1601 or after 9999");
        return *value;
    }
    if (const auto* text = node.as_string()) {
        const std::optional<std::uint64_t> value = ParseUtcTime(text->get());
        if (!value)
            Fail(where, "'" + text->get() + "' is not an ISO 8601 UTC time such as " +
                            "2002-05-14T12:00:00Z");
        return *value;
    }
    Fail(where, "a time is a FILETIME integer or an ISO 8601 UTC time");
}

// Reads one [[package]] table. Types, keys and the id's range are checked here, but the names only
// for their characters; CheckPackage does the rest. defaultTime is the time set at the top of the
// file, if there is one.
PackageDescription ReadPackage(const toml::table& table, const fs::path& file,
                               std::optional<std::uint64_t> defaultTime) {
    OnlyKeys(table, {"id", "folders", "time", "base", "file"}, file);
    PackageDescription package;
    package.where = At(file, table);
    if (const toml::node* id = table.get("id")) {
        const auto* integer = id->as_integer();
        if (integer == nullptr || integer->get() < 1 || integer->get() > 0xFFFF)
            Fail(At(file, *id), "id must be an integer from 1 to 65535");
        package.id = integer->get();
        package.where += ": package " + std::to_string(*package.id);
    }
    // The package's own time replaces the file-wide one for the files below.
    if (const toml::node* time = table.get("time")) defaultTime = TimeOf(*time, file);

    // Sources are found relative to the description file, not to the working directory. A relative
    // base is added to that folder, while an absolute one replaces it, as the path operator /
    // does.
    fs::path base = file.parent_path();
    if (const toml::node* node = table.get("base")) base /= fs::path(TextOf(*node, "base", file));

    // The pointer is kept for the test further down: a list that is present but empty counts as
    // given, so no folders are derived from the file names then.
    const toml::node* folders = table.get("folders");
    if (folders != nullptr) {
        const toml::array* list = folders->as_array();
        if (list == nullptr) Fail(At(file, *folders), "folders must be an array of names");
        for (const toml::node& folder : *list)
            package.folders.push_back(
                PackageName(TextOf(folder, "a folder", file), At(file, folder)));
    }

    if (const toml::node* files = table.get("file")) {
        const toml::array* list = files->as_array();
        // Once this has passed, as_table() below cannot give null.
        if (list == nullptr || !list->is_array_of_tables())
            Fail(At(file, *files), "file must be an array of tables ([[package.file]])");
        for (const toml::node& node : *list) {
            const toml::table& entry = *node.as_table();
            OnlyKeys(entry, {"source", "name", "time"}, file);
            FileDescription f;
            f.where = At(file, entry);
            const toml::node* source = entry.get("source");
            if (source == nullptr) Fail(f.where, "a file needs a source");
            const std::string sourceText = TextOf(*source, "source", file);
            f.source = base / fs::path(sourceText);
            if (const toml::node* name = entry.get("name")) {
                f.name = PackageName(TextOf(*name, "name", file), At(file, *name));
            } else {
                // Without a name the source text itself becomes the name, and an absolute path
                // would carry the build machine's folders into the package.
                if (fs::path(sourceText).is_absolute())
                    Fail(f.where, "a file with an absolute source needs a name");
                // The text is taken as written, without base: with base "files" and source
                // "Skins/a.ini", the file is read from files/Skins/a.ini and named Skins\a.ini.
                f.name = PackageName(sourceText, f.where);
            }
            if (const toml::node* time = entry.get("time")) {
                f.fileTime = TimeOf(*time, file);
            } else {
                // This may still be empty, in which case PlanPackage takes the time of the source
                // file.
                f.fileTime = defaultTime;
            }
            package.files.push_back(std::move(f));
        }
    }

    if (folders == nullptr) {
        // Without a folder list the folders are those the file names run through, parent first.
        std::set<std::string> seen;
        for (const FileDescription& f : package.files) {
            // Each backslash ends one folder: "Skins\Classic\skin.ini" gives "Skins" and then
            // "Skins\Classic". Going from left to right puts parents first, the order that
            // CheckPackage demands.
            for (std::size_t cut = f.name.find('\\'); cut != std::string::npos;
                 cut = f.name.find('\\', cut + 1)) {
                const std::string folder = f.name.substr(0, cut);
                // Names that differ only in case are one folder, which keeps the spelling met
                // first.
                if (seen.insert(FoldCase(folder)).second) package.folders.push_back(folder);
            }
        }
    }
    return package;
}

// "A\B\c.txt" gives "A\B"; a name at the top level gives an empty string, which callers take as
// having no parent to look for.
std::string ParentOf(const std::string& name) {
    const std::size_t cut = name.rfind('\\');
    return cut == std::string::npos ? std::string() : name.substr(0, cut);
}

}  // namespace

std::vector<PackageDescription> ReadDescription(const fs::path& file) {
    toml::table root;
    try {
        root = toml::parse_file(file.string());
    } catch (const toml::parse_error& error) {
        const auto& begin = error.source().begin;
        if (begin.line == 0) throw PackError(Shown(file) + ": " + std::string(error.description()));
        throw PackError(Shown(file) + ":" + std::to_string(begin.line) + ": " +
                        std::string(error.description()));
    }
    OnlyKeys(root, {"package", "time"}, file);
    std::optional<std::uint64_t> defaultTime;
    if (const toml::node* time = root.get("time")) defaultTime = TimeOf(*time, file);

    const toml::node* packages = root.get("package");
    if (packages == nullptr) throw PackError(Shown(file) + ": describes no [[package]]");
    const toml::array* list = packages->as_array();
    if (list == nullptr || !list->is_array_of_tables())
        Fail(At(file, *packages), "package must be an array of tables ([[package]])");

    std::vector<PackageDescription> result;
    std::map<std::int64_t, std::string> ids;
    for (const toml::node& node : *list) {
        PackageDescription package = ReadPackage(*node.as_table(), file, defaultTime);
        if (package.id) {
            // emplace leaves an existing entry alone, so on a repeated id the map still holds the
            // place of its first use for the message. Packages without an id are not compared.
            auto [it, added] = ids.emplace(*package.id, package.where);
            if (!added) Fail(package.where, "the id is used already at " + it->second);
        }
        result.push_back(std::move(package));
    }
    return result;
}

// Takes the list by value so that the chosen description can be moved out of it.
PackageDescription ChoosePackage(std::vector<PackageDescription> packages,
                                 std::optional<std::int64_t> id, const fs::path& file) {
    if (id) {
        // A package without an id has an empty optional, which never equals the number asked for.
        for (PackageDescription& package : packages)
            if (package.id == id) return std::move(package);
        throw PackError(Shown(file) + ": describes no package with id " + std::to_string(*id));
    }
    // Zero packages are refused here as well, so front() has an element to give.
    if (packages.size() != 1)
        throw PackError(Shown(file) + ": describes " + std::to_string(packages.size()) +
                        " packages: choose one with --id");
    return std::move(packages.front());
}

PackageDescription ScanFolder(const fs::path& folder) {
    PackageDescription package;
    package.where = Shown(folder);
    // Depth first, entries in byte order of their names: the same tree always gives the same
    // package, and each folder comes right before its contents.
    auto walk = [&package](const fs::path& dir, const std::string& prefix, auto& self) -> void {
        // The entries are gathered and sorted before any is visited, because a directory lists
        // them in no fixed order.
        std::vector<fs::path> entries;
        std::error_code error;
        for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
            entries.push_back(it->path());
        // A failed open or increment ends the loop with error set; without this test a folder
        // listed in part would pass for a complete one.
        if (error) throw PackError(Shown(dir) + ": cannot list the folder: " + error.message());
        std::sort(entries.begin(), entries.end(), [](const fs::path& a, const fs::path& b) {
            return a.filename().string() < b.filename().string();
        });
        for (const fs::path& entry : entries) {
            std::string name;
            if (!Utf8ToAnsi(entry.filename().string(), name))
                throw PackError(Shown(entry) + ": the name has a character outside Windows-1252");
            const std::string relative = prefix.empty() ? name : prefix + "\\" + name;
            // symlink_status looks at the link itself and not at what it points to. A link to a
            // folder is refused below, since one that leads back to a parent would make the walk
            // endless.
            const bool link = fs::is_symlink(fs::symlink_status(entry, error));
            const FileFacts facts = StatFile(entry);
            if (facts.directory) {
                if (link) throw PackError(Shown(entry) + ": a link to a folder is not followed");
                package.folders.push_back(relative);
                // A lambda has no name for itself inside its body, so it is handed in as self for
                // the recursion.
                self(entry, relative, self);
            } else if (facts.regular) {
                package.files.push_back({relative, entry, facts.fileTime, Shown(entry)});
            } else {
                throw PackError(Shown(entry) + ": neither a file nor a folder");
            }
        }
    };
    if (!StatFile(folder).directory) throw PackError(Shown(folder) + ": not a folder");
    // The prefix starts empty, so names are relative to the folder given, and that folder is not
    // listed itself.
    walk(folder, std::string(), walk);
    return package;
}

// Throws at the first broken rule: a name is valid and used once, whatever its case, each parent
// folder is listed before its children, and a file's folder is listed.
void CheckPackage(const PackageDescription& package) {
    std::map<std::string, std::size_t> folderIndex;  // folded name to list position
    for (std::size_t i = 0; i < package.folders.size(); ++i) {
        const std::string& folder = package.folders[i];
        const std::string where = package.where + ": folder '" + AnsiToUtf8(folder) + "'";
        const std::string problem = NameProblem(folder);
        if (!problem.empty()) Fail(where, problem);
        if (!folderIndex.emplace(FoldCase(folder), i).second) Fail(where, "is listed twice");
    }
    // A second pass, because only the complete index can tell a missing parent from a late one.
    // For the folders "A\B", "A", the parent of entry 0 is found at position 1, so it is reported
    // as listed too late.
    for (std::size_t i = 0; i < package.folders.size(); ++i) {
        const std::string parent = ParentOf(package.folders[i]);
        if (parent.empty()) continue;
        const std::string where =
            package.where + ": folder '" + AnsiToUtf8(package.folders[i]) + "'";
        const auto found = folderIndex.find(FoldCase(parent));
        if (found == folderIndex.end())
            Fail(where, "its parent '" + AnsiToUtf8(parent) + "' is not listed");
        if (found->second > i)
            Fail(where, "is listed before its parent '" + AnsiToUtf8(parent) + "'");
    }
    std::set<std::string> fileNames;
    for (const FileDescription& f : package.files) {
        const std::string where = f.where + ": file '" + AnsiToUtf8(f.name) + "'";
        const std::string problem = NameProblem(f.name);
        if (!problem.empty()) Fail(where, problem);
        const std::string folded = FoldCase(f.name);
        if (!fileNames.insert(folded).second) Fail(where, "the name is used twice");
        // Files and folders share one set of names, as they do on disk: a folder "Work" and a file
        // "work" could not both be created.
        if (folderIndex.count(folded) != 0) Fail(where, "the name is a folder's too");
        const std::string parent = ParentOf(f.name);
        if (!parent.empty() && folderIndex.count(FoldCase(parent)) == 0)
            Fail(where, "its folder '" + AnsiToUtf8(parent) + "' is not listed");
    }
}

// The names are checked before any source is looked at. Entry i of the outline and source i belong
// to the same file, and LoadPackage relies on that.
PackagePlan PlanPackage(const PackageDescription& package) {
    CheckPackage(package);
    PackagePlan plan;
    plan.outline.folders = package.folders;
    std::uint64_t total = 0;
    for (const FileDescription& f : package.files) {
        const std::string where = f.where + ": file '" + AnsiToUtf8(f.name) + "'";
        FileFacts facts{};
        try {
            facts = StatFile(f.source);
        } catch (const PackError& error) {
            // The error is thrown again with the description's place and the packaged name in
            // front, which StatFile does not know.
            Fail(where, std::string("source ") + error.what());
        }
        if (!facts.regular) Fail(where, "source " + Shown(f.source) + " is not a file");
        if (facts.size > vl::kMaxFileSize)
            Fail(where, "source " + Shown(f.source) + " has " + std::to_string(facts.size) +
                            " bytes; a file must stay below 2^31 bytes");
        total += facts.size;
        // Tested after each addition, so the sum stays far below the range of 64 bits and the
        // message names the file that crossed the limit.
        if (total > kMaxContentBytes)
            Fail(where, "the files come to 2^28 bytes or more, more than one package holds");
        plan.outline.entries.push_back(
            {f.name, facts.size, f.fileTime ? *f.fileTime : facts.fileTime});
        plan.sources.push_back({f.source, facts.size, where});
    }
    return plan;
}

// Holds the contents of all the files at once, which the plan's limit on their total keeps
// bounded.
PackageContents LoadPackage(const PackageDescription& package) {
    const PackagePlan plan = PlanPackage(package);
    PackageContents contents;
    contents.folders = plan.outline.folders;
    for (std::size_t i = 0; i < plan.sources.size(); ++i) {
        const SourceFile& source = plan.sources[i];
        PackageFile file;
        file.name = plan.outline.entries[i].name;
        file.fileTime = plan.outline.entries[i].fileTime;
        try {
            file.contents = ReadWholeFile(source.path);
        } catch (const PackError& error) {
            Fail(source.where, std::string("source ") + error.what());
        }
        // The plan took the size earlier, and its limits were checked against that size, so a file
        // that has grown or shrunk since is refused.
        if (file.contents.size() != source.size)
            Fail(source.where, "source " + Shown(source.path) + " changed while it was read");
        contents.files.push_back(std::move(file));
    }
    return contents;
}

}  // namespace vl::pack
