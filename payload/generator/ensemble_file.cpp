// Example ensembles: instances of the shipped modules, the cables between them and the recorded
// movements of their controls.
#include <algorithm>
#include <stdexcept>

#include "payload/generator/payload_files.h"
#include "payload/generator/payload_text.h"

namespace vl::payload {
namespace {

// The values a cable's Colour key can take; each cable picks one.
const std::vector<std::string> kCableColours = {"Red",   "Yellow", "Green", "Blue",
                                                "White", "Orange", "Violet"};

}  // namespace

std::string EnsembleFile(const std::string& name, const PayloadIndex& index) {
    // Each module section needs a source picked from this list, so an empty one cannot produce an
    // ensemble.
    if (index.modules.empty()) throw std::invalid_argument(name + ": no modules to use");
    const std::string title = Title(name);
    Random random(name);

    // The counts are drawn before any text is written, because the first section states two of
    // them and the loops below must match. The bounds for cables follow the modules: 20 modules
    // give 20 and 40.
    const int modules = random.between(12, 32);
    const int cables = random.between(modules, 2 * modules);
    const int lanes = random.between(3, 7);

    Text text;
    text.line("; Velmora ensemble");
    text.line("; " + name);
    text.section("Ensemble");
    text.key("Name", title);
    text.key("Version", "2.21");
    // Built in thousandths, in steps of a quarter: 120 and 2 make 120 * 1000 + 2 * 250 = 120500,
    // which is 120.5.
    text.key("Tempo", Fixed(random.between(60, 180) * 1000LL + random.between(0, 3) * 250, 3));
    text.key("Polyphony", random.between(1, 16));
    text.key("Modules", modules);
    text.key("Cables", cables);

    text.section("Notes");
    const int notes = random.between(2, 5);
    for (int i = 1; i <= notes; ++i)
        text.key(std::to_string(i), Paragraph(random, "This ensemble", random.between(1, 3)));

    for (int m = 1; m <= modules; ++m) {
        // The same source may be picked more than once; the number added to the title tells the
        // instances apart.
        const std::string& source = random.pick(index.modules);
        text.section("Module " + std::to_string(m));
        text.key("Source", source);
        text.key("Title", Title(source) + " " + std::to_string(m));
        // Coordinates are multiples of 16, at most 63 * 16 = 1008 across and 47 * 16 = 752 down.
        text.key("Position", std::to_string(random.between(0, 63) * 16) + "," +
                                 std::to_string(random.between(0, 47) * 16));
        const int values = random.between(3, 9);
        for (int v = 1; v <= values; ++v)
            text.key("Value " + std::to_string(v), Fixed(random.between(0, 1000), 3));
    }

    // Both ends are written as two numbers with a colon between them. The first is drawn from 1 to
    // modules, the numbering of the sections above, so that a cable refers to a module that
    // exists.
    for (int c = 1; c <= cables; ++c) {
        text.section("Cable " + std::to_string(c));
        text.key("From", std::to_string(random.between(1, modules)) + ":" +
                             std::to_string(random.between(1, 3)));
        text.key("To", std::to_string(random.between(1, modules)) + ":" +
                           std::to_string(random.between(1, 5)));
        text.key("Colour", random.pick(kCableColours));
    }

    // Each lane is a slow random walk of one control, sampled on a grid of ticks.
    for (int lane = 1; lane <= lanes; ++lane) {
        const int points = random.between(150, 360);
        text.section("Automation " + std::to_string(lane));
        text.key("Target", std::to_string(random.between(1, modules)) + ":" +
                               std::to_string(random.between(1, 9)));
        text.key("Points", points);
        int value = random.between(0, 1000);
        long long tick = 0;
        std::string row;
        for (int p = 0; p < points; ++p) {
            // The step is at least 24, so ticks strictly rise within a lane.
            tick += 24 * random.between(1, 8);
            // Each move starts from the clamped value, so the walk stays within 0 to 1000: 980
            // plus 50 gives 1000, and the next move starts there.
            value = std::min(1000, std::max(0, value + random.between(-60, 60)));
            if (!row.empty()) row += ' ';
            row += std::to_string(tick) + "," + Fixed(value, 3);
            // A row is written after eight points, or after the last point if fewer remain. With
            // 150 points there are 18 full rows and one of 6, keyed 0 to 18, since 149 / 8 is 18.
            if (p % 8 == 7 || p == points - 1) {
                text.key(Hex16(static_cast<std::uint32_t>(p / 8)), row);
                row.clear();
            }
        }
    }
    return text.str();
}

}  // namespace vl::payload
