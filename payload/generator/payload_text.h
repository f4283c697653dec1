// What the payload's generated files are made of: a random source that a file's own name seeds,
// and Windows text (CRLF lines) with its INI-style sections.
//
// Everything here is integer arithmetic: the files must come out byte for byte the same on any
// machine that builds them, and floating-point results (and their printing) may differ in the
// last digit between libraries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vl::payload {

// SplitMix64, seeded by the FNV-1a hash of a text: the same name always gives the same file.
class Random {
  public:
    explicit Random(std::string_view seed) {
        state_ = 0xCBF29CE484222325ull;
        for (unsigned char c : seed) {
            state_ ^= c;
            state_ *= 0x100000001B3ull;
        }
    }
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in low to high, both included.
    int between(int low, int high) {
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[next() % items.size()];
    }

  private:
    std::uint64_t state_;
};

// Lines end in CR LF, as the program's own editors and the setup's licence page expect.
class Text {
  public:
    Text& line(std::string_view text = {}) {
        out_ += text;
        out_ += "\r\n";
        return *this;
    }
    Text& section(std::string_view name) {
        if (!out_.empty()) line();
        out_ += '[';
        out_ += name;
        out_ += ']';
        return line();
    }
    Text& key(std::string_view key, std::string_view value) {
        out_ += key;
        out_ += '=';
        out_ += value;
        return line();
    }
    Text& key(std::string_view name, long long value) { return key(name, std::to_string(value)); }
    std::size_t size() const { return out_.size(); }
    const std::string& str() const { return out_; }

  private:
    std::string out_;
};

// value / 10^decimals with its decimals shown: Fixed(-1250, 3) is "-1.250".
std::string Fixed(long long value, int decimals);
// Four upper-case hexadecimal digits of a 16-bit value.
std::string Hex16(std::uint32_t value);
// The last component of a backslash-separated name, without its extension.
std::string Title(std::string_view name);
// The components of a backslash-separated name.
std::vector<std::string> Components(std::string_view name);

// sin(2 pi phase / period) * 32767, rounded toward zero, by Bhaskara's approximation (within
// 0.2 % of the true value): good enough for a sample wavetable and exact on every machine.
int SineSample(long long phase, long long period);

// Sentences about a module or an ensemble, for descriptions and help topics.
std::string Sentence(Random& random, std::string_view subject);
std::string Paragraph(Random& random, std::string_view subject, int sentences);

}  // namespace vl::payload
