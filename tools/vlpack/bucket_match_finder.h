// Earlier occurrences of the bytes at a position for the smallest parse: the longest match in
// each range of distances that shares a distance code, down to two bytes. A match's distance
// costs the same anywhere in its range, so these are all the matches a cheapest parse can want.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/vlpack/match_finder.h"

namespace vl::pack {

// The shortest match the smallest parse considers: the format codes lengths from 1, and a
// two-byte match beats two costly literals; a single byte never beats its literal by enough.
constexpr int kShortestMatch = 2;
// Two-byte matches are offered from this many distance codes at most, the nearest: further ones
// rarely pay, and a common pair would otherwise add a match of every code at every position.
constexpr int kMostPairCodes = 4;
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
    // nearest of equal length), 3 to 64 bytes and never past the end of the data, and two-byte
    // matches of the nearest codes without one; in increasing distance. Appends them to out:
    // those of the nearest codes, and beyond them each that is longer than all before it.
    void find(std::int64_t p, std::vector<Match>& out);

  private:
    static constexpr int kTripleBits = 15;
    static constexpr int kDistanceCodes = 1 << kTableBits;
    std::uint32_t tripleHash(std::int64_t p) const;
    std::uint32_t pairAt(std::int64_t p) const;
    void walkTriples(std::int64_t p, int limit);
    void walkPairs(std::int64_t p);

    const std::uint8_t* data_;
    std::int64_t size_;
    // Rings over the window as in MatchFinder: one chain by three-byte hash, one by byte pair.
    std::vector<std::int64_t> tripleHead_;
    std::vector<std::int64_t> triplePrevious_;
    std::vector<std::int64_t> pairHead_;
    std::vector<std::int64_t> pairPrevious_;
    // Per distance code, the longest match found at the current position.
    int length_[kDistanceCodes];
    int distance_[kDistanceCodes];
};

}  // namespace vl::pack
