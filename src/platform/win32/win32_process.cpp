#include <windows.h>

#include <cpuid.h>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/win32/win32_objects.h"

namespace vl::os {

namespace {

class Win32Process final : public Memory,
                           public Termination,
                           public Clock,
                           public Machine,
                           public Programs {
  public:
    void* allocate(int /*line*/, std::size_t size) override { return std::malloc(size); }
    void release(void* block) override { std::free(block); }

    bool queryVersion(VersionInfo& out) override {
        OSVERSIONINFOA info = {};
        info.dwOSVersionInfoSize = sizeof info;
        static_assert(sizeof(OSVERSIONINFOA) == 148, "the record's own size");
        if (!GetVersionExA(&info)) return false;
        out.platformId = info.dwPlatformId;
        out.major = info.dwMajorVersion;
        out.minor = info.dwMinorVersion;
        out.build = info.dwBuildNumber;
        return true;
    }

    // Looked up at run time, never bound at load time, so that the program also starts where
    // the function does not exist.
    bool debuggerAttached() override {
        HMODULE kernel = LoadLibraryA("kernel32.dll");
        if (kernel == nullptr) return false;
        using IsDebuggerPresentFn = BOOL(WINAPI*)();
        auto query = reinterpret_cast<IsDebuggerPresentFn>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "IsDebuggerPresent")));
        const bool attached = query != nullptr && query() != FALSE;
        FreeLibrary(kernel);
        return attached;
    }

    void breakIntoDebugger() override { DebugBreak(); }
    void closeAllStreams() override {
        WriteOutGatheredBytes();
        _fcloseall();
    }
    [[noreturn]] void exit(unsigned code) override { ExitProcess(code); }

    std::uint32_t currentThreadId() override { return GetCurrentThreadId(); }
    std::uint32_t tickCount() override { return GetTickCount(); }
    void sleep(std::uint32_t milliseconds) override { Sleep(milliseconds); }

    std::uint32_t processorFeatures() override {
        unsigned a = 0, b = 0, c = 0, d = 0;
        // A processor without the identification instruction predates conditional moves; the
        // few of those that run the system have a floating-point unit.
        if (!__get_cpuid(1, &a, &b, &c, &d)) return 0x1;
        return d;
    }

    void enableShutdownPrivilege() override {
        LUID luid;
        if (!LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &luid)) return;
        HANDLE token;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) return;
        TOKEN_PRIVILEGES privileges = {};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Luid = luid;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        CloseHandle(token);
    }

    bool restartSystem() override { return ExitWindowsEx(EWX_REBOOT, 0) != FALSE; }

    std::uint32_t modulePath(char* out, std::uint32_t capacity) override {
        return GetModuleFileNameA(nullptr, out, capacity);
    }
    std::uintptr_t inheritableProcessHandle() override {
        HANDLE self = GetCurrentProcess();  // a pseudo-handle, meaningless in another process
        HANDLE shared = nullptr;
        if (!DuplicateHandle(self, self, self, &shared, SYNCHRONIZE, TRUE, 0)) return 0;
        return reinterpret_cast<std::uintptr_t>(shared);
    }
    bool startProcess(const char* program, const char* commandLine) override {
        // CreateProcessA may write into the command line it is given. The setup's own command
        // lines name at most two paths.
        char line[1024];
        const int n = std::snprintf(line, sizeof line, "%s", commandLine);
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof line) return false;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started = {};
        if (!CreateProcessA(program, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                            &started))
            return false;
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        return true;
    }
    bool waitForProcess(std::uintptr_t handle, std::uint32_t milliseconds) override {
        HANDLE process = reinterpret_cast<HANDLE>(handle);
        const bool ended = WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
        CloseHandle(process);
        return ended;
    }
};

Win32Process& TheProcess() {
    static Win32Process* const object = new Win32Process;
    return *object;
}

}  // namespace

Memory* Win32MemoryObject() {
    return &TheProcess();
}
Termination* Win32TerminationObject() {
    return &TheProcess();
}
Clock* Win32ClockObject() {
    return &TheProcess();
}
Machine* Win32MachineObject() {
    return &TheProcess();
}
Programs* Win32ProgramsObject() {
    return &TheProcess();
}

}  // namespace vl::os
