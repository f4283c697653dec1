#include "tools/product_check/manifest_check.h"

#include <fstream>
#include <set>
#include <sstream>

#include <toml++/toml.h>

#include "runtime/ascii_case.h"
#include "tools/product_check/name_rule.h"

namespace vl::check {
namespace {

int LineOf(const toml::node& node) {
    return static_cast<int>(node.source().begin.line);
}

class ManifestReader {
  public:
    ManifestReader(const std::string& path, Findings& findings) : findings_(findings) {
        manifest_.path = path;
    }

    Manifest read() {
        std::ifstream in(manifest_.path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        std::string line;
        std::istringstream split(content.str());
        while (std::getline(split, line))
            lines_.push_back(line);
        toml::table top;
        try {
            top = toml::parse(content.str(), manifest_.path);
        } catch (const toml::parse_error& error) {
            add(static_cast<int>(error.source().begin.line), std::string(error.description()));
            return manifest_;
        }
        onlyKeys(top, {"time", "package"}, "the manifest's top level");
        const bool hasTime = top.contains("time") && checkTime(*top.get("time"));
        const toml::node* packages = top.get("package");
        if (packages == nullptr || !packages->is_array_of_tables()) {
            add(1, "the manifest has no [[package]]");
            return manifest_;
        }
        for (const toml::node& package : *packages->as_array())
            readPackage(*package.as_table(), hasTime);
        manifest_.complete = true;
        return manifest_;
    }

  private:
    void add(int line, const std::string& what) { findings_.add(manifest_.path, line, what); }

    void onlyKeys(const toml::table& table, std::initializer_list<const char*> known,
                  const char* where) {
        for (auto&& [key, value] : table) {
            bool isKnown = false;
            for (const char* k : known)
                isKnown = isKnown || key.str() == k;
            if (!isKnown)
                add(LineOf(value), "unknown key '" + std::string(key.str()) + "' in " + where);
        }
    }

    bool checkTime(const toml::node& node) {
        const toml::date_time* time = node.as_date_time() ? &node.as_date_time()->get() : nullptr;
        if (time == nullptr || !time->offset || time->offset->minutes != 0 ||
            time->time.nanosecond != 0) {
            add(LineOf(node), "the build reads times as 2003-04-07T02:21:00Z");
            return false;
        }
        return true;
    }

    // A string of the build's dialect: in single quotes, as the build's reader takes it.
    bool readString(const toml::node* node, const char* key, std::string& out) {
        if (node == nullptr) return false;
        if (!node->is_string()) {
            add(LineOf(*node), std::string(key) + " is a string");
            return false;
        }
        const auto& begin = node->source().begin;
        const std::string& text = lines_.at(begin.line - 1);
        if (begin.column >= 1 && begin.column <= text.size() && text[begin.column - 1] != '\'')
            add(LineOf(*node), std::string("the build reads ") + key + " in single quotes: '" +
                                   node->as_string()->get() + "'");
        out = node->as_string()->get();
        return true;
    }

    void checkName(const std::string& name, int line, const char* what) {
        const std::string refusal = NameRefusal(name, false);
        if (!refusal.empty())
            add(line, std::string("the setup cannot install the ") + what + " '" + name +
                          "': " + refusal);
    }

    void readPackage(const toml::table& package, bool hasTime) {
        const int line = LineOf(package);
        onlyKeys(package, {"id", "time", "folders", "file"}, "a package");
        const toml::node* idNode = package.get("id");
        // A package is a resource of that number: 1 to 65535.
        if (idNode == nullptr || !idNode->is_integer() || idNode->as_integer()->get() < 1 ||
            idNode->as_integer()->get() > 65535) {
            add(idNode ? LineOf(*idNode) : line,
                "a package needs a whole-number id from 1 to 65535");
            return;
        }
        const std::int64_t id = idNode->as_integer()->get();
        if (manifest_.packages.count(id) != 0) {
            add(LineOf(*idNode), "package " + std::to_string(id) +
                                     " is listed twice (first at line " +
                                     std::to_string(manifest_.packages[id].line) + ")");
            return;
        }
        ManifestPackage& out = manifest_.packages[id];
        out.line = LineOf(*idNode);
        const bool packageTime = package.contains("time") && checkTime(*package.get("time"));
        std::set<std::string> names;    // in capitals: the file system ignores ASCII case
        std::set<std::string> folders;  // the same, of the folders alone
        if (const toml::node* list = package.get("folders")) {
            if (!list->is_array()) {
                add(LineOf(*list), "folders is a list of strings");
            } else {
                for (const toml::node& folder : *list->as_array()) {
                    std::string name;
                    if (readString(&folder, "folders", name)) {
                        checkName(name, LineOf(folder), "folder");
                        // The package makes its folders in list order, each in its parent.
                        const std::string parent = ParentOf(name);
                        if (!parent.empty() && folders.count(UpperAsciiCopy(parent)) == 0)
                            add(LineOf(folder), "the folder '" + name + "' needs its parent '" +
                                                    parent + "' listed before it");
                        names.insert(UpperAsciiCopy(name));
                        folders.insert(UpperAsciiCopy(name));
                    }
                }
            }
        }
        const toml::node* files = package.get("file");
        if (files == nullptr) return;
        if (!files->is_array_of_tables()) {
            add(LineOf(*files), "file is a list of [[package.file]] tables");
            return;
        }
        for (const toml::node& node : *files->as_array()) {
            const toml::table& file = *node.as_table();
            onlyKeys(file, {"source", "name", "time"}, "a file");
            ManifestFile entry;
            entry.line = LineOf(file);
            const bool hasSource = readString(file.get("source"), "source", entry.source);
            const bool hasName = readString(file.get("name"), "name", entry.name);
            if (!hasSource || !hasName) add(entry.line, "a file needs a source and a name");
            const bool fileTime = file.contains("time") && checkTime(*file.get("time"));
            if (!fileTime && !packageTime && !hasTime && !file.contains("time"))
                add(entry.line, "a file needs a time (its own, its package's or the manifest's)");
            if (!hasName) continue;
            const int nameLine = LineOf(*file.get("name"));
            checkName(entry.name, nameLine, "file");
            const std::string parent = ParentOf(entry.name);
            if (!parent.empty() && folders.count(UpperAsciiCopy(parent)) == 0)
                add(nameLine, "the file '" + entry.name + "' needs its folder '" + parent +
                                  "' among the package's folders");
            if (!names.insert(UpperAsciiCopy(entry.name)).second)
                add(nameLine,
                    "package " + std::to_string(id) + " names '" + entry.name + "' twice");
            out.files.push_back(entry);
        }
    }

    // The path's folder: what comes before its last '\\' (names are printable ASCII here).
    static std::string ParentOf(const std::string& path) {
        const std::size_t last = path.rfind('\\');
        return last == std::string::npos ? std::string() : path.substr(0, last);
    }

    static std::string UpperAsciiCopy(std::string text) {
        for (char& c : text)
            c = UpperAscii(c);
        return text;
    }

    Findings& findings_;
    Manifest manifest_;
    std::vector<std::string> lines_;
};

}  // namespace

Manifest CheckManifest(const std::string& path, Findings& findings) {
    return ManifestReader(path, findings).read();
}

}  // namespace vl::check
