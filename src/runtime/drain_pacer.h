// When a progress function should drain the window message queue.
#pragma once

#include <cstdint>

namespace vl {

// Under Wine, looking at an empty queue costs a round trip to the wineserver (about 33 µs),
// whatever call asks: the decoder's progress calls, which come for half of all symbols, spent
// nearly all of an installation's time there. The tick count costs nothing, so the drains are
// paced by it: the first is due at once, the next once the count has moved kIntervalMs. Ten
// milliseconds is far below what a user notices, so the bar and Cancel keep up.
class DrainPacer {
  public:
    static constexpr std::uint32_t kIntervalMs = 10;

    // The subtraction wraps with the count, every 49.7 days.
    bool due(std::uint32_t now) const { return !drained_ || now - lastDrain_ >= kIntervalMs; }
    void drained(std::uint32_t now) {
        drained_ = true;
        lastDrain_ = now;
    }

  private:
    bool drained_ = false;
    std::uint32_t lastDrain_ = 0;
};

}  // namespace vl
