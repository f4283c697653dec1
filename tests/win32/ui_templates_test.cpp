// The dialog templates as this program carries them, read back from its own resources and
// compared control by control with the layout they must have.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vl::testing {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kText = SS_LEFT | kChild;
constexpr DWORD kGroupText = kText | WS_GROUP;
constexpr DWORD kCentredText = SS_CENTER | kChild;
// A path on one line, "..." in its middle when it does not fit (a mend of the templates' look:
// the plain texts wrapped a long folder into a second line that they have no room for).
constexpr DWORD kPathText = kText | SS_NOPREFIX | SS_PATHELLIPSIS;
constexpr DWORD kIcon = SS_ICON | kChild;
constexpr DWORD kButton = BS_PUSHBUTTON | kChild | WS_TABSTOP;
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | kChild | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | kChild | WS_TABSTOP;
constexpr DWORD kLicenceEdit =
    ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL | kChild | WS_TABSTOP;
constexpr DWORD kFolderEdit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | kChild | WS_TABSTOP;

constexpr DWORD kDialog = DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT;
constexpr DWORD kPage = kDialog | WS_VISIBLE | WS_SYSMENU;

struct Control {
    int id;
    std::string className;
    std::string text;
    int x, y, cx, cy;
    DWORD style;
};

struct Template {
    std::string name;
    DWORD style;
    std::string caption;
    int cx, cy;
    std::vector<Control> controls;
};

struct Loaded {
    Template layout;
    int fontPoints = 0;
    std::string fontName;
};

// Reads a DLGTEMPLATE (not the extended form) as the resource compiler wrote it.
class TemplateReader {
  public:
    explicit TemplateReader(const std::uint8_t* data) : base_(data), at_(data) {}

    Loaded read() {
        Loaded loaded;
        Template& t = loaded.layout;
        t.style = dword();
        dword();  // extended style
        const int count = word();
        word();  // x
        word();  // y
        t.cx = static_cast<short>(word());
        t.cy = static_cast<short>(word());
        nameOrOrdinal();  // menu
        nameOrOrdinal();  // class
        t.caption = text();
        if (t.style & DS_SETFONT) {
            loaded.fontPoints = word();
            loaded.fontName = text();
        }
        for (int i = 0; i < count; ++i) {
            align();
            Control c;
            c.style = dword();
            dword();
            c.x = static_cast<short>(word());
            c.y = static_cast<short>(word());
            c.cx = static_cast<short>(word());
            c.cy = static_cast<short>(word());
            c.id = static_cast<short>(word());
            c.className = nameOrOrdinal();
            c.text = nameOrOrdinal();
            at_ += word();  // creation data
            t.controls.push_back(c);
        }
        return loaded;
    }

  private:
    std::uint16_t word() {
        std::uint16_t v;
        std::memcpy(&v, at_, 2);
        at_ += 2;
        return v;
    }
    std::uint32_t dword() {
        std::uint32_t v;
        std::memcpy(&v, at_, 4);
        at_ += 4;
        return v;
    }
    void align() {
        while ((at_ - base_) % 4 != 0)
            ++at_;
    }
    std::string text() {
        std::string s;
        for (std::uint16_t c = word(); c != 0; c = word())
            s += static_cast<char>(c);
        return s;
    }
    // A class or a text: a string, or 0xFFFF and a number (the predefined classes).
    std::string nameOrOrdinal() {
        std::uint16_t first;
        std::memcpy(&first, at_, 2);
        if (first != 0xFFFF) return text();
        word();
        switch (const std::uint16_t ordinal = word()) {
            case 0x80:
                return "Button";
            case 0x81:
                return "Edit";
            case 0x82:
                return "Static";
            default:
                return "#" + std::to_string(ordinal);
        }
    }

    const std::uint8_t* base_;
    const std::uint8_t* at_;
};

Loaded Load(const char* name) {
    HRSRC found = FindResourceA(nullptr, name, MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (found == nullptr) return {};
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found)));
    Loaded loaded = TemplateReader(data).read();
    loaded.layout.name = name;
    return loaded;
}

