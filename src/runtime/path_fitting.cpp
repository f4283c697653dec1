#include "runtime/path_fitting.h"

#include <cstddef>
#include <optional>

#include "runtime/paths.h"

namespace vl {
namespace {

constexpr char kEllipsis[] = "...";

// The greatest n from low to high for which candidate(n) fits, or nothing when none does. A
// candidate grows with n, so the widths are in order and a binary search needs few measures:
// the Installing dialog fits a line for every file it copies.
template <class Candidate>
std::optional<std::size_t> LongestFitting(std::size_t low, std::size_t high, int width,
                                          const TextMeasure& measure, Candidate candidate) {
    if (low > high || measure(candidate(low)) > width) return std::nullopt;
    while (low < high) {
        const std::size_t middle = low + (high - low + 1) / 2;
        if (measure(candidate(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

std::size_t LastSeparatorBefore(const std::string& text, std::size_t end) {
    while (end > 0)
        if (IsPathSeparator(text[--end])) return end;
    return std::string::npos;
}

}  // namespace

std::string FitPathText(const std::string& text, int width, const TextMeasure& measure) {
    if (measure(text) <= width) return text;

    std::size_t nameEnd = text.size();
    while (nameEnd > 0 && IsPathSeparator(text[nameEnd - 1]))
        --nameEnd;
    const std::size_t last = LastSeparatorBefore(text, nameEnd);
    std::size_t first = 0;
    while (first < text.size() && !IsPathSeparator(text[first]))
        ++first;
    if (last != std::string::npos && last > first) {
        // Kept: the start up to the first separator at least, then "...", then from the last
        // separator on.
        const auto middleCut = [&](std::size_t n) {
            return text.substr(0, n) + kEllipsis + text.substr(last);
        };
        if (const auto n = LongestFitting(first + 1, last, width, measure, middleCut))
            return middleCut(*n);
    }
    const auto endCut = [&](std::size_t n) { return text.substr(0, n) + kEllipsis; };
    if (const auto n = LongestFitting(0, text.size(), width, measure, endCut)) return endCut(*n);
    return kEllipsis;
}

}  // namespace vl
