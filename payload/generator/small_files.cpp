// The skins' settings, the 16-bit driver's stand-in, and the choice of a file's kind by its name.
#include <stdexcept>

#include "payload/generator/payload_files.h"
#include "payload/generator/payload_text.h"

namespace vl::payload {
namespace {

// Turns an installed name into the contents of its file, and makes two of the simpler kinds
// itself: a skin's settings and the fixed driver file. MakeFile tests the endings in turn with
// EndsWith and hands over to the first generator that fits, giving it the name, the index or both
// as that kind needs. The results are returned as strings, and nothing here touches the disk.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string SkinSettings(const std::string& name) {
    const std::vector<std::string> parts = Components(name);
    // The skin is named by the folder above the file: Skins\Blue\skin.ini gives Blue. Names that
    // come through MakeFile have that folder already, so this check matters for direct calls.
    if (parts.size() < 2)
        throw std::invalid_argument(name + ": a skin's settings lie in its folder");
    const std::string skin = parts[parts.size() - 2];
    Random random(name);

    Text text;
    text.line("; Velmora skin settings");
    text.section("Skin");
    text.key("Name", skin);
    text.key("Library", "skin.dll");
    text.key("Version", "2.21");
    text.key("Description", Sentence(random, "The " + skin + " skin"));
    text.section("Fonts");
    for (const char* part : {"Title", "Label", "Value", "Browser"})
        text.key(part, std::string(random.chance(50) ? "Tahoma" : "Verdana") + "," +
                           std::to_string(random.between(7, 10)) + "," +
                           (random.chance(30) ? "Bold" : "Regular"));
    text.section("Metrics");
    for (const char* part : {"Knob", "Small Knob", "Jack", "Switch", "Slider Width",
                             "Slider Height", "Panel Border", "Title Height", "Grid"})
        text.key(part, random.between(4, 40));
    // One entry per panel size: its width and height in grid units and its background picture.
    const int panels = random.between(24, 40);
    text.section("Panels");
    text.key("Count", panels);
    for (int i = 1; i <= panels; ++i)
        text.key("Panel " + std::to_string(i), std::to_string(random.between(2, 12)) + "x" +
                                                   std::to_string(random.between(2, 8)) + ",panel" +
                                                   std::to_string(random.between(1, 6)) + ".bmp");
    return text.str();
}

std::string DriverStandIn() {
    std::string data =
        "VLP16\r\nThe 16-bit MIDI pipe driver of Velmora 2.21 for Windows 95, 98 and Me is not "
        "built from these sources; this file takes its place and its size in the package.\r\n";
    data += "Velmora MIDI pipe driver";
    // Added as a char, because a zero inside a string literal would end the text that += copies.
    data += '\0';
    // The rest is filler of the driver's size: random bytes do not repeat the description.
    Random random("_vemop16.drv");
    // Adding one byte at a time ends exactly at kDriverStandInSize, provided the text above is no
    // longer than that. The fixed seed gives the same filler on each call.
    while (data.size() < kDriverStandInSize)
        data += static_cast<char>(random.next() & 0xFF);
    return data;
}

// The endings are compared with case, so a name in .VMD is refused with the exception below.
std::string MakeFile(const std::string& name, const PayloadIndex& index) {
    if (EndsWith(name, ".vmd")) return ModuleFile(name);
    if (EndsWith(name, ".ven")) return EnsembleFile(name, index);
    if (EndsWith(name, ".hlp")) return HelpFile(index);
    if (EndsWith(name, ".cnt")) return HelpContents(index);
    // The backslash belongs to the test: neither myskin.ini nor a bare skin.ini without a folder
    // matches.
    if (EndsWith(name, "\\skin.ini")) return SkinSettings(name);
    if (EndsWith(name, ".drv")) return DriverStandIn();
    if (EndsWith(name, ".vsb")) return SampleBank(name);
    throw std::invalid_argument(name + ": no generated file of this kind");
}

}  // namespace vl::payload
