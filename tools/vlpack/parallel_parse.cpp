#include "tools/vlpack/parallel_parse.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vl::pack {
namespace {

// Blocks read ahead per thread: enough that a slow block rarely leaves the others idle.
constexpr std::size_t kBlocksPerThread = 2;

struct Slot {
    Block block;
    std::vector<Item> items;
    bool parsed = false;
};

// The reading thread hands blocks out and takes them back in order; the workers parse whatever
// block is next in the queue. The reader owns every slot except while a worker parses it.
class ParsePipeline {
  public:
    ParsePipeline(const ParseRule& rule, int threads, std::size_t slots)
        : rule_(rule), slots_(slots) {
        for (int t = 0; t < threads; ++t)
            workers_.emplace_back([this] { work(); });
    }
    ~ParsePipeline() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        queued_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }

    // With 4 slots, block 5 shares slot 1 with block 1, so it may be read only after block 1 was
    // taken.
    Slot& slot(std::size_t index) { return slots_[index % slots_.size()]; }

    // The block must be filled before this call. The flag is cleared because the slot still
    // carries it from its previous block.
    void hand(std::size_t index) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slot(index).parsed = false;
            queue_.push_back(index);
        }
        queued_.notify_one();
    }
    Slot& awaitParsed(std::size_t index) {
        std::unique_lock<std::mutex> lock(mutex_);
        parsedOne_.wait(lock, [&] { return slot(index).parsed; });
        return slot(index);
    }
    std::size_t capacity() const { return slots_.size(); }

  private:
    void work() {
        for (;;) {
            std::size_t index = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                queued_.wait(lock, [&] { return closing_ || !queue_.empty(); });
                if (queue_.empty()) return;
                index = queue_.front();
                queue_.pop_front();
            }
            Slot& s = slot(index);
            s.items = ParseBlock(s.block.bytes.data(), s.block.history,
                                 static_cast<std::int64_t>(s.block.bytes.size()), rule_);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                s.parsed = true;
            }
            parsedOne_.notify_all();
        }
    }

    ParseRule rule_;
    std::vector<Slot> slots_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable parsedOne_;
    std::deque<std::size_t> queue_;
    bool closing_ = false;
};

}  // namespace

void ParseBlocks(BlockReader& reader, const ParseRule& rule, int threads,
                 const std::function<void(const Block&, const std::vector<Item>&)>& take) {
    threads = std::max(threads, 1);
    ParsePipeline pipeline(rule, threads, static_cast<std::size_t>(threads) * kBlocksPerThread);
    std::size_t handed = 0;  // blocks read and queued
    std::size_t taken = 0;   // blocks given to take
    bool more = true;
    for (;;) {
        while (more && handed - taken < pipeline.capacity()) {
            more = reader.next(pipeline.slot(handed).block, kBlockBytes);
            if (more) pipeline.hand(handed++);
        }
        if (taken == handed) return;
        const Slot& done = pipeline.awaitParsed(taken++);
        take(done.block, done.items);
    }
}

// Each thread holds about 5 MB (its match finder and its blocks in flight): beyond this many,
// a machine with many cores would pay more in memory than a package build gains in time.
constexpr unsigned kMostDefaultThreads = 16;

int DefaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, kMostDefaultThreads));
}

int UsefulThreads(int threads, unsigned cores, std::uint64_t contentBytes) {
    const auto blockBytes = static_cast<std::uint64_t>(kBlockBytes);
    std::uint64_t useful = static_cast<std::uint64_t>(std::max(threads, 1));
    useful = std::min<std::uint64_t>(useful, std::max(cores, 1u));
    useful = std::min(useful, (contentBytes + blockBytes - 1) / blockBytes);
    return static_cast<int>(std::max<std::uint64_t>(useful, 1));
}

}  // namespace vl::pack
