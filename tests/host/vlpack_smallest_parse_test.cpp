// vlpack build --best: the match finder that offers every distance code's longest match, and a
// parse that is never larger than the default one.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "package_samples.h"
#include "support/fake_test.h"
#include "tools/vlpack/bucket_match_finder.h"
#include "tools/vlpack/parse.h"
#include "tools/vlpack/stream_writer.h"

namespace vl::testing {
namespace {

using VlpackSmallestParseTest = FakeTest;
using pack::Match;
using pack::PackMode;

// What the finder is to offer at p, by trying every distance, the nearest first: per distance
// code its longest match of three bytes or more; of those, the nearest codes' and each further
// one that is longer than all before it.
std::vector<Match> EveryCodesLongest(const Bytes& data, std::size_t p) {
    const std::size_t limit = std::min<std::size_t>(pack::kMaxMatch, data.size() - p);
    std::vector<Match> best(1 << pack::kTableBits, Match{0, 0});
    for (std::size_t d = 1; d <= std::min<std::size_t>(p, pack::kWindowSize); ++d) {
        std::size_t length = 0;
        while (length < limit && data[p - d + length] == data[p + length])
            ++length;
        Match& code = best[static_cast<std::size_t>(pack::DistanceHigh(static_cast<int>(d)))];
        if (length >= pack::kMinMatch && static_cast<int>(length) > code.length)
            code = Match{static_cast<int>(length), static_cast<int>(d)};
    }
    std::vector<Match> offered;
    int longest = 0;
    for (const Match& m : best) {
        if (m.length == 0) continue;
        if (m.length > longest || static_cast<int>(offered.size()) < pack::kNearCodes)
            offered.push_back(m);
        longest = std::max(longest, m.length);
    }
    return offered;
}

TEST_F(VlpackSmallestParseTest, TheFinderOffersEveryDistanceCodesLongestMatch) {
    // Past the window, so that the ring wraps, but with no three bytes so frequent that their
    // chain reaches its limit (as the runs of zeros of an executable do).
    const Bytes inputs[] = {SampleText(12000, 31), SampleRandom(12000, 32)};
    for (const Bytes& data : inputs) {
        pack::BucketMatchFinder finder(data.data(), static_cast<std::int64_t>(data.size()));
        for (std::size_t p = 0; p < data.size(); ++p) {
            std::vector<Match> found;
            finder.find(static_cast<std::int64_t>(p), found);
            const std::vector<Match> expected = EveryCodesLongest(data, p);
            ASSERT_EQ(found.size(), expected.size()) << p;
            for (std::size_t i = 0; i < found.size(); ++i) {
                ASSERT_EQ(found[i].length, expected[i].length) << p;
                ASSERT_EQ(found[i].distance, expected[i].distance) << p;
            }
            finder.insert(static_cast<std::int64_t>(p));
        }
    }
}

Bytes CorpusFile(const char* name) {
    std::ifstream in(std::string(VL_BENCH_CORPUS) + "/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<pack::Item> ItemsOf(const Bytes& data, PackMode mode) {
    return pack::Parse(data.data(), static_cast<std::int64_t>(data.size()), mode, {});
}

std::int64_t StreamBitsOf(const std::vector<pack::Item>& items) {
    const pack::ItemCounts counts = pack::CountItems(items);
    return pack::StreamBits(counts, pack::MakeCodes(counts));
}

// The benchmark's inputs and the generated ones: never larger than the default, smaller where
// there is something to win, and with the matches of the shipped packages only, 3 to 64 bytes
// (a longer match cut short by the parse must not drop below three).
TEST_F(VlpackSmallestParseTest, NeverLargerThanTheDefaultParseAndMatchesOfThreeBytesOrMore) {
    const Bytes text = CorpusFile("licences.txt");
    const Bytes executable = CorpusFile("zlib1.dll");
    ASSERT_FALSE(text.empty());
    ASSERT_FALSE(executable.empty());
    Bytes whole = text;
    whole.insert(whole.end(), executable.begin(), executable.end());
    const struct {
        const char* name;
        Bytes data;
        bool smaller;
    } cases[] = {
        {"text", text, true},
        {"executable", executable, true},
        {"text and executable", whole, true},
        {"random", SampleRandom(32768, 20021), false},
        {"runs", SampleRuns(60000, 3), false},
        {"periodic", SamplePeriodic(30000, 8192, 4), false},
        {"tiny", Bytes{1, 2, 1, 2, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<pack::Item> items = ItemsOf(c.data, PackMode::kSmallest);
        const std::int64_t normal = StreamBitsOf(ItemsOf(c.data, PackMode::kBest));
        const std::int64_t smallest = StreamBitsOf(items);
        EXPECT_LE(smallest, normal);
        if (c.smaller) {
            EXPECT_LT(smallest, normal);
        }
        std::size_t covered = 0;
        for (const pack::Item& item : items) {
            if (item.length != 0) {
                ASSERT_GE(item.length, pack::kMinMatch) << covered;
                ASSERT_LE(item.length, pack::kMaxMatch) << covered;
            }
            covered += item.length == 0 ? 1 : item.length;
        }
        EXPECT_EQ(covered, c.data.size());
    }
}

}  // namespace
}  // namespace vl::testing
