/*
 * Supplies the pieces that the file generators put together: numbers as text, the parts of an
 * installed name, an integer sine and stock English prose. The number, name and sine functions
 * depend on their arguments alone, while Sentence and Paragraph also draw from the caller's Random
 * and so move it on for whatever is drawn next. Title builds on Components, and Paragraph on
 * Sentence.
 */
#include "payload/generator/payload_text.h"

#include <cstdlib>

namespace vl::payload {

std::string Fixed(long long value, int decimals) {
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // The sign is handled apart because -500 / 1000 is 0 and would lose it; this way Fixed(-500,
    // 3) gives -0.500.
    const long long magnitude = std::llabs(value);
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(magnitude / scale);
    if (decimals > 0) {
        std::string fraction = std::to_string(magnitude % scale);
        text += '.';
        // Restores the zeros that to_string drops: for 1050 the remainder 50 becomes 050, giving
        // 1.050. The remainder is below scale, so it never has more than decimals digits.
        text += std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0');
        text += fraction;
    }
    return text;
}

std::string Hex16(std::uint32_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text(4, '0');
    // Fills from the last digit back and drops whatever lies above 16 bits: 0x12345 gives 2345.
    for (int i = 3; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 15];
        value >>= 4;
    }
    return text;
}

// Empty parts are kept, and even an empty name gives one part, so front() and back() of the result
// can be taken unchecked, as Title does.
std::vector<std::string> Components(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('\\', start);
        // For the last part slash is npos, and substr cuts the oversized length down to what is
        // left.
        parts.emplace_back(name.substr(start, slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

std::string Title(std::string_view name) {
    std::string last = Components(name).back();
    const std::size_t dot = last.rfind('.');
    return dot == std::string::npos ? last : last.substr(0, dot);
}

int SineSample(long long phase, long long period) {
    phase %= period;
    if (phase < 0) phase += period;
    // period has to be at least 2: with half at 0 the divisor below would be 0 as well.
    const long long half = period / 2;
    const bool negative = phase >= half;
    const long long p = negative ? phase - half : phase;
    const long long product = p * (half - p);
    // With period 1024 and phase 256, half is 512, product is 65536 and the divisor is 1310720 -
    // 262144 = 1048576, which gives the peak, 32767. Phase 768 has the same p and gives -32767.
    const long long value = 32767 * 16 * product / (5 * half * half - 4 * product);
    return static_cast<int>(negative ? -value : value);
}

namespace {

// Each verb has to fit a singular subject and take an object, since Sentence places it between the
// two.
const std::vector<std::string> kVerbs = {
    "shapes",  "colours",  "tames",    "drives",   "feeds",    "follows",
    "smooths", "sharpens", "thickens", "animates", "balances", "blends",
    "layers",  "sweeps",   "widens",   "softens",  "carries",  "steers",
};
const std::vector<std::string> kObjects = {
    "the signal that reaches it", "the voices of an ensemble", "a slow modulation source",
    "the pitch of every note",    "the stereo image",          "the attack of each note",
    "a bright oscillator",        "the low end of a patch",    "the output of a filter",
    "the rhythm of a sequence",   "the harmonics of a tone",   "the levels of several inputs",
    "the tail of a sound",        "an incoming MIDI stream",   "the brightness of a pad",
};
const std::vector<std::string> kManners = {
    "without adding noise",
    "in small, musical steps",
    "while keeping the timing tight",
    "with a single control",
    "as the note is held",
    "in step with the tempo",
    "across the whole keyboard",
    "for every voice on its own",
    "so that nothing clips",
    "with very little processor time",
    "and follows the velocity",
    "even at extreme settings",
};
const std::vector<std::string> kAdvice = {
    "Turn the depth down first and raise it until the effect is just audible.",
    "Patch a slow LFO into the modulation input for movement.",
    "Several copies in series give a steeper, more pronounced result.",
    "Keep the output level below 0 dB when it feeds an effect.",
    "It works well at the end of a chain, before the audio output.",
    "Right-click any control to reset it to its default value.",
    "Hold Shift while turning a knob for finer steps.",
    "Save a copy of the ensemble before trying extreme settings.",
    "The module uses no processor time while its output is not connected.",
    "All of its controls can be automated from a sequencer or a MIDI controller.",
    "Double-click the panel to give the instance a name of its own.",
    "Cables can be dragged from any output to several inputs at once.",
};

}  // namespace

std::string Sentence(Random& random, std::string_view subject) {
    // Inside a sentence "The ..." and "This ..." lose their capital; a name keeps it.
    std::string inner(subject);
    if (inner.rfind("The ", 0) == 0 || inner.rfind("This ", 0) == 0) inner[0] += 'a' - 'A';
    // One draw picks the form; the first three forms then take three more draws, the advice only
    // one. The subject appears in forms 0 and 2 alone.
    switch (random.between(0, 3)) {
        case 0:
            return std::string(subject) + " " + random.pick(kVerbs) + " " + random.pick(kObjects) +
                   " " + random.pick(kManners) + ".";
        case 1:
            return "It " + random.pick(kVerbs) + " " + random.pick(kObjects) + " " +
                   random.pick(kManners) + ".";
        case 2:
            return "Used with " + random.pick(kObjects) + ", " + inner + " " + random.pick(kVerbs) +
                   " it " + random.pick(kManners) + ".";
        default:
            return random.pick(kAdvice);
    }
}

std::string Paragraph(Random& random, std::string_view subject, int sentences) {
    std::string text;
    // Sentences are drawn independently, so one may come twice; a count of 0 gives an empty text.
    for (int i = 0; i < sentences; ++i) {
        if (i > 0) text += ' ';
        text += Sentence(random, subject);
    }
    return text;
}

}  // namespace vl::payload
