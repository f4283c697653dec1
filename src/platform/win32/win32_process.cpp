#include <windows.h>

#include <cpuid.h>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/win32/win32_objects.h"
#include "platform/win32/win32_owned_handle.h"

namespace vl::os {

namespace {

struct ModuleTraits {
    using Value = HMODULE;
    static constexpr Value invalid() { return nullptr; }
    static bool close(Value module) {
        const LastErrorKept kept;
        return FreeLibrary(module) != FALSE;
    }
};

// A module loaded with LoadLibraryA, released with FreeLibrary when it goes.
class LoadedModule : public Owner<ModuleTraits> {
  public:
    explicit LoadedModule(const char* name) : Owner(LoadLibraryA(name)) {}

    HMODULE handle() const { return get(); }
};

class Win32Process final : public Memory,
                           public Termination,
                           public Clock,
                           public Machine,
                           public Programs {
  public:
    // A failed allocation comes back as null for the caller to handle, unlike the program's plain
    // operator new, which aborts. Blocks go back through release, since both sides use the C heap.
    void* allocate(int /*line*/, std::size_t size) override { return std::malloc(size); }
    void release(void* block) override { std::free(block); }

    bool queryVersion(VersionInfo& out) override {
        OSVERSIONINFOA info = {};
        // GetVersionExA reads this size to tell which form of the record it was given, and fails
        // if it is not set.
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
        const LoadedModule kernel("kernel32.dll");
        if (kernel.handle() == nullptr) return false;
        using IsDebuggerPresentFn = BOOL(WINAPI*)();
        auto query = reinterpret_cast<IsDebuggerPresentFn>(
            reinterpret_cast<void*>(GetProcAddress(kernel.handle(), "IsDebuggerPresent")));
        // Windows 95 lacks the function, so a null pointer there counts as no debugger. The call
        // has to happen while kernel still holds its module.
        return query != nullptr && query() != FALSE;
    }

    void breakIntoDebugger() override { DebugBreak(); }
    void closeAllStreams() override {
        WriteOutGatheredBytes();
        _fcloseall();
    }
    [[noreturn]] void exit(unsigned code) override { ExitProcess(code); }

    std::uint32_t currentThreadId() override { return GetCurrentThreadId(); }
    // Milliseconds since the system started, wrapping to 0 after about 49.7 days. An unsigned
    // difference of two readings stays right across one wrap: 5 - 0xFFFFFFFB is 10.
    std::uint32_t tickCount() override { return GetTickCount(); }
    void sleep(std::uint32_t milliseconds) override { Sleep(milliseconds); }

    std::uint32_t processorFeatures() override {
        unsigned a = 0, b = 0, c = 0, d = 0;
        // A processor without the identification instruction predates conditional moves; the
        // few of those that run the system have a floating-point unit.
        if (!__get_cpuid(1, &a, &b, &c, &d)) return 0x1;
        // The feature word of CPUID leaf 1: bit 0 is the floating-point unit and bit 15 the
        // conditional moves, so the 0x1 above reports the first without the second.
        return d;
    }

    // The NT family restarts only for a process whose token has this privilege enabled, so this
    // goes before restartSystem. Failure is not reported here; it shows when the restart is
    // refused.
    void enableShutdownPrivilege() override {
        LUID luid;
        if (!LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &luid)) return;
        OwnedHandle token;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, token.receive()))
            return;
        TOKEN_PRIVILEGES privileges = {};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Luid = luid;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
    }

    // True means only that the shutdown has begun: the call returns at once, and the program goes
    // on running until the system ends it.
    bool restartSystem() override { return ExitWindowsEx(EWX_REBOOT, 0) != FALSE; }

    const char* commandLine() override { return GetCommandLineA(); }

    // The handle is never closed: the system lets the mutex go when the program ends, however
    // it ends.
    NamedLock holdNamedLock(const char* name) override {
        HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
        if (mutex == nullptr)
            // A mutex that exists but that this account may not open.
            return GetLastError() == ERROR_ACCESS_DENIED ? NamedLock::kTaken
                                                         : NamedLock::kNameRefused;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return NamedLock::kHeld;
        CloseHandle(mutex);
        return NamedLock::kTaken;
    }

    // Returns the number of characters copied, 0 on failure. A result equal to capacity means that
    // the path did not fit and was cut.
    std::uint32_t modulePath(char* out, std::uint32_t capacity) override {
        return GetModuleFileNameA(nullptr, out, capacity);
    }
    std::uintptr_t inheritableProcessHandle() override {
        HANDLE self = GetCurrentProcess();  // a pseudo-handle, meaningless in another process
        OwnedHandle shared;
        // The copy is a real handle that children may inherit, with no right but to wait on it. An
        // inherited handle has the same value in the child, so the number itself can be handed
        // over.
        if (!DuplicateHandle(self, self, self, shared.receive(), SYNCHRONIZE, TRUE, 0)) return 0;
        return reinterpret_cast<std::uintptr_t>(shared.release());
    }
    void closeProcessHandle(std::uintptr_t handle) override {
        OwnedHandle(reinterpret_cast<HANDLE>(handle)).close();
    }
    bool startProcess(const char* program, const char* commandLine) override {
        // CreateProcessA may write into the command line it is given. The setup's own command
        // lines name at most two paths.
        char line[1024];
        const int n = std::snprintf(line, sizeof line, "%s", commandLine);
        // snprintf returns the length the whole text needs: 1023 characters fit with the
        // terminator, while 1024 are refused rather than run as a shortened command.
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof line) return false;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started = {};
        // The TRUE lets the child inherit this process's inheritable handles; without it the
        // number from inheritableProcessHandle would mean nothing there.
        if (!CreateProcessA(program, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                            &started))
            return false;
        // Nothing waits for the new process: its handles go at once.
        const OwnedHandle thread(started.hThread);
        const OwnedHandle process(started.hProcess);
        return true;
    }
    // Takes ownership of the handle and closes it whatever the outcome, so a handle can be waited
    // on only once. A timeout and a failed wait both give false.
    bool waitForProcess(std::uintptr_t handle, std::uint32_t milliseconds) override {
        const OwnedHandle process(reinterpret_cast<HANDLE>(handle));
        return WaitForSingleObject(process.get(), milliseconds) == WAIT_OBJECT_0;
    }
};

Win32Process& TheProcess() {
    // Made on the first call and shared by the accessors below; each converts it to its own
    // interface, so the pointers may differ in value though the object is the same.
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
