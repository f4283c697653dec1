// The dialog templates as this program carries them, read back from its own resources and
// compared control by control with their description (src/resources/dialogs.json), from which
// the build made both the resource script and the header of what it must hold; and the same for
// the uninstaller's templates in _vlunins.exe.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "resources/dialog_templates.h"

namespace vl::testing {
namespace {

// Both sides of the comparison use dialog units and raw style bits, so these fields hold the
// template's numbers unconverted.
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
    // Stays 0, with fontName empty, when the template has no DS_SETFONT, because the two font
    // fields are then absent from the data.
    int fontPoints = 0;
    std::string fontName;
};

// Reads a DLGTEMPLATE (not the extended form) as the resource compiler wrote it.
class TemplateReader {
  public:
    explicit TemplateReader(const std::uint8_t* data) : base_(data), at_(data) {}

    // Walks the template strictly front to back: each call moves at_ past one field, so even
    // values nobody compares must be read, and in this order. Dropping one would shift everything
    // after it.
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
        // An absent menu or class is a single zero word, which nameOrOrdinal() reads as an empty
        // string, moving on by two bytes.
        nameOrOrdinal();  // menu
        nameOrOrdinal();  // class
        t.caption = text();
        if (t.style & DS_SETFONT) {
            loaded.fontPoints = word();
            loaded.fontName = text();
        }
        for (int i = 0; i < count; ++i) {
            // Every item header starts on a multiple of four bytes, while the strings before it
            // can end on any even offset. An item ending at offset 50 is followed by two bytes of
            // padding, and the next is read from 52.
            align();
            Control c;
            c.style = dword();
            dword();
            c.x = static_cast<short>(word());
            c.y = static_cast<short>(word());
            c.cx = static_cast<short>(word());
            c.cy = static_cast<short>(word());
            // The id is a 16-bit field; the cast through short turns a stored 0xFFFF back into -1,
            // the usual id of a static control, instead of 65535.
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
    // Measured from the start of the template, not from the address in memory; does nothing when
    // already on a boundary.
    void align() {
        while ((at_ - base_) % 4 != 0)
            ++at_;
    }
    // Reads 16-bit characters up to and including the terminating zero and keeps the low byte of
    // each, which is exact for ASCII text.
    std::string text() {
        std::string s;
        for (std::uint16_t c = word(); c != 0; c = word())
            s += static_cast<char>(c);
        return s;
    }
    // A class or a text: a string, or 0xFFFF and a number (the predefined classes).
    std::string nameOrOrdinal() {
        // Only a peek: at_ stays put, so that text() still gets this word as its first character
        // when it is not the 0xFFFF marker.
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

Loaded Load(HMODULE module, const char* name) {
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(5));  // RT_DIALOG
    // The empty result has an empty name, which ExpectTemplates reports as a missing template.
    if (found == nullptr) return {};
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
    Loaded loaded = TemplateReader(data).read();
    loaded.layout.name = name;
    return loaded;
}

// Window class names ignore case, so the "Button" that nameOrOrdinal() returns also matches a
// description that spells it "BUTTON".
bool SameClass(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

namespace described = vl::dialog_templates;

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
    auto* collected = reinterpret_cast<std::vector<std::string>*>(names);
    // A numbered resource passes its number in place of a pointer, so it must be tested before
    // being read as a string; number 101 is collected as "#101".
    collected->push_back(IS_INTRESOURCE(name)
                             ? "#" + std::to_string(reinterpret_cast<UINT_PTR>(name))
                             : std::string(name));
    return TRUE;
}

void ExpectControl(const Control& got, const described::Control& want) {
    EXPECT_EQ(got.id, want.id);
    EXPECT_TRUE(SameClass(got.className, want.className)) << got.className;
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);
    EXPECT_EQ(got.style, want.style) << std::hex << got.style;
}

template <std::size_t N>
void ExpectTemplates(HMODULE module, const described::Template (&templates)[N]) {
    for (const described::Template& want : templates) {
        SCOPED_TRACE(want.name);
        const Loaded loaded = Load(module, want.name);
        const Template& got = loaded.layout;
        // An ASSERT leaves this function, so after a missing template the ones behind it are not
        // compared.
        ASSERT_EQ(got.name, want.name) << "missing";
        // The FONT statement is what sets DS_SETFONT.
        EXPECT_EQ(got.style, want.style | DS_SETFONT) << std::hex << got.style;
        EXPECT_EQ(got.caption, want.caption);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
        EXPECT_EQ(loaded.fontPoints, described::kFontPoints);
        EXPECT_EQ(loaded.fontName, described::kFontName);
        // Must stay an ASSERT: the loop below indexes got.controls by the described count.
        ASSERT_EQ(got.controls.size(), want.controlCount);
        for (std::size_t i = 0; i < want.controlCount; ++i) {
            SCOPED_TRACE("control " + std::to_string(i) + " " + want.controls[i].text);
            ExpectControl(got.controls[i], want.controls[i]);
        }
    }
}

// The reverse of ExpectTemplates: it enumerates what the module holds, so a template nobody
// described is noticed. Names are compared with their case here, unlike in a resource lookup.
template <std::size_t N>
void ExpectOnlyDescribed(HMODULE module, const described::Template (&templates)[N]) {
    std::vector<std::string> names;
    EnumResourceNamesA(module, MAKEINTRESOURCEA(5), CollectName,
                       reinterpret_cast<LONG_PTR>(&names));  // RT_DIALOG
    EXPECT_EQ(names.size(), N);
    for (const std::string& name : names) {
        EXPECT_TRUE(std::any_of(std::begin(templates), std::end(templates),
                                [&](const described::Template& t) { return name == t.name; }))
            << name;
    }
}

TEST(UiTemplatesTest, EveryTemplateHasItsControlsInOrder) {
    ExpectTemplates(nullptr, described::kTemplates);
}

TEST(UiTemplatesTest, EveryTemplateTheProgramCarriesIsDescribed) {
    ExpectOnlyDescribed(nullptr, described::kTemplates);
}

// The uninstaller's resources, read from the program as a file of data.
TEST(UiTemplatesTest, TheUninstallersTemplatesAreTheDescribedOnesAndNoOthers) {
    HMODULE uninstaller = LoadLibraryExA(VL_UNINSTALLER_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(uninstaller, nullptr) << VL_UNINSTALLER_EXE;
    ExpectTemplates(uninstaller, described::kUninstallerTemplates);
    ExpectOnlyDescribed(uninstaller, described::kUninstallerTemplates);
    // Reached even after a failed ASSERT in the helpers, since that returns from the helper alone.
    FreeLibrary(uninstaller);
}

TEST(UiTemplatesTest, TemplatesAreFoundWhateverTheCaseOfTheName) {
    for (const char* name :
         {"Welcome", "welcome", "WELCOME", "License", "Customize", "Directory", "AboutToInstall",
          "Installing", "InitSetup", "NoFPU", "NeedAdmin", "AskRestart", "askrestart"})
        EXPECT_NE(FindResourceA(nullptr, name, MAKEINTRESOURCEA(5)), nullptr) << name;
}

// 32 pixels first, for a lookup without a size; then 16, and one image for each denser display
// the system asks for (40 pixels at 120 dots per inch, 48 at 144, 64 at 192).
TEST(UiTemplatesTest, BothIconGroupsHoldAnImageOf256ColoursForEveryDensity) {
    constexpr int kSides[] = {32, 16, 40, 48, 64};
    for (const char* name : {"AAA", "VL"}) {
        SCOPED_TRACE(name);
        HRSRC found = FindResourceA(nullptr, name, MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
        ASSERT_NE(found, nullptr);
        const auto* group =
            static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found)));
        std::uint16_t count;
        std::memcpy(&count, group + 4, 2);
        // Guards the reads below, which would run past the group if it held fewer images.
        ASSERT_EQ(count, std::size(kSides));
        for (std::size_t i = 0; i < std::size(kSides); ++i) {
            // A 6-byte header comes first, then 14 bytes for each image: the third entry (i = 2)
            // starts at 6 + 28 = 34. Width and height are its first two bytes, and the bits per
            // pixel are at offset 6.
            const std::uint8_t* entry = group + 6 + 14 * i;  // GRPICONDIRENTRY
            std::uint16_t bits;
            std::memcpy(&bits, entry + 6, 2);
            EXPECT_EQ(entry[0], kSides[i]);
            EXPECT_EQ(entry[1], kSides[i]);
            EXPECT_EQ(bits, 8);
        }
        // LoadIconA takes a null module to mean the system's own icons, so the program's handle is
        // passed explicitly, unlike in the resource lookup above.
        EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), name), nullptr);
    }
}

}  // namespace
}  // namespace vl::testing