bool SameClass(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

const std::vector<Template>& Expected() {
    static const std::vector<Template> templates = {
        {"WELCOME",
         kPage | DS_CENTER,
         "",
         271,
         81,
         {
             {-1, "Static", "VL", 20, 18, 20, 18, kIcon},
             {-1, "Static",
              "Welcome to the Velmora installation program!\nThis program will install in a few "
              "steps the Velmora.",
              62, 10, 204, 21, kText},
             {1, "Button", "&Proceed", 91, 58, 48, 14, kDefault},
             {2, "Button", "E&xit Setup", 149, 58, 48, 14, kButton},
             {-1, "Static",
              "It is recommended that you quit all other programs before installing the "
              "software.",
              62, 32, 177, 21, kText},
         }},
        {"LICENSE",
         kPage,
         "License Agreement",
         299,
         172,
         {
             {-1, "Static",
              "Please read the Velmora license agreement below. By clicking 'I Accept' button "
              "you confirm that you accept the agreement.",
              12, 5, 260, 20, kText},
             {100, "Edit", "", 13, 26, 275, 118, kLicenceEdit},
             {1000, "Button", "< &Back", 100, 151, 49, 14, kButton},
             {1, "Button", "I &Accept", 157, 151, 56, 14, kButton},
             {2, "Button", "I Do &Not Accept", 222, 151, 64, 14, kDefault},
         }},
        {"CUSTOMIZE",
         kPage,
         "Customize",
         322,
         177,
         {
             {-1, "Static", "Please select the Velmora components to be installed.", 13, 9, 241, 8,
              kText},
             {100, "Button", "Velmora", 13, 24, 80, 10, kCheck},
             {-1, "Static", "The program itself.", 97, 24, 107, 8, kText},
             {101, "Button", "Standard modules", 13, 38, 79, 10, kCheck},
             {-1, "Static",
              "The Standard modules library for the Velmora. Oscillators, envelopes, filters, "
              "FX etc. Highly recommended.",
              97, 38, 213, 17, kText},
             {102, "Button", "Library modules", 13, 57, 77, 10, kCheck},
             {-1, "Static",
              "The Library modules. Primarily intended for the user modules, but contains some "
              "useful modules for quick starting.",
              97, 57, 205, 17, kText},
             {103, "Button", "Vemo Pipe", 13, 76, 73, 10, kCheck},
             {-1, "Static",
              "A MIDI pipe (loopback) device driver for connecting other software MIDI output "
              "to the Velmora.",
              97, 76, 215, 17, kText},
             {104, "Button", "Examples", 13, 95, 64, 10, kCheck},
             {-1, "Static", "The example ensembles.", 97, 95, 133, 8, kText},
             {1000, "Button", "< &Back", 140, 158, 51, 14, kButton},
             {1, "Button", "&Next >", 191, 158, 51, 14, kDefault},
             {2, "Button", "E&xit Setup", 256, 158, 51, 14, kButton},
             {200, "Static", "", 17, 160, 115, 8, kText},
             {300, "Static", "", 13, 124, 295, 33, kText},
             {105, "Button", "Skins", 13, 107, 64, 10, kCheck},
             {-1, "Static", "Skin plugins for nicer and different program look.", 97, 107, 192, 8,
              kText},
         }},
        {"DIRECTORY",
         kPage,
         "Directory",
         256,
         97,
         {
             {-1, "Static",
              "The Velmora is about to be installed into the following folder.\nYou may modify "
              "the folder location as necessary.",
              13, 10, 230, 18, kText},
             {100, "Edit", "", 15, 34, 227, 12, kFolderEdit},
             {1001, "Button", "Bro&wse...", 200, 50, 43, 12, kButton},
             {1000, "Button", "< &Back", 90, 78, 49, 14, kButton},
             {1, "Button", "&Next >", 139, 78, 49, 14, kDefault},
             {2, "Button", "E&xit Setup", 197, 78, 49, 14, kButton},
             {200, "Static", "Available on C:", 19, 52, 59, 8, kText},
             {202, "Static", "Required:", 19, 62, 59, 8, kText},
             {201, "Static", "4000 K", 79, 52, 55, 8, kText},
             {203, "Static", "4000 K", 79, 62, 53, 8, kText},
         }},
        {"ABOUTTOINSTALL",
         kPage,
         "AboutToInstall",
         253,
         133,
         {
             {-1, "Static",
              "The setup has collected all necessary information. The Velmora installation "
              "process is ready to begin.",
              15, 9, 220, 18, kText},
             {-1, "Static", "Velmora", 49, 30, 79, 8, kText},
             {100, "Static", "Install", 133, 30, 64, 8, kText},
             {-1, "Static", "Standard modules", 49, 40, 76, 8, kText},
             {101, "Static", "Install", 133, 40, 64, 8, kText},
             {-1, "Static", "Library modules", 49, 50, 79, 8, kText},
             {102, "Static", "Install", 133, 50, 64, 8, kText},
             {-1, "Static", "Vemo Pipe", 49, 60, 80, 8, kText},
             {103, "Static", "Install", 133, 60, 64, 8, kText},
             {-1, "Static", "Examples", 49, 70, 81, 8, kText},
             {104, "Static", "Install", 133, 70, 64, 8, kText},
             {200, "Static", "Install to:", 13, 95, 219, 8, kPathText},
             {1000, "Button", "< &Back", 76, 113, 50, 14, kButton},
             {1, "Button", "&Start >", 126, 113, 50, 14, kDefault},
             {2, "Button", "E&xit Setup", 191, 113, 50, 14, kButton},
             {-1, "Static", "Skins", 49, 80, 81, 8, kText},
             {105, "Static", "Install", 133, 80, 64, 8, kText},
         }},
        {"INSTALLING",
         kDialog,
         "Installing",
         216,
         76,
         {
             {-1, "Static", "VL", 14, 12, 16, 16, kIcon},
             {100, "Static", "", 47, 6, 153, 9, kGroupText},
             {102, PROGRESS_CLASSA, "", 15, 38, 187, 12, kChild},
             {2, "Button", "Cancel", 87, 57, 51, 14, kDefault},
             {101, "Static", "", 47, 18, 153, 9, kPathText | WS_GROUP},
         }},
        {"INITSETUP",
         kDialog | WS_VISIBLE,
         "",
         117,
         25,
         {
             {-1, "Static", "Setup is initializing...", 23, 8, 76, 8, kCentredText},
         }},
        {"NOFPU",
         kPage,
         "",
         211,
         59,
         {
             {-1, "Static",
              "The Velmora requires the math coprocessor to run. The Setup will terminate.", 17, 9,
              177, 27, kText},
             {2, "Button", "E&xit", 83, 38, 47, 14, kDefault},
         }},
        {"NEEDADMIN",
         kPage,
         "",
         311,
         151,
         {
             {-1, "Static",
              "Warning! The Velmora contains a MIDI pipe (loopback) driver which requires "
              "Administrator privileges to be installed. Some of the possible choices are:",
              13, 7, 287, 22, kText},
             {1, "Button", "&Continue", 76, 130, 77, 12, kDefault},
             {2, "Button", "E&xit Setup", 166, 130, 77, 12, kButton},
             {100, "Static",
              "3. Install the Velmora from under the Administrator account. Then you are going "
              "to have to run the Velmora from Administrator account.",
              13, 80, 283, 18, kText},
             {-1, "Static",
              "2. Install everything but the driver this time. Upon completing the "
              "installation, login as the Administrator. Run the setup again and install only "
              "the MIDI pipe driver, specifying the same target directory.",
              13, 50, 278, 27, kText},
             {-1, "Static",
              "4. Don't install the pipe driver at all. However you'll have to find some other "
              "means if you want to route some other software MIDI output to the Velmora.",
              13, 102, 279, 23, kText},
             {-1, "Static",
              "1. Temporarily add your account to Administrators group for the time of the "
              "installation of the software. (Recommended choice)",
              13, 29, 273, 18, kText},
         }},
        {"ASKRESTART",
         kPage,
         "",
         235,
         56,
         {
             {-1, "Static",
              "The Velmora was successfully installed. The Setup needs to restart your "
              "computer in order to complete the installation.",
              11, 9, 212, 25, kText},
             {1, "Button", "&Restart Now", 47, 35, 68, 12, kDefault},
             {2, "Button", "&Don't Restart", 125, 35, 68, 12, kButton},
         }},
    };
    return templates;
}

TEST(UiTemplatesTest, EveryTemplateHasItsControlsInOrder) {
    for (const Template& want : Expected()) {
        SCOPED_TRACE(want.name);
        const Loaded loaded = Load(want.name.c_str());
        const Template& got = loaded.layout;
        ASSERT_EQ(got.name, want.name) << "missing";
        EXPECT_EQ(got.style, want.style) << std::hex << got.style;
        EXPECT_EQ(got.caption, want.caption);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
        EXPECT_EQ(loaded.fontPoints, 8);
        EXPECT_EQ(loaded.fontName, "MS Sans Serif");
        ASSERT_EQ(got.controls.size(), want.controls.size());
        for (std::size_t i = 0; i < want.controls.size(); ++i) {
            const Control& g = got.controls[i];
            const Control& w = want.controls[i];
            SCOPED_TRACE("control " + std::to_string(i) + " " + w.text);
            EXPECT_EQ(g.id, w.id);
            EXPECT_TRUE(SameClass(g.className, w.className)) << g.className;
            EXPECT_EQ(g.text, w.text);
            EXPECT_EQ(g.x, w.x);
            EXPECT_EQ(g.y, w.y);
            EXPECT_EQ(g.cx, w.cx);
            EXPECT_EQ(g.cy, w.cy);
            EXPECT_EQ(g.style, w.style) << std::hex << g.style;
        }
    }
}

TEST(UiTemplatesTest, TemplatesAreFoundWhateverTheCaseOfTheName) {
    for (const char* name :
         {"Welcome", "welcome", "WELCOME", "License", "Customize", "Directory", "AboutToInstall",
          "Installing", "InitSetup", "NoFPU", "NeedAdmin", "AskRestart", "askrestart"})
        EXPECT_NE(FindResourceA(nullptr, name, MAKEINTRESOURCEA(5)), nullptr) << name;
}

TEST(UiTemplatesTest, BothIconGroupsHoldA32AndA16PixelImageOf256Colours) {
    for (const char* name : {"AAA", "VL"}) {
        SCOPED_TRACE(name);
        HRSRC found = FindResourceA(nullptr, name, MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
        ASSERT_NE(found, nullptr);
        const auto* group =
            static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found)));
        std::uint16_t count;
        std::memcpy(&count, group + 4, 2);
        ASSERT_EQ(count, 2);
        for (int i = 0; i < 2; ++i) {
            const std::uint8_t* entry = group + 6 + 14 * i;  // GRPICONDIRENTRY
            std::uint16_t bits;
            std::memcpy(&bits, entry + 6, 2);
            EXPECT_EQ(entry[0], i == 0 ? 32 : 16);
            EXPECT_EQ(entry[1], i == 0 ? 32 : 16);
            EXPECT_EQ(bits, 8);
        }
        EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), name), nullptr);
    }
}

}  // namespace
}  // namespace vl::testing
