#include "platform/win32/win32_pending_renames.h"

#include <windows.h>

#include <memory>
#include <new>

namespace vl::os {
namespace {

constexpr wchar_t kSessionManager[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr wchar_t kPending[] = L"PendingFileRenameOperations";

class OpenedKey {
  public:
    ~OpenedKey() {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    LONG open(REGSAM access) {
        return RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, access, &key_);
    }
    HKEY get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

// The list, as the system keeps it: pairs of strings, the source and the target (empty for a
// deletion), then an empty string. The system writes it in UTF-16; it is read and written
// back in that form, so that the pairs of other programs stay exactly as they were.
struct PendingList {
    std::unique_ptr<wchar_t[]> text;
    DWORD count = 0;  // characters, the closing NULs added here included
};

LONG ReadList(HKEY key, PendingList& list) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        LONG error = RegQueryValueExW(key, kPending, nullptr, &type, nullptr, &size);
        if (error != ERROR_SUCCESS) return error;
        if (type != REG_MULTI_SZ) return ERROR_INVALID_DATA;
        // Two NULs more than the value holds: a list cut short still ends.
        list.count = size / sizeof(wchar_t) + 2;
        list.text.reset(new (std::nothrow) wchar_t[list.count]);
        if (!list.text) return ERROR_NOT_ENOUGH_MEMORY;
        error = RegQueryValueExW(key, kPending, nullptr, &type,
                                 reinterpret_cast<BYTE*>(list.text.get()), &size);
        if (error == ERROR_MORE_DATA) continue;  // it grew meanwhile
        if (error != ERROR_SUCCESS) return error;
        list.count = size / sizeof(wchar_t) + 2;
        list.text[list.count - 2] = L'\0';
        list.text[list.count - 1] = L'\0';
        return ERROR_SUCCESS;
    }
    return ERROR_MORE_DATA;
}

DWORD LengthWithin(const wchar_t* text, DWORD room) {
    DWORD n = 0;
    while (n < room && text[n] != L'\0')
        ++n;
    return n;
}

// The start of the last name of a path, after its last separator.
const char* NameOf(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; p = CharNextA(p))
        if (*p == '\\' || *p == '/') name = p + 1;
    return name;
}

// The folder part of a path (its last separator dropped) in its long form, where the folder
// exists; else as it is written.
bool LongFolder(Files& files, const char* path, char* out) {
    const char* name = NameOf(path);
    const auto length = static_cast<std::size_t>(name - path);
    if (length < 2 || length >= MAX_PATH) return false;
    char folder[MAX_PATH];
    CopyMemory(folder, path, length - 1);
    folder[length - 1] = '\0';
    const std::uint32_t n = files.longPath(folder, out, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) lstrcpyA(out, folder);
    return true;
}

// A source of the list ("\??\C:\...", as the system names a path) is the file: the same name
// in the same folder, whichever spelling of the folder either path has.
bool NamesTheFile(Files& files, const wchar_t* entry, const char* file, const char* fileFolder) {
    if (entry[0] == L'\\' && (entry[1] == L'?' || entry[1] == L'\\') && entry[2] == L'?' &&
        entry[3] == L'\\')
        entry += 4;
    char path[MAX_PATH];
    BOOL lossy = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, entry, -1, path, sizeof path,
                                      nullptr, &lossy);
    if (n == 0 || lossy) return false;  // not a name the ANSI calls can have given
    if (lstrcmpiA(NameOf(path), NameOf(file)) != 0) return false;
    char folder[MAX_PATH];
    return LongFolder(files, path, folder) && lstrcmpiA(folder, fileFolder) == 0;
}

LONG WriteList(const wchar_t* text, DWORD count) {
    OpenedKey key;
    LONG error = key.open(KEY_SET_VALUE);
    if (error != ERROR_SUCCESS) return error;
    if (count <= 1) return RegDeleteValueW(key.get(), kPending);
    return RegSetValueExW(key.get(), kPending, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(text),
                          count * sizeof(wchar_t));
}

}  // namespace

bool CancelPendingRenames(Files& files, const char* source) {
    char full[MAX_PATH];
    const DWORD m = GetFullPathNameA(source, sizeof full, full, nullptr);
    char fileFolder[MAX_PATH];
    if (m == 0 || m >= sizeof full || !LongFolder(files, full, fileFolder)) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    PendingList list;
    {
        OpenedKey key;
        LONG error = key.open(KEY_QUERY_VALUE);
        if (error == ERROR_SUCCESS) error = ReadList(key.get(), list);
        if (error == ERROR_FILE_NOT_FOUND) return true;  // nothing waits
        if (error != ERROR_SUCCESS) {
            SetLastError(static_cast<DWORD>(error));
            return false;
        }
    }
    // The pairs kept are moved up over the ones that go.
    wchar_t* text = list.text.get();
    DWORD kept = 0;
    DWORD at = 0;
    bool dropped = false;
    while (at < list.count && text[at] != L'\0') {
        const DWORD from = at;
        at += LengthWithin(text + at, list.count - at) + 1;
        if (at < list.count) at += LengthWithin(text + at, list.count - at) + 1;
        if (at > list.count) at = list.count;
        if (NamesTheFile(files, text + from, full, fileFolder)) {
            dropped = true;
            continue;
        }
        MoveMemory(text + kept, text + from, (at - from) * sizeof(wchar_t));
        kept += at - from;
    }
    if (!dropped) return true;
    text[kept] = L'\0';
    const LONG error = WriteList(text, kept + 1);
    if (error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND) return true;
    SetLastError(static_cast<DWORD>(error));
    return false;
}

}  // namespace vl::os
