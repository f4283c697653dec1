#include "tools/vlpack/prefix_code.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "package/code_tree.h"

namespace vl::pack {
namespace {

// Package-merge: the items of each level are the symbols and the pairs formed from the level
// below, sorted by weight; the first 2m - 2 items of the top level make the code, a symbol's
// length being the number of those items it takes part in.
struct Item {
    std::uint64_t weight;
    int symbol;  // -1 for a package
    int left;    // items of the level below, for a package
    int right;
};

void CountLeaves(const std::vector<std::vector<Item>>& levels, int level, int index,
                 std::vector<int>& lengths) {
    const Item& item = levels[static_cast<std::size_t>(level)][static_cast<std::size_t>(index)];
    if (item.symbol >= 0) {
        ++lengths[static_cast<std::size_t>(item.symbol)];
        return;
    }
    CountLeaves(levels, level - 1, item.left, lengths);
    CountLeaves(levels, level - 1, item.right, lengths);
}

class CountingSink final : public BitSink {
  public:
    void putBit(int /*bit*/) override { ++bits; }
    void flushByte() override {}
    std::int64_t bits = 0;
};

// The runs of the transmitted form: one per code length, longest first, symbols ascending; the
// longest starts at code 0 and each next one where the previous run's codes, shortened to its
// length, left off.
struct Run {
    int length;
    std::uint32_t firstCode;
    std::vector<int> symbols;
};

std::vector<Run> RunsOf(const std::vector<int>& lengths) {
    std::vector<Run> runs;
    for (int length = kMaxCodeLength; length >= 1; --length) {
        Run run{length, 0, {}};
        for (std::size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s] == length) run.symbols.push_back(static_cast<int>(s));
        if (run.symbols.empty()) continue;
        if (!runs.empty()) {
            const Run& previous = runs.back();
            run.firstCode =
                (previous.firstCode + static_cast<std::uint32_t>(previous.symbols.size())) >>
                (previous.length - length);
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

}  // namespace

std::vector<int> LimitedCodeLengths(const std::vector<std::uint64_t>& frequencies, int maxLength) {
    std::vector<int> lengths(frequencies.size(), 0);
    std::vector<Item> leaves;
    for (std::size_t s = 0; s < frequencies.size(); ++s)
        if (frequencies[s] > 0) leaves.push_back({frequencies[s], static_cast<int>(s), -1, -1});
    const std::size_t m = leaves.size();
    if (m < 2) return lengths;
    if (maxLength < 1 || maxLength > 30 || (std::size_t{1} << maxLength) < m)
        throw std::invalid_argument("no prefix code of that length limit for these symbols");
    std::stable_sort(leaves.begin(), leaves.end(),
                     [](const Item& a, const Item& b) { return a.weight < b.weight; });

    std::vector<std::vector<Item>> levels;
    levels.push_back(leaves);
    for (int level = 1; level < maxLength; ++level) {
        const std::vector<Item>& below = levels.back();
        std::vector<Item> packages;
        for (std::size_t i = 0; i + 1 < below.size(); i += 2)
            packages.push_back({below[i].weight + below[i + 1].weight, -1, static_cast<int>(i),
                                static_cast<int>(i + 1)});
        std::vector<Item> merged;
        merged.reserve(leaves.size() + packages.size());
        // Ties go to the symbol, which keeps the result independent of the merge's details.
        std::merge(leaves.begin(), leaves.end(), packages.begin(), packages.end(),
                   std::back_inserter(merged),
                   [](const Item& a, const Item& b) { return a.weight < b.weight; });
        levels.push_back(std::move(merged));
    }
    const int top = static_cast<int>(levels.size()) - 1;
    for (std::size_t i = 0; i < 2 * m - 2; ++i)
        CountLeaves(levels, top, static_cast<int>(i), lengths);
    return lengths;
}

PrefixCode MakePrefixCode(const std::vector<std::uint64_t>& frequencies, int symbolBits) {
    const std::size_t size = std::size_t{1} << symbolBits;
    if (frequencies.size() != size) throw std::invalid_argument("one frequency per symbol");
    PrefixCode result;
    result.symbolBits = symbolBits;
    result.length.assign(size, 0);
    result.code.assign(size, 0);
    for (std::size_t s = 0; s < size; ++s)
        if (frequencies[s] > 0) result.symbols.push_back(static_cast<int>(s));
    if (result.symbols.size() < 2) return result;

    const std::vector<int> lengths = LimitedCodeLengths(frequencies, kMaxCodeLength);
    for (const Run& run : RunsOf(lengths)) {
        for (std::size_t j = 0; j < run.symbols.size(); ++j) {
            const auto s = static_cast<std::size_t>(run.symbols[j]);
            result.length[s] = static_cast<std::uint8_t>(run.length);
            result.code[s] = run.firstCode + static_cast<std::uint32_t>(j);
        }
    }
    return result;
}

void WriteTable(BitSink& sink, const PrefixCode& code) {
    const int n = code.symbolBits;
    sink.putBitsLsbFirst(static_cast<std::uint32_t>(code.symbols.size()), 32);
    if (code.symbols.empty()) return;
    if (code.symbols.size() == 1) {
        sink.putBitsLsbFirst(0, 32);  // length 0
        sink.putBitsLsbFirst(0, 1);   // K = 0 in bitWidth(0) bits; F and M - 1 take no bits
        sink.putBitsLsbFirst(static_cast<std::uint32_t>(code.symbols[0]), n);
        return;
    }
    std::vector<int> lengths(code.length.begin(), code.length.end());
    int lengthWidth = 32;
    for (const Run& run : RunsOf(lengths)) {
        const auto count = static_cast<std::uint32_t>(run.symbols.size());
        const int lengthBits = CodeTree::bitWidth(static_cast<std::uint64_t>(run.length));
        // K: the leading zero bits of the run's last code, so that F and M - 1 fit in L - K.
        const int leadingZeros = run.length - CodeTree::bitWidth(run.firstCode + count - 1);
        const int fieldBits = run.length - leadingZeros;
        sink.putBitsLsbFirst(static_cast<std::uint32_t>(run.length), lengthWidth);
        sink.putBitsLsbFirst(static_cast<std::uint32_t>(leadingZeros), lengthBits);
        sink.putBitsLsbFirst(run.firstCode, fieldBits);
        sink.putBitsLsbFirst(count - 1, fieldBits);
        for (int symbol : run.symbols)
            sink.putBitsLsbFirst(static_cast<std::uint32_t>(symbol), n);
        lengthWidth = CodeTree::bitWidth(static_cast<std::uint64_t>(run.length) - 1);
    }
}

std::int64_t TableBits(const PrefixCode& code) {
    CountingSink counter;
    WriteTable(counter, code);
    return counter.bits;
}

}  // namespace vl::pack
