// Prefix codes as the packages carry them: optimal code lengths of at most 15 bits, codes
// assigned run by run from the longest length down, and the transmitted table.
#pragma once

#include <cstdint>
#include <vector>

#include "package/bit_sink.h"

namespace vl::pack {

constexpr int kMaxCodeLength = 15;

struct PrefixCode {
    int symbolBits = 0;                // n: the table has 2^n symbols
    std::vector<int> symbols;          // the coded symbols, ascending
    std::vector<std::uint8_t> length;  // per symbol: bits of its codeword (0: none, or the one)
    std::vector<std::uint32_t> code;   // per symbol: the codeword, sent from its top bit

    // The bits that a symbol's codeword takes; a table of one symbol needs none.
    int bits(int symbol) const { return length[static_cast<std::size_t>(symbol)]; }
};

// Lengths of an optimal prefix code in which no codeword exceeds maxLength bits (package-merge),
// for the symbols of non-zero frequency; the others get 0. Two or more symbols give a complete
// code; a single symbol gets length 0.
std::vector<int> LimitedCodeLengths(const std::vector<std::uint64_t>& frequencies, int maxLength);

// The code for the frequencies of the 2^symbolBits symbols (lengths of at most 15).
PrefixCode MakePrefixCode(const std::vector<std::uint64_t>& frequencies, int symbolBits);

// The table in its transmitted form: the symbol count, then one run per code length, longest
// first. A single symbol is sent with length 0 and an empty table as its count alone.
void WriteTable(BitSink& sink, const PrefixCode& code);
// The bits WriteTable puts.
std::int64_t TableBits(const PrefixCode& code);

}  // namespace vl::pack
