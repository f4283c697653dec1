// Module definitions: what the synthesizer reads to offer a module (its ports, its parameters and
// their ranges, its presets) and the table that its processing runs from.
#include <algorithm>
#include <map>

#include "payload/generator/payload_files.h"
#include "payload/generator/payload_text.h"

namespace vl::payload {
namespace {

// Builds the whole text of a module definition from its installed name alone. ModuleFile splits
// the name into library, category and title, seeds one Random with it and writes the sections in
// order; the category chooses both the parameter list and the kind of curve that Table computes.
// Limits and values stay in thousandths from the lists through ValueIn to Fixed, which prints
// three decimals. As one generator feeds the sections in turn, adding, removing or moving a draw
// changes what is drawn after it.
struct ParameterKind {
    std::string name;
    std::string unit;
    long long minimum, maximum;  // in thousandths
    std::string response;
};

// The parameters a module of each category draws from; the first few are always there.
const std::map<std::string, std::vector<ParameterKind>>& ParameterKinds() {
    // Keyed by the exact category text; a category not found here falls back to
    // kGeneralParameters. ModuleFile cuts a list from its end to a drawn count, so the order
    // decides which parameters can be dropped. Names within a list have to differ, as each preset
    // uses them as its keys.
    static const std::map<std::string, std::vector<ParameterKind>> kinds = {
        {"Oscillators",
         {{"Coarse Tune", "semitones", -48000, 48000, "Linear"},
          {"Fine Tune", "cents", -100000, 100000, "Linear"},
          {"Level", "dB", -96000, 6000, "Linear"},
          {"Pulse Width", "%", 1000, 99000, "Linear"},
          {"Sync", "", 0, 1000, "Switch"},
          {"Phase", "degrees", 0, 360000, "Linear"},
          {"Drift", "cents", 0, 25000, "Linear"},
          {"Harmonics", "", 1000, 64000, "Linear"},
          {"FM Depth", "%", 0, 100000, "Exponential"}}},
        {"Filters",
         {{"Cutoff", "Hz", 20000, 20000000, "Exponential"},
          {"Resonance", "%", 0, 100000, "Linear"},
          {"Key Tracking", "%", 0, 100000, "Linear"},
          {"Drive", "dB", 0, 24000, "Linear"},
          {"Envelope Amount", "%", -100000, 100000, "Linear"},
          {"Slope", "dB/octave", 12000, 24000, "Switch"}}},
        {"Envelopes",
         {{"Attack", "ms", 0, 10000000, "Exponential"},
          {"Decay", "ms", 1000, 10000000, "Exponential"},
          {"Sustain", "%", 0, 100000, "Linear"},
          {"Release", "ms", 1000, 20000000, "Exponential"},
          {"Velocity", "%", 0, 100000, "Linear"},
          {"Curve", "", -10000, 10000, "Linear"},
          {"Retrigger", "", 0, 1000, "Switch"}}},
        {"Effects",
         {{"Mix", "%", 0, 100000, "Linear"},
          {"Time", "ms", 1000, 2000000, "Exponential"},
          {"Feedback", "%", 0, 98000, "Linear"},
          {"Rate", "Hz", 10, 20000, "Exponential"},
          {"Depth", "%", 0, 100000, "Linear"},
          {"Tone", "%", -100000, 100000, "Linear"},
          {"Spread", "%", 0, 100000, "Linear"},
          {"Damping", "%", 0, 100000, "Linear"}}},
        {"Modulators",
         {{"Rate", "Hz", 10, 50000, "Exponential"},
          {"Depth", "%", 0, 100000, "Linear"},
          {"Shape", "", 0, 5000, "Switch"},
          {"Offset", "%", -100000, 100000, "Linear"},
          {"Tempo Sync", "", 0, 1000, "Switch"},
          {"Smoothing", "ms", 0, 500000, "Exponential"}}},
        {"Sequencers",
         {{"Steps", "", 1000, 32000, "Linear"},
          {"Tempo", "BPM", 20000, 300000, "Linear"},
          {"Swing", "%", 0, 75000, "Linear"},
          {"Gate Length", "%", 1000, 100000, "Linear"},
          {"Direction", "", 0, 3000, "Switch"},
          {"Octave Range", "octaves", 1000, 4000, "Linear"}}},
    };
    return kinds;
}

const std::vector<ParameterKind> kGeneralParameters = {
    {"Level", "dB", -96000, 6000, "Linear"},       {"Pan", "%", -100000, 100000, "Linear"},
    {"Amount", "%", 0, 100000, "Linear"},          {"Gain", "dB", -24000, 24000, "Linear"},
    {"Balance", "%", -100000, 100000, "Linear"},   {"Bypass", "", 0, 1000, "Switch"},
    {"Smoothing", "ms", 0, 500000, "Exponential"}, {"Channel", "", 1000, 16000, "Linear"},
    {"Velocity", "%", 0, 100000, "Linear"},
};

const std::vector<std::string> kInputNames = {"In",    "Pitch",   "Gate",     "Modulation",
                                              "Sync",  "Left In", "Right In", "Clock",
                                              "Reset", "Control"};
const std::vector<std::string> kOutputNames = {"Out",      "Left Out", "Right Out", "Inverted",
                                               "Gate Out", "Trigger",  "Envelope"};
const std::vector<std::string> kPresetWords = {"Soft", "Bright", "Dark",  "Wide",  "Tight",
                                               "Slow", "Fast",   "Warm",  "Cold",  "Deep",
                                               "Thin", "Glassy", "Round", "Hollow"};

// A value within a parameter's range, on a grid of a thousandth of the range.
long long ValueIn(Random& random, const ParameterKind& kind) {
    // Multiplying before dividing needs 64 bits: Release spans 19999000, and times 1000 that is
    // about 2 * 10^10. For Cutoff a draw of 500 gives 20000 + 19980000 * 500 / 1000 = 10010000,
    // printed as 10010.000.
    const long long span = kind.maximum - kind.minimum;
    return kind.minimum + span * random.between(0, 1000) / 1000;
}

// The module's table: one period of a waveform for sound sources, a response or transfer curve
// for everything else. Values are signed 16-bit.
std::vector<int> Table(Random& random, const std::string& category) {
    const int length = 256 << random.between(2, 3);
    std::vector<int> table(static_cast<std::size_t>(length));
    if (category == "Oscillators" || category == "Voices" || category == "Textures") {
        const int harmonics = random.between(1, 12);
        std::vector<int> weights;
        long long total = 0;
        for (int k = 1; k <= harmonics; ++k) {
            // Dividing by k weakens the higher harmonics: the twelfth weighs at most 83 either
            // way, against 1000 for the first.
            weights.push_back(random.between(-1000, 1000) / k);
            total += std::llabs(weights.back());
        }
        // A single harmonic may draw the weight 0; without this the division below would be by
        // zero. The table is then all zeros.
        total = std::max(total, 1LL);
        for (int i = 0; i < length; ++i) {
            long long sum = 0;
            // Harmonic k runs through k whole periods over the table, so the table can repeat
            // without a break. Dividing by the sum of the absolute weights keeps each entry within
            // 32767 either way, since no sample exceeds that.
            for (int k = 1; k <= harmonics; ++k)
                sum += static_cast<long long>(weights[static_cast<std::size_t>(k - 1)]) *
                       SineSample(static_cast<long long>(i) * k, length);
            table[static_cast<std::size_t>(i)] = static_cast<int>(sum / total);
        }
    } else if (category == "Filters") {
        const long long peak = random.between(length / 8, length / 2);
        const long long width = random.between(4, 64);
        // A bell around peak: 32767 at its centre and half of that, 16383, at a distance of width
        // entries.
        for (int i = 0; i < length; ++i) {
            const long long d = i - peak;
            table[static_cast<std::size_t>(i)] =
                static_cast<int>(32767 * width * width / (width * width + d * d));
        }
    } else if (category == "Envelopes" || category == "Controllers" || category == "Drums") {
        // Kept with 16 fraction bits so that the small loss at each step is not rounded away. With
        // the fastest ratio, 65136, the first entry is 32767 and the second 32567.
        long long value = 32767LL << 16;
        const long long ratio = 65536 - random.between(20, 400);
        for (int i = 0; i < length; ++i) {
            table[static_cast<std::size_t>(i)] = static_cast<int>(value >> 16);
            value = value * ratio / 65536;
        }
    } else {
        // A soft clipping curve, x - x^3 / 3 over -1.5 to 1.5, scaled to the 16-bit range.
        const long long drive = random.between(1000, 1500);
        for (int i = 0; i < length; ++i) {
            // Runs from -drive to just under drive, so a larger drive flattens more of the curve:
            // at 1500 the clamp holds for about the outer third of each half.
            long long x = (2LL * i - length) * drive / length;  // thousandths
            x = std::clamp(x, -1000LL, 1000LL);
            // At x = 1000 the cube term is 333 after truncation, which leaves 667 and gives 32783,
            // just above the 16-bit range. Without the clamp below, Hex16 would write it as 800F,
            // a negative number.
            const long long y = (x - x * x * x / 3000000) * 32767 * 3 / 2000;
            table[static_cast<std::size_t>(i)] = static_cast<int>(std::clamp(y, -32767LL, 32767LL));
        }
    }
    return table;
}

}  // namespace

std::string ModuleFile(const std::string& name) {
    const std::vector<std::string> parts = Components(name);
    const std::string library = parts.front();
    // In Library\Category\Name.vmd this is the folder that holds the file. With fewer than three
    // components it is General, which has no list of its own, so the module gets
    // kGeneralParameters and the clipping curve.
    const std::string category = parts.size() > 2 ? parts[parts.size() - 2] : "General";
    const std::string title = Title(name);
    Random random(name);

    Text text;
    text.line("; Velmora module definition");
    text.line("; " + name);
    text.section("Module");
    text.key("Name", title);
    text.key("Library", library);
    text.key("Category", category);
    text.key("Id", Hex16(static_cast<std::uint32_t>(random.next())) +
                       Hex16(static_cast<std::uint32_t>(random.next())));
    text.key("Version", "2.21");
    text.key("Polyphonic", random.chance(60) ? "Yes" : "No");

    text.section("Description");
    const int lines = random.between(4, 9);
    for (int i = 1; i <= lines; ++i)
        text.key(std::to_string(i), Paragraph(random, title, random.between(1, 3)));

    const int inputs = random.between(1, 5);
    const int outputs = random.between(1, 3);
    for (int i = 1; i <= inputs; ++i) {
        text.section("Input " + std::to_string(i));
        text.key("Name", kInputNames[static_cast<std::size_t>(i - 1) % kInputNames.size()]);
        // pick returns a reference into this temporary vector, which lives until the end of the
        // statement; key copies the text before then.
        text.key("Signal", random.pick(std::vector<std::string>{"Audio", "Control", "Gate"}));
        text.key("Range", random.chance(50) ? "-1.000,1.000" : "0.000,1.000");
    }
    for (int i = 1; i <= outputs; ++i) {
        text.section("Output " + std::to_string(i));
        text.key("Name", kOutputNames[static_cast<std::size_t>(i - 1) % kOutputNames.size()]);
        text.key("Signal", random.pick(std::vector<std::string>{"Audio", "Control", "Gate"}));
    }

    const auto own = ParameterKinds().find(category);
    // A copy, because it is shortened below and the shared list has to stay whole for the next
    // module.
    std::vector<ParameterKind> parameters =
        own != ParameterKinds().end() ? own->second : kGeneralParameters;
    // The min keeps resize from growing the list: Filters has 6 entries, and a draw of 9 would
    // otherwise add three blank parameters.
    parameters.resize(std::min(parameters.size(), static_cast<std::size_t>(random.between(4, 9))));
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const ParameterKind& kind = parameters[i];
        text.section("Parameter " + std::to_string(i + 1));
        text.key("Name", kind.name);
        if (!kind.unit.empty()) text.key("Unit", kind.unit);
        text.key("Minimum", Fixed(kind.minimum, 3));
        text.key("Maximum", Fixed(kind.maximum, 3));
        text.key("Default", Fixed(ValueIn(random, kind), 3));
        text.key("Response", kind.response);
        // A switch has one step per whole unit, both ends counted, and makes no draw here: Shape,
        // 0 to 5000, has 5000 / 1000 + 1 = 6.
        text.key("Steps", kind.response == "Switch" ? (kind.maximum - kind.minimum) / 1000 + 1
                                                    : random.between(64, 1024));
        text.key("Hint", Paragraph(random, kind.name, random.between(1, 2)));
    }

