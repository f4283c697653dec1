// The real platform with two exceptions for the system-integration tests under Wine: message
// boxes and modal dialogs are recorded instead of shown (nobody is there to close them), and
// the restart is recorded instead of requested. Everything else reaches Win32.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/component_catalogue.h"
#include "catalogue/setup_state.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "win32/recording_windows.h"
#include "win32/test_options.h"

namespace vl::testing {

// The real machine, except that a restart is only counted: no test may end the Wine session,
// let alone anything beyond it.
class NoRestartMachine final : public os::Machine {
  public:
    explicit NoRestartMachine(os::Machine& real) : real_(real) {}

    int privilegeRequests = 0;
    int restartRequests = 0;
    bool restartSucceeds = true;

    void enableShutdownPrivilege() override {
        ++privilegeRequests;
        real_.enableShutdownPrivilege();
    }
    bool restartSystem() override {
        ++restartRequests;
        return restartSucceeds;
    }

    bool queryVersion(os::VersionInfo& out) override { return real_.queryVersion(out); }
    std::uint32_t processorFeatures() override { return real_.processorFeatures(); }

  private:
    os::Machine& real_;
};

class SystemWin32Test : public ::testing::Test {
  protected:
    SystemWin32Test() : real_(os::Win32Services()), machine(*real_.machine) {
        windows.dialogAnswer = 1;  // nobody is there to close the dialogs
        os::Services s = real_;
        s.windows = &windows;
        s.machine = &machine;
        os::Install(s);
        State() = SetupState{};
        for (int k = 0; k < kComponentCount; ++k)
            State().selected[k] = 1;
        std::snprintf(State().caption, sizeof State().caption, "Velmora 2.21 Install");
    }
    ~SystemWin32Test() override {
        os::Install(real_);
        State() = SetupState{};
    }

    os::Services real_;
    RecordingWindows windows;
    NoRestartMachine machine;
};

// The registry as it is, read without the seam: type and data exactly as stored.
struct StoredValue {
    bool found = false;
    DWORD type = 0;
    std::string data;
};

inline StoredValue ReadValue(HKEY root, const char* key, const char* name) {
    StoredValue v;
    HKEY k;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return v;
    std::string buffer(65536, '\0');
    DWORD size = static_cast<DWORD>(buffer.size());
    if (RegQueryValueExA(k, name, nullptr, &v.type, reinterpret_cast<BYTE*>(buffer.data()),
                         &size) == ERROR_SUCCESS) {
        v.found = true;
        v.data = buffer.substr(0, size);
    }
    RegCloseKey(k);
    return v;
}

// A REG_SZ value whose length counts its terminator, as text.
inline std::string ReadString(HKEY root, const char* key, const char* name) {
    const StoredValue v = ReadValue(root, key, name);
    if (!v.found) return "<missing>";
    if (v.type != REG_SZ) return "<type " + std::to_string(v.type) + ">";
    if (v.data.empty() || v.data.back() != '\0' || v.data.find('\0') != v.data.size() - 1)
        return "<length " + std::to_string(v.data.size()) + ">";
    return v.data.substr(0, v.data.size() - 1);
}

inline void DeleteValue(HKEY root, const char* key, const char* name) {
    HKEY k;
    if (RegOpenKeyExA(root, key, 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return;
    RegDeleteValueA(k, name);
    RegCloseKey(k);
}

inline std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

inline std::string ScratchFolder(const char* name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + name + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    ASSERT_EQ(written, bytes.size());
}

inline std::string ReadBytes(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(h);
    return bytes;
}

}  // namespace vl::testing
