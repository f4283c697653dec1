// Sample contents for round trips, made deterministically.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace vl::testing {

using Bytes = std::vector<std::uint8_t>;

// Sentences of common words: repeats at every distance, short and long.
inline Bytes SampleText(std::size_t size, unsigned seed) {
    static const char* const kWords[] = {
        "the",       "synthesizer", "module",  "patch", "oscillator", "filter",  "envelope",
        "of",        "and",         "a",       "to",    "in",         "is",      "with",
        "signal",    "voice",       "sound",   "cable", "knob",       "mixer",   "delay",
        "setup",     "folder",      "install", "file",  "Velmora",    "MIDI",    "driver",
        "frequency", "resonance",   "output",  "input", "gate",       "trigger", "sequence"};
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) {
        const int words = 4 + static_cast<int>(random() % 12);
        for (int w = 0; w < words; ++w) {
            std::string word = kWords[random() % (sizeof kWords / sizeof kWords[0])];
            if (w == 0) word[0] = static_cast<char>(std::toupper(word[0]));
            text += word;
            text += w + 1 < words ? " " : (random() % 3 == 0 ? ".\n" : ". ");
        }
    }
    text.resize(size);
    return {text.begin(), text.end()};
}

inline Bytes SampleRandom(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes out(size);
    for (std::uint8_t& b : out)
        b = static_cast<std::uint8_t>(random());
    return out;
}

// Runs of one byte, long and short, and a few literals between them.
inline Bytes SampleRuns(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes out;
    while (out.size() < size) {
        const std::uint8_t value = random() % 4 == 0 ? 0 : static_cast<std::uint8_t>(random());
        const std::size_t length = random() % 5 == 0 ? 1 + random() % 3000 : 1 + random() % 8;
        out.insert(out.end(), length, value);
    }
    out.resize(size);
    return out;
}

// A random block repeated: every match lies exactly one period back.
inline Bytes SamplePeriodic(std::size_t size, std::size_t period, unsigned seed) {
    const Bytes block = SampleRandom(period, seed);
    Bytes out;
    while (out.size() < size)
        out.insert(out.end(), block.begin(), block.end());
    out.resize(size);
    return out;
}

// The running test program: a real executable.
inline Bytes SampleExecutable(std::size_t size) {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    Bytes out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (out.size() > size) out.resize(size);
    return out;
}

}  // namespace vl::testing
