/*
 * Finds earlier copies of the bytes at a position through hash chains: head_ holds the newest
 * position for each hash, and the ring previous_ links a position to the one before it with the
 * same hash. Positions are inserted in ascending order, and each is looked up before its own
 * insertion, or it would match itself at distance 0.
 */
#include "tools/vlpack/match_finder.h"

namespace vl::pack {

MatchFinder::MatchFinder(const std::uint8_t* data, std::int64_t size, int maxChain)
    : data_(data),
      size_(size),
      maxChain_(maxChain),
      head_(std::size_t{1} << kHashBits, -1),
      previous_(kWindowSize, -1) {}

std::uint32_t MatchFinder::hashAt(std::int64_t p) const {
    // Three bytes are read from p, so callers first make sure that enough data is left.
    const std::uint32_t v = static_cast<std::uint32_t>(data_[p]) << 16 |
                            static_cast<std::uint32_t>(data_[p + 1]) << 8 | data_[p + 2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

void MatchFinder::insert(std::int64_t p) {
    if (p + kMinMatch > size_) return;
    const std::uint32_t h = hashAt(p);
    // The mask picks the ring slot, which requires a window size that is a power of two.
    previous_[static_cast<std::size_t>(p & (kWindowSize - 1))] = head_[h];
    head_[h] = p;
}

// The chain runs from the nearest position back; a ring entry is only followed while it is
// within the window, where no newer position can have overwritten it.
template <typename Emit>
void MatchFinder::walk(std::int64_t p, Emit&& emit) const {
    const std::int64_t left = size_ - p;
    if (left < kMinMatch) return;
    const int limit = left < kMaxMatch ? static_cast<int>(left) : kMaxMatch;
    const std::uint8_t* here = data_ + p;
    int best = kMinMatch - 1;
    int chain = maxChain_;
    for (std::int64_t candidate = head_[hashAt(p)];
         candidate >= 0 && p - candidate <= kWindowSize && chain-- > 0;
         candidate = previous_[static_cast<std::size_t>(candidate & (kWindowSize - 1))]) {
        const std::uint8_t* there = data_ + candidate;
        // A longer match must also agree at index best, so this one comparison skips hopeless
        // candidates. best stays below limit, which keeps the index inside the data.
        if (there[best] != here[best]) continue;
        int length = 0;
        // The copy may run past p into itself: in a run of equal bytes, the candidate p - 1
        // matches at distance 1.
        while (length < limit && there[length] == here[length])
            ++length;
        if (length > best) {
            best = length;
            emit(Match{length, static_cast<int>(p - candidate)});
            if (length == limit) return;
        }
    }
}

void MatchFinder::find(std::int64_t p, std::vector<Match>& out) const {
    walk(p, [&out](const Match& m) { out.push_back(m); });
}

Match MatchFinder::longest(std::int64_t p) const {
    Match found{0, 0};
    // Lengths only grow along the walk, so the last match is the longest, and the nearest of that
    // length. Without a match the result is {0, 0}.
    walk(p, [&found](const Match& m) { found = m; });
    return found;
}

}  // namespace vl::pack
