// Support for the installation engine's tests under Wine: the test packages' manifest and
// sources, folders read back and removed through Win32 itself, and the uninstall log read field
// by field.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "install/file_table.h"
#include "install/uninstall_log.h"
#include "ui/installing_observer.h"
#include "win32/packages/test_package_manifest.h"
#include "win32/system_test_support.h"

namespace vl::testing {

// The contents of a test file as the test program carries it (RCDATA).
inline std::string SourceBytes(int resource) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(resource), MAKEINTRESOURCEA(10));
    if (found == nullptr) return "<no resource " + std::to_string(resource) + ">";
    HGLOBAL loaded = LoadResource(nullptr, found);
    const char* data = static_cast<const char*>(LockResource(loaded));
    return std::string(data, SizeofResource(nullptr, found));
}

// The package as the test program carries it (type 1000).
inline std::string PackageBytes(int id) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(1000));
    if (found == nullptr) return {};
    const char* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    return std::string(data, SizeofResource(nullptr, found));
}

inline std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
}

// The checksums the package's file entries list, in order.
inline std::vector<std::uint32_t> ListedChecksums(int id) {
    const std::string p = PackageBytes(id);
    std::vector<std::uint32_t> sums;
    if (p.size() < 16) return sums;
    std::size_t at = 16;
    for (std::uint32_t i = 0; i < Le32(p, 8); ++i)
        at += 4 + Le32(p, at);
    for (std::uint32_t j = 0; j < Le32(p, 12); ++j) {
        sums.push_back(Le32(p, at + 4));
        at += 20 + Le32(p, at + 16);
    }
    return sums;
}

struct StoredTimes {
    std::uint64_t creation = 0;
    std::uint64_t lastWrite = 0;
};

inline std::optional<StoredTimes> TimesOf(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    FILETIME c, a, w;
    const BOOL ok = GetFileTime(h, &c, &a, &w);
    CloseHandle(h);
    if (!ok) return std::nullopt;
    auto join = [](const FILETIME& t) {
        return static_cast<std::uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
    };
    return StoredTimes{join(c), join(w)};
}

inline bool IsFolder(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Every file and folder below the folder, relative, sorted; folders end in '\'.
inline void ListTree(const std::string& folder, const std::string& prefix,
                     std::vector<std::string>& out) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out.push_back(prefix + name + "\\");
            ListTree(folder + "\\" + name, prefix + name + "\\", out);
        } else {
            out.push_back(prefix + name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

inline std::vector<std::string> Tree(const std::string& folder) {
    std::vector<std::string> out;
    ListTree(folder, "", out);
    std::sort(out.begin(), out.end());
    return out;
}

inline void RemoveTree(const std::string& folder) {
    for (const std::string& entry : Tree(folder)) {
        const std::string path = folder + "\\" + entry;
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::vector<std::string> entries = Tree(folder);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const std::string path = folder + "\\" + *it;
        if (it->back() == '\\')
            RemoveDirectoryA(path.c_str());
        else
            DeleteFileA(path.c_str());
    }
    RemoveDirectoryA(folder.c_str());
}

struct LogRow {
    std::int32_t kind;
    std::string path;
    bool operator==(const LogRow& o) const { return kind == o.kind && path == o.path; }
};

inline std::ostream& operator<<(std::ostream& out, const LogRow& row) {
    return out << (row.kind == 0 ? "file " : "folder ") << row.path;
}

// "_vlunins.dat" read field by field; nullopt when it is not a whole log.
inline std::optional<std::vector<LogRow>> ReadLogFile(const std::string& path) {
    const std::string f = ReadBytes(path);
    if (f.size() < 12 || Le32(f, 0) != 0x5749AAE0u || Le32(f, 4) != 0) return std::nullopt;
    std::vector<LogRow> rows;
    std::size_t at = 12;
    for (std::uint32_t i = 0; i < Le32(f, 8); ++i) {
        if (at + 8 > f.size()) return std::nullopt;
        const std::uint32_t length = Le32(f, at + 4);
        if (at + 8 + length > f.size()) return std::nullopt;
        rows.push_back({static_cast<std::int32_t>(Le32(f, at)), f.substr(at + 8, length)});
        at += 8 + length;
    }
    if (at != f.size()) return std::nullopt;
    return rows;
}

// The manifest's folders and files of one package, in package order.
inline std::vector<const ManifestFolder*> FoldersOf(int package) {
    std::vector<const ManifestFolder*> out;
    for (const ManifestFolder& f : kManifestFolders)
        if (f.package == package) out.push_back(&f);
    return out;
}
inline std::vector<const ManifestFile*> FilesOf(int package) {
    std::vector<const ManifestFile*> out;
    for (const ManifestFile& f : kManifestFiles)
        if (f.package == package) out.push_back(&f);
    return out;
}

// The system-integration fixture (recorded message boxes, no restart) with the catalogue as
// the setup has it at start and the caption.
class InstallWin32Test : public SystemWin32Test {
  protected:
    InstallWin32Test() {
        ResetCatalogueForTesting();
        State().instance = GetModuleHandleA(nullptr);
        State().uiThreadId = GetCurrentThreadId();
        // The setup's own observer, as the Installing dialog and the licence page make it.
        ShowExtractionsInInstallingDialog();
    }
    ~InstallWin32Test() override {
        TheUninstallLog().clear();
        TheFileTable().resize(0);
        ResetCatalogueForTesting();
    }
    void target(const std::string& folder) {
        std::snprintf(State().targetFolder, sizeof State().targetFolder, "%s", folder.c_str());
    }
};

}  // namespace vl::testing
