// The payload's programs are real Win32 programs: vl.exe opens its window and ends cleanly when
// it is closed, the libraries load and answer through their entries, and both pipe drivers
// carry the description that the setup looks for.
#include <windows.h>

#include <mmsystem.h>

#include <mmddk.h>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "system/pipe_driver.h"

namespace vl::testing {
namespace {

// Checks the payload's binaries where they lie, under the folder that VL_PAYLOAD_FILES names. One
// test starts the main program as its own process and follows it from its window to its exit code.
// The others load libraries into the test process through Library, look up exports by name and
// call them directly. A failed lookup gives a null pointer, so each entry is asserted before its
// first call.
std::string Payload(const std::string& path) {
    return std::string(VL_PAYLOAD_FILES) + "/" + path;
}

// Holds one loaded module for a scope. A failed load does not throw but leaves the module null, so
// tests assert loaded() before they ask for entries. Pointers from entry() lead into the module
// and must not be used after the object is gone.
class Library {
  public:
    explicit Library(const std::string& path) : module_(LoadLibraryA(path.c_str())) {}
    ~Library() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    // A copy would call FreeLibrary a second time for a single LoadLibrary.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    bool loaded() const { return module_ != nullptr; }
    // The caller names the whole pointer type, calling convention included. Nothing compares it
    // with the export, so a wrong type compiles and fails only in the call.
    template <typename Function>
    Function entry(const char* name) const {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

  private:
    HMODULE module_;
};

TEST(PayloadPrograms, TheProgramOpensItsWindowAndEndsCleanlyWhenClosed) {
    // With no application name given, CreateProcess takes the program from the command line; the
    // quotes keep a path with spaces in one piece.
    std::string command = "\"" + Payload("programs/vl.exe") + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process))
        << GetLastError();
    HWND window = nullptr;
    // Looks up to 200 times, 50 ms apart, so the program has about 10 seconds to create its
    // window.
    for (int i = 0; i < 200 && window == nullptr; ++i) {
        window = FindWindowA("VelmoraMain", "Velmora 2.21");
        if (window == nullptr) Sleep(50);
    }
    ASSERT_NE(window, nullptr) << "no window titled \"Velmora 2.21\"";
    // Class and title would also match another running copy; the process id ties the window to the
    // process started here.
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    EXPECT_EQ(owner, process.dwProcessId);
    // The window exists from CreateWindow on; the program shows it a moment later.
    for (int i = 0; i < 200 && !IsWindowVisible(window); ++i)
        Sleep(50);
    EXPECT_TRUE(IsWindowVisible(window));

    // Posting returns at once, so a program that hangs while closing runs into the 10 second limit
    // below instead of blocking the test.
    PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    // Starts at 1 so that a failed query cannot pass for a clean exit.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

TEST(PayloadPrograms, TheProgramLibraryAnswers) {
    Library core(Payload("programs/vlcore.dll"));
    ASSERT_TRUE(core.loaded());
    const auto version = core.entry<const char* (*)()>("VlCoreVersion");
    const auto frequency = core.entry<unsigned long (*)(int)>("VlCoreNoteFrequency");
    ASSERT_NE(version, nullptr);
    ASSERT_NE(frequency, nullptr);
    EXPECT_STREQ(version(), "2.21");
    // Notes 12 apart differ by a factor of two: 57, 69 and 81 give 220000, 440000 and 880000. The
    // value for 127 is 783991 * 16, note 79 rounded and raised four octaves; rounding only at the
    // end would give 12543854. Notes outside 0 to 127 give 0.
    for (auto [note, millihertz] : {std::pair{69, 440000ul},
                                    {57, 220000ul},
                                    {81, 880000ul},
                                    {60, 261626ul},
                                    {127, 12543856ul},
                                    {128, 0ul},
                                    {-1, 0ul}})
        EXPECT_EQ(frequency(note), millihertz) << note;
}

TEST(PayloadPrograms, ThePlugInsAndSkinsNameThemselves) {
    for (auto [path, name] : {std::pair{"programs/VST/Velmora Chorus.dll", "Velmora Chorus"},
                              {"programs/VST/Velmora Echo.dll", "Velmora Echo"}}) {
        // Made inside the loop, so each library is unloaded before the next one loads, and the
        // entries are looked up afresh each time.
        Library plugin(Payload(path));
        ASSERT_TRUE(plugin.loaded()) << path;
        const auto main = plugin.entry<void* (*)(void*)>("VSTPluginMain");
        const auto pluginName = plugin.entry<const char* (*)()>("VlPluginName");
        ASSERT_NE(main, nullptr);
        ASSERT_NE(pluginName, nullptr);
        EXPECT_EQ(main(nullptr), nullptr);  // no effect for a host
        EXPECT_STREQ(pluginName(), name);
    }
    // Colour 0 differs between the skins, while colour 6 must be black in both.
    for (auto [path, name, panel] :
         {std::tuple{"programs/Skins/Classic/skin.dll", "Classic", RGB(192, 192, 192)},
          {"programs/Skins/Graphite/skin.dll", "Graphite", RGB(48, 48, 56)}}) {
        Library skin(Payload(path));
        ASSERT_TRUE(skin.loaded()) << path;
        const auto skinName = skin.entry<const char* (*)()>("VlSkinName");
        const auto colour = skin.entry<COLORREF (*)(int)>("VlSkinColour");
        ASSERT_NE(skinName, nullptr);
        ASSERT_NE(colour, nullptr);
        EXPECT_STREQ(skinName(), name);
        EXPECT_EQ(colour(0), panel);
        EXPECT_EQ(colour(6), RGB(0, 0, 0));
    }
}

TEST(PayloadPrograms, ThePipeDriverAnswersTheMultimediaSystemAndCarriesItsDescription) {
    Library driver(Payload("programs/_vemop32.dll"));
    ASSERT_TRUE(driver.loaded());
    // WINAPI belongs in the type: in a 32-bit program it decides who removes the arguments from
    // the stack.
    const auto driverProc =
        driver.entry<LRESULT(WINAPI*)(DWORD_PTR, HDRVR, UINT, LPARAM, LPARAM)>("DriverProc");
    using MidiEntry = DWORD(WINAPI*)(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);
    const auto modMessage = driver.entry<MidiEntry>("modMessage");
    const auto midMessage = driver.entry<MidiEntry>("midMessage");
    ASSERT_NE(driverProc, nullptr);
    ASSERT_NE(modMessage, nullptr);
    ASSERT_NE(midMessage, nullptr);
    EXPECT_EQ(driverProc(0, nullptr, DRV_LOAD, 0, 0), 1);
    EXPECT_EQ(driverProc(0, nullptr, DRV_OPEN, 0, 0), 1);
    EXPECT_EQ(driverProc(0, nullptr, DRV_QUERYCONFIGURE, 0, 0), 0);
    // The driver reports no devices in either direction, so opening an output must be refused.
    EXPECT_EQ(modMessage(0, MODM_GETNUMDEVS, 0, 0, 0), 0u);
    EXPECT_EQ(midMessage(0, MIDM_GETNUMDEVS, 0, 0, 0), 0u);
    EXPECT_EQ(modMessage(0, MODM_OPEN, 0, 0, 0), static_cast<DWORD>(MMSYSERR_NOTSUPPORTED));

    EXPECT_TRUE(ContainsMarker(Payload("programs/_vemop32.dll").c_str()));
    EXPECT_TRUE(ContainsMarker(Payload("generated/_vemop16.drv").c_str()));
}

}  // namespace
}  // namespace vl::testing
