/*
 * Checks the JSON description of the product against tables of known keys and against the package
 * manifest, gathering findings with their lines instead of stopping at the first mistake.
 * CheckDescription() runs a short-lived checker whose check() parses the text, then takes the top
 * level, the nested objects, the two lists and finally the package roles. For each object,
 * fields() tests the keys and kinds and hands the values to judge(). Its result matters to the
 * later steps: where it is true, they dereference what find() returns without testing it again.
 */
#include "tools/product_check/description_check.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "runtime/ascii_case.h"
#include "tools/product_check/json_value.h"
#include "tools/product_check/name_rule.h"

namespace vl::check {
namespace {

using Kind = JsonValue::Kind;

// How a value of the description is judged.
enum class Rule {
    kText,         // printable ASCII
    kScreenText,   // shown in a dialog: printable ASCII, not empty, without '"' or '\'
    kName,         // a name the setup creates: one name by the setup's rule
    kProductName,  // a screen text and a name both
    kIcon,         // an icon file, relative to the description
    kCount,        // a whole number from 0
    kMinor,        // 0 to 99: the setup shows the version as "%d.%02d"
    kFlag,         // true or false
    kObject,       // checked by its own fields
    kList,         // checked on its own
};

// One permitted key of an object. All the keys in a table are required: fields() reports those
// that are absent as well as those it does not know.
struct Field {
    const char* key;
    Rule rule;
};

constexpr int kComponentCount = 7;  // six to choose and the program files, in this order
constexpr int kOptionalComponents = 6;
// Counted from 0, so this is the component that the findings call "the fourth".
constexpr int kPipeDriverComponent = 3;

// Entries marked kObject or kList get only their kind tested through this table; check() then
// looks inside them with the tables below or with their own methods.
const std::vector<Field> kTopFields = {
    {"name", Rule::kProductName},
    {"version", Rule::kObject},
    {"publisher", Rule::kText},
    {"homePage", Rule::kText},
    {"companyKey", Rule::kName},
    {"defaultFolder", Rule::kName},
    {"icon", Rule::kIcon},
    {"files", Rule::kObject},
    {"registry", Rule::kObject},
    {"pipeDriverMarker", Rule::kText},
    {"pipeDriverName", Rule::kScreenText},
    {"customizeWarning", Rule::kScreenText},
    {"shortcuts", Rule::kList},
    {"components", Rule::kList},
    {"packages", Rule::kObject},
};
const std::vector<Field> kVersionFields = {{"major", Rule::kCount}, {"minor", Rule::kMinor}};
const std::vector<Field> kFileFields = {
    {"program", Rule::kName},      {"uninstaller", Rule::kName},
    {"uninstallLog", Rule::kName}, {"uninstallReport", Rule::kName},
    {"workFolder", Rule::kName},   {"homePageShortcut", Rule::kName},
};
const std::vector<Field> kRegistryFields = {
    {"installDir", Rule::kName},
    {"workDir", Rule::kName},
    {"pipeDriver", Rule::kName},
    {"pipeDriverProfileKey", Rule::kName},
};
const std::vector<Field> kShortcutFields = {
    {"link", Rule::kName}, {"target", Rule::kName}, {"needsProgram", Rule::kFlag}};
// The name is merely text here, because components() holds it to the stricter one-word form
// afterwards.
const std::vector<Field> kOptionalComponentFields = {{"name", Rule::kText},
                                                     {"label", Rule::kScreenText},
                                                     {"description", Rule::kScreenText},
                                                     {"packages", Rule::kList}};
// The seventh component is not offered for choice, so it has no label or description, and giving
// it one is reported as an unknown key.
const std::vector<Field> kProgramFilesFields = {{"name", Rule::kText}, {"packages", Rule::kList}};
// The values are package ids. The rule sees only whole numbers; packageId() later looks them up in
// the manifest.
const std::vector<Field> kPackageRoleFields = {{"pipeDriver9x", Rule::kCount},
                                               {"pipeDriverNt", Rule::kCount},
                                               {"uninstaller", Rule::kCount},
                                               {"licence", Rule::kCount}};

// For comparing only; findings quote the text as it was written.
std::string Capitals(std::string text) {
    for (char& c : text)
        c = UpperAscii(c);
    return text;
}

Kind KindOf(Rule rule) {
    switch (rule) {
        case Rule::kCount:
        case Rule::kMinor:
            return Kind::kNumber;
        case Rule::kFlag:
            return Kind::kBool;
        case Rule::kObject:
            return Kind::kObject;
        case Rule::kList:
            return Kind::kArray;
        // The text, name and icon rules all end up here. A new rule for anything but a string
        // needs its own case above, or fields() would demand a string for it.
        default:
            return Kind::kString;
    }
}

class DescriptionChecker {
  public:
    DescriptionChecker(const std::string& path, const Manifest& manifest, Findings& findings)
        : path_(path), manifest_(manifest), findings_(findings) {}