    const int presets = random.between(12, 28);
    text.section("Presets");
    text.key("Count", presets);
    for (int p = 1; p <= presets; ++p) {
        text.section("Preset " + std::to_string(p));
        text.key("Name", random.pick(kPresetWords) + " " + random.pick(kPresetWords) + " " +
                             std::to_string(p));
        // Goes through the shortened list, so a preset sets exactly the parameters defined above.
        for (const ParameterKind& kind : parameters)
            text.key(kind.name, Fixed(ValueIn(random, kind), 3));
    }

    // Drawn last, so a change to the draws in Table leaves the text before it as it was.
    const std::vector<int> table = Table(random, category);
    text.section("Table");
    text.key("Length", static_cast<long long>(table.size()));
    text.key("Format", "int16");
    // Each row is keyed by the hexadecimal index of its first value: a table of 1024 entries takes
    // 64 rows, 0000 to 03F0.
    for (std::size_t row = 0; row < table.size(); row += 16) {
        std::string values;
        for (std::size_t i = row; i < row + 16 && i < table.size(); ++i) {
            if (i > row) values += ' ';
            // The mask leaves the 16-bit two's complement form of a negative value: -1 becomes
            // FFFF and -32767 becomes 8001.
            values += Hex16(static_cast<std::uint32_t>(table[i]) & 0xFFFF);
        }
        text.key(Hex16(static_cast<std::uint32_t>(row)), values);
    }
    return text.str();
}

}  // namespace vl::payload
