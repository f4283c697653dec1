// Earlier occurrences of the bytes at a position, through hash chains over the window.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/vlpack/stream_writer.h"

namespace vl::pack {

struct Match {
    int length;
    int distance;
};

class MatchFinder {
  public:
    // maxChain: how many earlier positions with the same three-byte hash are tried at most.
    MatchFinder(const std::uint8_t* data, std::int64_t size, int maxChain);

    // Makes position p findable by later positions; positions are inserted in increasing order.
    void insert(std::int64_t p);
    // Matches at p with the positions inserted so far, each longer than the one before and
    // with the smallest distance for its length, in increasing length (3 to 64, and never past
    // the end of the data). Appends them to out.
    void find(std::int64_t p, std::vector<Match>& out) const;
    // Only the longest of those.
    Match longest(std::int64_t p) const;

  private:
    static constexpr int kHashBits = 15;
    std::uint32_t hashAt(std::int64_t p) const;
    template <typename Emit>
    void walk(std::int64_t p, Emit&& emit) const;

    const std::uint8_t* data_;
    std::int64_t size_;
    int maxChain_;
    std::vector<std::int64_t> head_;
    std::vector<std::int64_t> previous_;  // a ring over the window: newer positions overwrite
};

}  // namespace vl::pack