    void check() {
        // Opened as binary so that the parser gets the bytes unchanged, line ends included.
        std::ifstream in(path_, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        JsonValue root;
        int line = 0;
        std::string error;
        // Without a parsed tree there is nothing further to check, so this is the one finding that
        // ends the run early.
        if (!ParseJson(content.str(), root, line, error)) return add(line, "not JSON: " + error);
        // Every part that can be read is checked, so that one run names every mistake.
        fields(root, kTopFields, "the product");
        if (const JsonValue* version = member(root, "version", Kind::kObject))
            fields(*version, kVersionFields, "version");
        if (const JsonValue* files = member(root, "files", Kind::kObject))
            fields(*files, kFileFields, "files");
        if (const JsonValue* registry = member(root, "registry", Kind::kObject))
            fields(*registry, kRegistryFields, "registry");
        const JsonValue* roles = member(root, "packages", Kind::kObject);
        // packageRoles() dereferences the "packages" object and each of its roles, so it may run
        // only when all four are present and are numbers.
        const bool rolesKnown = roles != nullptr && fields(*roles, kPackageRoleFields, "packages");
        if (const JsonValue* list = member(root, "shortcuts", Kind::kArray)) shortcuts(*list);
        if (const JsonValue* list = member(root, "components", Kind::kArray)) components(*list);
        if (rolesKnown) packageRoles(root);
    }

  private:
    void add(int line, const std::string& what) { findings_.add(path_, line, what); }

    // The object's member under key when it is of that kind (fields() reports it otherwise).
    static const JsonValue* member(const JsonValue& object, const char* key, Kind kind) {
        // The kind is tested before find(), so a root that is not an object just yields null here,
        // fields() having already reported it.
        const JsonValue* value = object.kind == Kind::kObject ? object.find(key) : nullptr;
        return value != nullptr && value->kind == kind ? value : nullptr;
    }

    // The object's members against its fields: every key known, given once and of its kind,
    // none missing. False when the object cannot be read further.
    bool fields(const JsonValue& object, const std::vector<Field>& known,
                const std::string& where) {
        if (object.kind != Kind::kObject) {
            add(object.line, where + " is an object, not " + KindName(object.kind));
            return false;
        }
        // Means that the known keys are all present and of the right kind, not that their values
        // are good: unknown keys, repeated keys and findings from judge() leave it true.
        bool whole = true;
        std::map<std::string, int> seen;
        for (const auto& [key, value] : object.members) {
            const Field* field = nullptr;
            for (const Field& f : known)
                if (key == f.key) field = &f;
            if (field == nullptr) {
                add(value.line, "unknown key '" + key + "' in " + where + Suggestion(key, known));
                continue;
            }
            if (!seen.emplace(key, value.line).second) {
                add(value.line, "'" + key + "' is given twice in " + where + " (first at line " +
                                    std::to_string(seen[key]) + ")");
                continue;
            }
            if (value.kind != KindOf(field->rule)) {
                add(value.line, "'" + key + "' is " + KindName(KindOf(field->rule)) + ", not " +
                                    KindName(value.kind));
                whole = false;
                continue;
            }
            // Reached only with a value of the right kind, so judge() can use its text without
            // testing that.
            judge(key, value, field->rule);
        }
        for (const Field& f : known) {
            if (seen.count(f.key) == 0) {
                add(object.line, where + " lacks '" + f.key + "'");
                whole = false;
            }
        }
        return whole;
    }

    // " (did you mean 'homePage'?)" for a key that differs from a known one only in case.
    static std::string Suggestion(const std::string& key, const std::vector<Field>& known) {
        // An exact match never gets here, so equal capitals mean that only the case differs:
        // "homepage" suggests 'homePage', while "home" suggests nothing.
        for (const Field& f : known)
            if (Capitals(key) == Capitals(f.key))
                return " (did you mean '" + std::string(f.key) + "'?)";
        return "";
    }

    void judge(const std::string& key, const JsonValue& value, Rule rule) {
        const std::string& text = value.text;
        switch (rule) {
            case Rule::kText:
                if (!IsPrintableAscii(text))
                    add(value.line, "'" + key + "' is printable ASCII only");
                break;
            case Rule::kProductName:
                // Both tests run, so one product name can bring two findings.
                name(key, value);
                screenText(key, value);
                break;
            case Rule::kScreenText:
                screenText(key, value);
                break;
            case Rule::kName:
                name(key, value);
                break;
            case Rule::kIcon:
                icon(value);
                break;
            case Rule::kCount:
            case Rule::kMinor: {
                // Nine digits at most keep std::stoi in range (999999999 fits in an int), and it
                // runs only when this holds, so "-1" or "1.5" is refused before any conversion.
                // For a minor version, 99 passes and 100 does not; 5 is allowed and would be shown
                // as "05".
                const bool whole =
                    text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 9;
                if (!whole || (rule == Rule::kMinor && std::stoi(text) > 99))
                    add(value.line, "'" + key + "' is a whole number" +
                                        (rule == Rule::kMinor ? " from 0 to 99" : " from 0"));
                break;
            }
            default:
                break;
        }
    }

    void name(const std::string& key, const JsonValue& value) {
        // An empty refusal means that the name is acceptable; otherwise it is the reason, quoted
        // in the finding.
        const std::string refusal = NameRefusal(value.text, true);
        if (!refusal.empty())
            add(value.line,
                "'" + key + "' is '" + value.text + "', a name the setup cannot make: " + refusal);
    }

    void screenText(const std::string& key, const JsonValue& value) {
        if (value.text.empty() || !IsPrintableAscii(value.text) ||
            value.text.find_first_of("\"\\") != std::string::npos)
            add(value.line,
                "'" + key +
                    "' is shown in a dialog: printable ASCII, not empty, without '\"' or '\\'");
    }

    void icon(const JsonValue& value) {
        namespace fs = std::filesystem;
        // Resolved against the description's own folder, not the current one: "art/a.ico" in
        // "product/d.json" is looked for as "product/art/a.ico". The error code makes a failed
        // lookup count as a missing file instead of throwing.
        const fs::path file = fs::path(path_).parent_path() / value.text;
        std::error_code error;
        if (!fs::is_regular_file(file, error))
            add(value.line, "the icon " + file.lexically_normal().string() + " does not exist");
        else if (!IsPrintableAscii(fs::absolute(file).string()))
            add(value.line, "the icon's path is printable ASCII only");
    }

    void shortcuts(const JsonValue& list) {
        for (const JsonValue& shortcut : list.elements)
            fields(shortcut, kShortcutFields, "a shortcut");
    }

    void components(const JsonValue& list) {
        // Position gives a component its meaning (the driver's is index 3, the program files are
        // index 6), so with any other count the entries cannot be matched to their rules and none
        // is checked.
        if (list.elements.size() != kComponentCount) {
            add(list.line,
                "the setup has seven components (six to choose and the program files), not " +
                    std::to_string(list.elements.size()));
            return;
        }
        std::map<std::string, int> names;      // in capitals: /COMPONENTS= ignores case
        std::map<std::int64_t, int> packages;  // the line of the component that first names it
        for (int i = 0; i < kComponentCount; ++i) {
            const JsonValue& component = list.elements[i];
            const bool optional = i < kOptionalComponents;
            const std::string where = optional ? "component " + std::to_string(i)
                                               : "the program files' component (the seventh)";
            if (!fields(component, optional ? kOptionalComponentFields : kProgramFilesFields,
                        where))
                continue;
            // Cannot be null: fields() returned true, so both "name" and "packages" are there and
            // of their kinds.
            const JsonValue& name = *component.find("name");
            // The empty test comes first because the last one reads the first character. "Skins_2"
            // passes; "2Skins" and "My Skins" do not.
            if (name.text.empty() ||
                name.text.find_first_not_of(
                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
                    std::string::npos ||
                !std::isalpha(static_cast<unsigned char>(name.text[0]))) {
                add(name.line, "component name '" + name.text +
                                   "' is not one word (a letter, then letters, digits or '_'): "
                                   "the setup's /COMPONENTS= takes it");
            } else if (!names.emplace(Capitals(name.text), name.line).second) {
                add(name.line, "component name '" + name.text + "' is given twice (first at line " +
                                   std::to_string(names[Capitals(name.text)]) + ")");
            }
            // Runs even when the name was refused, so that mistakes in the package list show up in
            // the same run.
            componentPackages(*component.find("packages"), name.text, packages);
        }
    }

    void componentPackages(const JsonValue& list, const std::string& component,
                           std::map<std::int64_t, int>& seen) {
        if (list.elements.empty()) add(list.line, "component '" + component + "' has no packages");
        for (const JsonValue& id : list.elements) {
            std::int64_t number = 0;
            // An id already reported by packageId() is not recorded in seen, so it brings no
            // second finding as a duplicate.
            if (!packageId(id, number)) continue;
            if (!seen.emplace(number, id.line).second)
                add(id.line, "package " + id.text + " is in two components (first at line " +
                                 std::to_string(seen[number]) + ")");
        }
    }

    // A package id that the manifest has.
    bool packageId(const JsonValue& id, std::int64_t& number) {
        // The digits and the length are tested before std::stoll, which therefore gets nothing it
        // could reject or overflow on.
        if (id.kind != Kind::kNumber ||
            id.text.find_first_not_of("0123456789") != std::string::npos || id.text.size() > 9) {
            add(id.line, "a package is named by its whole-number id");
            return false;
        }
        number = std::stoll(id.text);
        // With an incomplete manifest an absent id proves nothing, so the lookup is skipped and
        // the number is accepted as it is.
        if (manifest_.complete && manifest_.packages.count(number) == 0) {
            add(id.line, "package " + id.text + " is not in " + manifest_.path);
            return false;
        }
        return true;
    }

    // The packages with a role: in the manifest, and the uninstaller's the project's own.
    void packageRoles(const JsonValue& root) {
        if (!manifest_.complete) return;  // its findings come first
        const JsonValue& roles = *root.find("packages");
        // All four roles must name a package of the manifest; pipeDriverNt and licence have no
        // further condition, while the other two must also belong to a certain component.
        for (const Field& role : kPackageRoleFields) {
            const JsonValue& value = *roles.find(role.key);
            std::int64_t id = 0;
            if (!packageId(value, id)) continue;
            const std::string key = role.key;
            // On the NT family the driver's component swaps this package for pipeDriverNt.
            if (key == "pipeDriver9x") inComponent(root, value, kPipeDriverComponent, "the fourth");
            if (key == "uninstaller") {
                inComponent(root, value, kComponentCount - 1, "the seventh, always installed,");
                uninstaller(root, value, id);
            }
        }
    }

    // The role's package must be one of that component's.
    void inComponent(const JsonValue& root, const JsonValue& role, int component,
                     const char* which) {
        // Looked up afresh, since components() may have found the list unusable. What it or
        // fields() has already reported is passed over silently here.
        const JsonValue* list = member(root, "components", Kind::kArray);
        if (list == nullptr || list->elements.size() != kComponentCount) return;
        const JsonValue* packages = member(list->elements[component], "packages", Kind::kArray);
        if (packages == nullptr) return;
        for (const JsonValue& id : packages->elements)
            if (id.text == role.text) return;
        add(role.line,
            "package " + role.text + " is not among the packages of " + which + " component");
    }

    // The uninstall program must be the one the build makes (target vlunins), staged under its
    // installed name in programs/: any other file there would be run to remove the product.
    void uninstaller(const JsonValue& root, const JsonValue& role, std::int64_t id) {
        const JsonValue* files = root.find("files");
        const JsonValue* name = files ? files->find("uninstaller") : nullptr;
        if (name == nullptr || name->kind != Kind::kString) return;
        // For an uninstaller named "_vlunins.exe" this is "programs/_vlunins.exe", and the
        // manifest's source must equal it exactly, case included.
        const std::string staged = "programs/" + name->text;
        bool found = false;
        // Goes through all the packages, not just the role's, because another one installing a
        // file of the same name would put its own program in the uninstaller's place. Names are
        // compared in capitals, as Windows file names ignore case.
        for (const auto& [packageId, package] : manifest_.packages) {
            for (const ManifestFile& file : package.files) {
                if (Capitals(file.name) != Capitals(name->text)) continue;
                if (packageId == id && file.source == staged) {
                    found = true;
                    continue;
                }
                findings_.add(manifest_.path, file.line,
                              "'" + file.name + "' is the uninstaller's name: only package " +
                                  std::to_string(id) + " installs it, from '" + staged +
                                  "' (the project's own uninstaller)");
            }
        }
        // If the right package takes the file from a wrong source, there are two findings: one at
        // the file's line in the manifest and this one at the role's line in the description.
        if (found) return;
        add(role.line, "package " + std::to_string(id) + " does not install '" + name->text +
                           "' from '" + staged + "', the project's own uninstaller");
    }

    // References, not copies: the path, the manifest and the findings belong to the caller of
    // CheckDescription() and must outlive the checker.
    const std::string& path_;
    const Manifest& manifest_;
    Findings& findings_;
};

}  // namespace

void CheckDescription(const std::string& path, const Manifest& manifest, Findings& findings) {
    DescriptionChecker(path, manifest, findings).check();
}

}  // namespace vl::check
