#include "dialogs/path_fitting.h"

#include <cstring>

#include "runtime/path_characters.h"

namespace vl {
namespace {

constexpr char kEllipsis[] = "...";
constexpr std::size_t kEllipsisLength = sizeof kEllipsis - 1;

// A candidate line: the text's first keep bytes, fewer where the keep would cut a character in
// half, "...", then the text from `from` on.
struct Line {
    char bytes[kFittedTextLimit + kEllipsisLength];
    std::size_t length = 0;

    void compose(const char* text, std::size_t length_, std::size_t keep, std::size_t from) {
        length = 0;
        append(text, CutLength(text, keep));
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

// Where the out buffer is too small, the text ends before the first character that does not fit.
void Write(const char* bytes, std::size_t n, char* out, std::size_t size) {
    if (size == 0) return;
    if (n > size - 1) {
        std::size_t fits = 0;
        for (std::size_t i = 0; i < n && i < size - 1;) {
            i += IsLeadByte(bytes[i]) && i + 1 < n ? 2 : 1;
            if (i <= size - 1) fits = i;
        }
        n = fits;
    }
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
    const std::size_t length = CutLength(text, kFittedTextLimit);
    if (measure.width(text, length) <= width) {
        Write(text, length, out, size);
        return;
    }

    std::size_t nameEnd = length;
    while (EndsInSeparator(text, nameEnd))
        nameEnd = PreviousCharacter(text, nameEnd);
    // Just after the separator before the last component, if there is one.
    const std::size_t separator = LastSeparator(text, nameEnd);
    const std::size_t last = separator == kNoSeparator ? 0 : separator + 1;
    std::size_t first = 0;
    while (first < length && !IsSeparatorAt(text, first))
        first = NextCharacter(text, first);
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
