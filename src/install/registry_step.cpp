#include "install/registry_step.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "runtime/ascii_case.h"

namespace vl {
namespace {

constexpr char kCurrentUser[] = "HKCU\\";
constexpr char kLocalMachine[] = "HKLM\\";
constexpr std::size_t kRootLength = sizeof kCurrentUser - 1;
constexpr char kDigits[] = "0123456789ABCDEF";

// An empty name is the key's default value.
const char* ValueName(const char* name) {
    return name[0] == '\0' ? nullptr : name;
}

// A key of the root held open while it lives; open() false when it is not there.
class OpenKey {
  public:
    ~OpenKey() {
        if (open_) os::registry().closeKey(key_);
    }
    long open(os::RegKey root, const char* path, std::uint32_t access) {
        const long result = os::registry().openKey(root, path, access, key_);
        open_ = result == os::kErrorSuccess;
        return result;
    }
    os::RegKey get() const { return key_; }

  private:
    os::RegKey key_ = 0;
    bool open_ = false;
};

int HexDigit(char c) {
    const char* at = std::strchr(kDigits, c);
    return c != '\0' && at != nullptr ? static_cast<int>(at - kDigits) : -1;
}

}  // namespace

bool FormatRootedKey(os::RegKey root, const char* path, PathBuffer& out) {
    const char* prefix = root == os::kHkeyCurrentUser    ? kCurrentUser
                         : root == os::kHkeyLocalMachine ? kLocalMachine
                                                         : nullptr;
    if (prefix == nullptr) return false;
    const int n = std::snprintf(out, sizeof out, "%s%s", prefix, path);
    return n > 0 && static_cast<std::size_t>(n) < sizeof out;
}

bool SplitRootedKey(const char* text, os::RegKey& root, const char*& path) {
    if (EqualIgnoringAsciiCase(text, kCurrentUser, kRootLength))
        root = os::kHkeyCurrentUser;
    else if (EqualIgnoringAsciiCase(text, kLocalMachine, kRootLength))
        root = os::kHkeyLocalMachine;
    else
        return false;
    path = text + kRootLength;
    return path[0] != '\0' && path[0] != '\\';
}

bool ReadPreviousValue(os::RegKey root, const char* path, const char* name, PreviousValueText& out,
                       long& error) {
    OpenKey key;
    error = key.open(root, path, os::kKeyRead);
    if (error != os::kErrorSuccess) return false;
    unsigned char data[kLongestRecordedValue];
    std::uint32_t type = 0;
    std::uint32_t size = sizeof data;
    error = os::registry().queryValue(key.get(), ValueName(name), type, data, size);
    if (error != os::kErrorSuccess) return false;
    if (size > sizeof data) {
        error = os::kErrorMoreData;
        return false;
    }
    std::size_t n = static_cast<std::size_t>(
        std::snprintf(out, sizeof out, "%lu:", static_cast<unsigned long>(type)));
    for (std::uint32_t i = 0; i < size; ++i) {
        out[n++] = kDigits[data[i] >> 4];
        out[n++] = kDigits[data[i] & 15];
    }
    out[n] = '\0';
    return true;
}

void RemoveMadeKey(const char* rootedKey) {
    os::RegKey root = 0;
    const char* path = nullptr;
    if (!SplitRootedKey(rootedKey, root, path)) return;
    std::uint32_t subkeys = 1;
    std::uint32_t values = 1;
    {
        OpenKey key;
        if (key.open(root, path, os::kKeyRead) != os::kErrorSuccess) return;
        if (os::registry().queryCounts(key.get(), subkeys, values) != os::kErrorSuccess) return;
    }
    // The 95/98/Me family deletes a key with its subkeys: only an empty one is deleted at all.
    if (subkeys == 0 && values == 0) os::registry().deleteKey(root, path);
}

void DeleteNewValue(const char* rootedKey, const char* name) {
    os::RegKey root = 0;
    const char* path = nullptr;
    OpenKey key;
    if (SplitRootedKey(rootedKey, root, path) &&
        key.open(root, path, os::kKeyAllAccess) == os::kErrorSuccess)
        os::registry().deleteValue(key.get(), ValueName(name));
}

void RestorePreviousValue(const char* rootedKey, const char* name, const char* previous) {
    char* end = nullptr;
    const unsigned long type = std::strtoul(previous, &end, 10);
    if (end == previous || *end != ':') return;
    unsigned char data[kLongestRecordedValue];
    std::uint32_t size = 0;
    for (const char* p = end + 1; *p != '\0'; p += 2) {
        const int high = HexDigit(p[0]);
        const int low = high < 0 ? -1 : HexDigit(p[1]);
        if (low < 0 || size == sizeof data) return;  // not written by a run: nothing is changed
        data[size++] = static_cast<unsigned char>(high * 16 + low);
    }
    os::RegKey root = 0;
    const char* path = nullptr;
    if (!SplitRootedKey(rootedKey, root, path)) return;
    os::RegKey key = 0;
    // The key may be gone (a run cut off in the middle of an undo): the value goes back with it.
    if (os::registry().createKey(root, path, key) != os::kErrorSuccess) return;
    os::registry().setValue(key, ValueName(name), static_cast<std::uint32_t>(type), data, size);
    os::registry().closeKey(key);
}

}  // namespace vl
