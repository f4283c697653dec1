#include "runtime/path_fitting.h"

#include <cstring>

#include "runtime/paths.h"

namespace vl {
namespace {

constexpr char kEllipsis[] = "...";
constexpr std::size_t kEllipsisLength = sizeof kEllipsis - 1;

// A candidate line: the text's first keep bytes, "...", then the text from `from` on.
struct Line {
    char bytes[kFittedTextLimit + kEllipsisLength];
    std::size_t length = 0;

    void compose(const char* text, std::size_t length_, std::size_t keep, std::size_t from) {
        length = 0;
        append(text, keep);
        append(kEllipsis, kEllipsisLength);
        append(text + from, length_ - from);
    }
    void append(const char* part, std::size_t n) {
        std::memcpy(bytes + length, part, n);
        length += n;
    }
};

// The text of one fitting: its length and the part after the cut.
struct Fitting {
    const char* text;
    std::size_t length;
    std::size_t from;  // where the kept end begins (length: nothing is kept of the end)
    int width;
    const TextMeasure& measure;

    bool fits(std::size_t keep) const {
        Line line;
        line.compose(text, length, keep, from);
        return measure.width(line.bytes, line.length) <= width;
    }
    // The greatest keep from low to high that fits; false when none does. A line grows with
    // keep, so the widths are in order and a binary search needs few measures: the Installing
    // dialog fits a line for every file it copies.
    bool longest(std::size_t low, std::size_t high, std::size_t& keep) const {
        if (low > high || !fits(low)) return false;
        while (low < high) {
            const std::size_t middle = low + (high - low + 1) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle - 1;
        }
        keep = low;
        return true;
    }
    void write(std::size_t keep, char* out, std::size_t size) const;
};

void Write(const char* bytes, std::size_t n, char* out, std::size_t size) {
    if (size == 0) return;
    if (n > size - 1) n = size - 1;
    std::memcpy(out, bytes, n);
    out[n] = '\0';
}

void Fitting::write(std::size_t keep, char* out, std::size_t size) const {
    Line line;
    line.compose(text, length, keep, from);
    Write(line.bytes, line.length, out, size);
}

}  // namespace

void FitPathText(const char* text, int width, const TextMeasure& measure, char* out,
                 std::size_t size) {
    std::size_t length = std::strlen(text);
    if (length > kFittedTextLimit) length = kFittedTextLimit;
    if (measure.width(text, length) <= width) {
        Write(text, length, out, size);
        return;
    }

    std::size_t nameEnd = length;
    while (nameEnd > 0 && IsPathSeparator(text[nameEnd - 1]))
        --nameEnd;
    std::size_t last = nameEnd;  // the separator before the last component, if there is one
    while (last > 0 && !IsPathSeparator(text[last - 1]))
        --last;
    std::size_t first = 0;
    while (first < length && !IsPathSeparator(text[first]))
        ++first;
    std::size_t keep = 0;
    if (last > 0 && last - 1 > first) {
        // Kept: the start up to the first separator at least, then "...", then from the last
        // separator on.
        const Fitting middleCut{text, length, last - 1, width, measure};
        if (middleCut.longest(first + 1, last - 1, keep)) {
            middleCut.write(keep, out, size);
            return;
        }
    }
    const Fitting endCut{text, length, length, width, measure};
    if (endCut.longest(0, length, keep)) {
        endCut.write(keep, out, size);
        return;
    }
    Write(kEllipsis, kEllipsisLength, out, size);
}

}  // namespace vl
