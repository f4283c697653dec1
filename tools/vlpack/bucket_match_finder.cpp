#include "tools/vlpack/bucket_match_finder.h"

namespace vl::pack {
namespace {

// How many earlier positions the chain offers at most. It reaches past the nearest distance
// codes on all but the most repetitive data, where the near matches are already the longest.
constexpr int kTripleChain = 512;

}  // namespace

BucketMatchFinder::BucketMatchFinder(const std::uint8_t* data, std::int64_t size)
    : data_(data),
      size_(size),
      tripleHead_(std::size_t{1} << kTripleBits, -1),
      triplePrevious_(kWindowSize, -1),
      length_(),
      distance_() {}

std::uint32_t BucketMatchFinder::tripleHash(std::int64_t p) const {
    const std::uint32_t v = static_cast<std::uint32_t>(data_[p]) << 16 |
                            static_cast<std::uint32_t>(data_[p + 1]) << 8 | data_[p + 2];
    return (v * 2654435761u) >> (32 - kTripleBits);
}

void BucketMatchFinder::insert(std::int64_t p) {
    if (p + kMinMatch <= size_) {
        const std::uint32_t h = tripleHash(p);
        triplePrevious_[static_cast<std::size_t>(p & (kWindowSize - 1))] = tripleHead_[h];
        tripleHead_[h] = p;
    }
}

// Nearest first, so a later candidate replaces a code's match only when it is longer.
void BucketMatchFinder::walkTriples(std::int64_t p, int limit) {
    const std::uint8_t* here = data_ + p;
    int chain = kTripleChain;
    for (std::int64_t candidate = tripleHead_[tripleHash(p)];
         candidate >= 0 && p - candidate <= kWindowSize && chain-- > 0;
         candidate = triplePrevious_[static_cast<std::size_t>(candidate & (kWindowSize - 1))]) {
        const int distance = static_cast<int>(p - candidate);
        const auto code = static_cast<std::size_t>(DistanceHigh(distance));
        const int known = length_[code];
        if (known == limit) continue;
        const std::uint8_t* there = data_ + candidate;
        if (known >= kMinMatch && there[known] != here[known]) continue;
        int length = 0;
        while (length < limit && there[length] == here[length])
            ++length;
        if (length > known && length >= kMinMatch) {
            length_[code] = length;
            distance_[code] = distance;
        }
    }
}

void BucketMatchFinder::find(std::int64_t p, std::vector<Match>& out) {
    const std::int64_t left = size_ - p;
    if (left < kMinMatch) return;
    const int limit = left < kMaxMatch ? static_cast<int>(left) : kMaxMatch;
    for (int& length : length_)
        length = 0;
    walkTriples(p, limit);
    int longest = 0;
    int offered = 0;
    for (int code = 0; code < kDistanceCodes; ++code) {
        const int length = length_[code];
        if (length == 0) continue;
        if (length > longest || offered < kNearCodes) {
            out.push_back(Match{length, distance_[code]});
            ++offered;
        }
        if (length > longest) longest = length;
    }
}

}  // namespace vl::pack
