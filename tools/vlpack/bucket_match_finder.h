// Earlier occurrences of the bytes at a position for the smallest parse: the longest match in
// each range of distances that shares a distance code. A match's distance costs the same anywhere
// in its range, so these are all the matches a cheapest parse can want.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/vlpack/match_finder.h"

namespace vl::pack {

// Every match that reaches further than those of all nearer codes is offered, and the others of
// this many codes, the nearest: text repeats its short words at every distance, and a match of
// each code at every position took 20 MB per thread for less than 0.01 % of the output.
constexpr int kNearCodes = 16;

class BucketMatchFinder {
  public:
    BucketMatchFinder(const std::uint8_t* data, std::int64_t size);

    // Makes position p findable by later positions; positions are inserted in increasing order.
    void insert(std::int64_t p);
    // For each distance code, the longest match at p with the positions inserted so far (the
    // nearest of equal length), 3 to 64 bytes and never past the end of the data, in increasing
    // distance. Appends them to out: those of the nearest codes, and beyond them each that is
    // longer than all before it.
    void find(std::int64_t p, std::vector<Match>& out);

  private:
    static constexpr int kTripleBits = 15;
    static constexpr int kDistanceCodes = 1 << kTableBits;
    std::uint32_t tripleHash(std::int64_t p) const;
    void walkTriples(std::int64_t p, int limit);

    const std::uint8_t* data_;
    std::int64_t size_;
    // A ring over the window as in MatchFinder, chained by three-byte hash.
    std::vector<std::int64_t> tripleHead_;
    std::vector<std::int64_t> triplePrevious_;
    // Per distance code, the longest match found at the current position.
    int length_[kDistanceCodes];
    int distance_[kDistanceCodes];
};

}  // namespace vl::pack
