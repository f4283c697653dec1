/*
 * Keeps a registry as two trees of keys in memory, so that code which reads and writes registry
 * settings can run against it in a test. Paths are split into parts and walked down from a root or
 * an open key. createKey and openKey turn the key they reach into a numeric token, and the value
 * calls work through that token until closeKey or deleteKey drops it. The trees own the keys,
 * while the token table only points at them. Calls that can be made to fail ask the fault plan
 * before they touch a tree.
 */
#include "platform/fake/fake_registry.h"

#include <cctype>
#include <cstring>

namespace vl::os::fake {
namespace {

constexpr long kErrorInvalidHandle = 6;

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Empty parts are dropped, so leading, trailing and doubled backslashes make no difference. An
// empty path gives no parts, which find and make take as the root itself.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    // The backslash added at the end flushes the last part, which would otherwise be lost.
    for (char c : path + '\\') {
        if (c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

// A null name and an empty name reach the same value.
std::string ValueKey(const char* name) {
    return Lower(name == nullptr ? "" : name);
}

}  // namespace

FakeRegistry::FakeRegistry(FaultPlan& faults)
    : faults_(faults),
      currentUser_(std::make_unique<Key>()),
      localMachine_(std::make_unique<Key>()) {
    currentUser_->name = "HKEY_CURRENT_USER";
    localMachine_->name = "HKEY_LOCAL_MACHINE";
}

// Besides the two predefined roots, an issued token is accepted, so a path can also be relative to
// an open key.
FakeRegistry::Key* FakeRegistry::rootKey(RegKey root) const {
    if (root == kHkeyCurrentUser) return currentUser_.get();
    if (root == kHkeyLocalMachine) return localMachine_.get();
    return handle(root);
}

// Knows issued tokens only. The value calls come here and not to rootKey, so a predefined root
// must first be opened, for which an empty path will do.
FakeRegistry::Key* FakeRegistry::handle(RegKey key) const {
    auto found = open_.find(key);
    return found == open_.end() ? nullptr : found->second;
}

// Null means either an unknown root or a missing part; callers that must tell the two apart check
// rootKey first.
FakeRegistry::Key* FakeRegistry::find(RegKey root, const std::string& path) const {
    Key* key = rootKey(root);
    for (const std::string& part : Split(path)) {
        if (key == nullptr) return nullptr;
        auto found = key->subkeys.find(Lower(part));
        key = found == key->subkeys.end() ? nullptr : found->second.get();
    }
    return key;
}

// Existing keys on the way are kept as they are. The root must be valid, because the result of
// rootKey is used unchecked.
FakeRegistry::Key* FakeRegistry::make(RegKey root, const std::string& path) {
    Key* key = rootKey(root);
    for (const std::string& part : Split(path)) {
        // For a new name operator[] inserts an empty pointer, and the reference lets the lines
        // below fill that same slot. The map key is lower case, while the key's own name keeps the
        // spelling it was first created with.
        std::unique_ptr<Key>& child = key->subkeys[Lower(part)];
        if (!child) {
            child = std::make_unique<Key>();
            child->name = part;
        }
        key = child.get();
    }
    return key;
}

// Tokens run 0x1000, 0x1004 and so on, and closing one does not bring its number back. Opening a
// key twice gives two tokens that are closed separately.
RegKey FakeRegistry::issue(Key* key) {
    const RegKey token = nextHandle_;
    nextHandle_ += 4;
    open_[token] = key;
    return token;
}

long FakeRegistry::createKey(RegKey root, const char* path, RegKey& out) {
    out = 0;
    if (auto error = faults_.next("createKey", path)) return static_cast<long>(*error);
    if (rootKey(root) == nullptr) return kErrorInvalidHandle;
    Key* existing = find(root, path);
    if (existing != nullptr) {
        if (existing->protectedKey) return kErrorAccessDenied;
        out = issue(existing);
        return kErrorSuccess;
    }
    // Creating a key needs full access to the deepest key that exists.
    Key* parent = rootKey(root);
    // If only A exists, creating A\B\C stops here at A, and A's protection decides. A protected
    // key above the deepest existing one does not count.
    for (const std::string& part : Split(path)) {
        auto found = parent->subkeys.find(Lower(part));
        if (found == parent->subkeys.end()) break;
        parent = found->second.get();
    }
    if (parent->protectedKey) return kErrorAccessDenied;
    out = issue(make(root, path));
    return kErrorSuccess;
}

long FakeRegistry::openKey(RegKey root, const char* path, std::uint32_t access, RegKey& out) {
    out = 0;
    if (auto error = faults_.next("openKey", path)) return static_cast<long>(*error);
    Key* key = find(root, path);
    if (key == nullptr) return kErrorFileNotFound;
    // A protected key can still be opened if none of these bits is requested: access 0x0001
    // passes, while 0x0003 shares 0x0002 with the mask and is refused.
    const std::uint32_t writeAccess = 0x0002 | 0x0004 | 0x00010000 | 0x00040000 | 0x00080000;
    if (key->protectedKey && (access & writeAccess) != 0) return kErrorAccessDenied;
    out = issue(key);
    return kErrorSuccess;
}

long FakeRegistry::closeKey(RegKey key) {
    if (open_.erase(key) == 0) return kErrorInvalidHandle;
    return kErrorSuccess;
}

long FakeRegistry::queryValue(RegKey key, const char* name, std::uint32_t& type, void* data,
                              std::uint32_t& size) {
    if (auto error = faults_.next("queryValue", name == nullptr ? "" : name))
        return static_cast<long>(*error);
    Key* k = handle(key);
    if (k == nullptr) return kErrorInvalidHandle;
    auto found = k->values.find(ValueKey(name));
    if (found == k->values.end()) return kErrorFileNotFound;
    const Value& v = found->second;
    type = v.type;
    const auto needed = static_cast<std::uint32_t>(v.data.size());
    // A null buffer asks for the size alone.
    if (data == nullptr) {
        size = needed;
        return kErrorSuccess;
    }
    // Nothing is copied in part. For 12 stored bytes and a size of 8, the caller gets
    // kErrorMoreData and a size of 12, and can retry with a larger buffer.
    if (needed > size) {
        size = needed;
        return kErrorMoreData;
    }
    std::memcpy(data, v.data.data(), needed);
    size = needed;
    return kErrorSuccess;
}

long FakeRegistry::setValue(RegKey key, const char* name, std::uint32_t type, const void* data,
                            std::uint32_t size) {
    if (auto error = faults_.next("setValue", name == nullptr ? "" : name))
        return static_cast<long>(*error);
    Key* k = handle(key);
    if (k == nullptr) return kErrorInvalidHandle;
    // Replaces the whole entry, so the type and the spelling of the name change along with the
    // data.
    k->values[ValueKey(name)] = {name == nullptr ? "" : name, type,
                                 std::string(static_cast<const char*>(data), size)};
    return kErrorSuccess;
}

long FakeRegistry::deleteValue(RegKey key, const char* name) {
    if (auto error = faults_.next("deleteValue", name == nullptr ? "" : name))
        return static_cast<long>(*error);
    Key* k = handle(key);
    if (k == nullptr) return kErrorInvalidHandle;
    return k->values.erase(ValueKey(name)) == 0 ? kErrorFileNotFound : kErrorSuccess;
}

long FakeRegistry::deleteKey(RegKey root, const char* path) {
    if (auto error = faults_.next("deleteKey", path)) return static_cast<long>(*error);
    std::vector<std::string> parts = Split(path);
    // An empty path names the root itself, which cannot be deleted.
    if (parts.empty()) return kErrorAccessDenied;
    const std::string leaf = Lower(parts.back());
    parts.pop_back();
    std::string parentPath;
    for (const std::string& part : parts)
        parentPath += part + "\\";
    Key* parent = find(root, parentPath);
    if (parent == nullptr) return kErrorFileNotFound;
    auto found = parent->subkeys.find(leaf);
    if (found == parent->subkeys.end()) return kErrorFileNotFound;
    if (!found->second->subkeys.empty() || found->second->protectedKey) return kErrorAccessDenied;
    // Tokens for the key must go before the key does, because open_ holds bare pointers. Later
    // calls with such a token get kErrorInvalidHandle instead of reaching freed memory.
    for (auto it = open_.begin(); it != open_.end();)
        it = it->second == found->second.get() ? open_.erase(it) : std::next(it);
    parent->subkeys.erase(found);
    return kErrorSuccess;
}

bool FakeRegistry::keyExists(RegKey root, const std::string& path) const {
    return find(root, path) != nullptr;
}

std::optional<FakeRegistry::Value> FakeRegistry::value(RegKey root, const std::string& path,
                                                       const std::string& name) const {
    Key* key = find(root, path);
    if (key == nullptr) return std::nullopt;
    auto found = key->values.find(Lower(name));
    if (found == key->values.end()) return std::nullopt;
    return found->second;
}

// The order is that of the lower-case names, not that in which the values were set.
std::vector<FakeRegistry::Value> FakeRegistry::values(RegKey root, const std::string& path) const {
    std::vector<Value> all;
    if (Key* key = find(root, path))
        for (const auto& entry : key->values)
            all.push_back(entry.second);
    return all;
}

std::vector<std::string> FakeRegistry::subkeys(RegKey root, const std::string& path) const {
    std::vector<std::string> names;
    if (Key* key = find(root, path))
        for (const auto& entry : key->subkeys)
            names.push_back(entry.second->name);
    return names;
}

// The terminating null is stored as part of the data, so "abc" takes 4 bytes.
void FakeRegistry::setString(RegKey root, const std::string& path, const std::string& name,
                             const std::string& text, std::uint32_t type) {
    make(root, path)->values[Lower(name)] = {name, type, text + '\0'};
}

void FakeRegistry::setDword(RegKey root, const std::string& path, const std::string& name,
                            std::uint32_t number) {
    make(root, path)->values[Lower(name)] = {
        name, kRegDword, std::string(reinterpret_cast<const char*>(&number), 4)};
}

void FakeRegistry::protect(RegKey root, const std::string& path) {
    make(root, path)->protectedKey = true;
}

long FakeRegistry::queryCounts(RegKey key, std::uint32_t& subkeys, std::uint32_t& values) {
    if (auto error = faults_.next("queryCounts")) return static_cast<long>(*error);
    Key* k = handle(key);
    if (k == nullptr) return kErrorInvalidHandle;
    subkeys = static_cast<std::uint32_t>(k->subkeys.size());
    values = static_cast<std::uint32_t>(k->values.size());
    return kErrorSuccess;
}

}  // namespace vl::os::fake
