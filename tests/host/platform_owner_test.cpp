// The one owner under every handle, block and reference: each value is closed exactly once, by
// whoever holds it last.
#include "platform/owner.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vl {
namespace {

std::vector<int> closed;
bool closeSucceeds = true;

struct CountedTraits {
    using Value = int;
    static constexpr Value invalid() { return 0; }
    static bool close(Value value) {
        closed.push_back(value);
        return closeSucceeds;
    }
};

using Counted = os::Owner<CountedTraits>;

class OwnerTest : public ::testing::Test {
  protected:
    OwnerTest() {
        closed.clear();
        closeSucceeds = true;
    }
};

TEST_F(OwnerTest, EachValueIsClosedOnceByItsLastOwner) {
    {
        Counted a(1);
        Counted b(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_EQ(b.get(), 1);
        Counted c(2);
        c = std::move(b);  // 2 goes, 1 moves on
        EXPECT_EQ(closed, std::vector<int>{2});
        EXPECT_EQ(c.get(), 1);
        *c.receive() = 3;  // 1 goes before the new value comes
        EXPECT_EQ(closed, (std::vector<int>{2, 1}));
        Counted d(4);
        EXPECT_EQ(d.release(), 4);
        EXPECT_FALSE(d);
    }
    EXPECT_EQ(closed, (std::vector<int>{2, 1, 3}));  // 4 was the caller's
}

TEST_F(OwnerTest, AResetSaysWhetherTheCloseSucceeded) {
    Counted empty;
    EXPECT_TRUE(empty.reset());
    Counted held(5);
    closeSucceeds = false;
    EXPECT_FALSE(held.reset());
    EXPECT_FALSE(held);
    EXPECT_TRUE(held.reset());  // nothing left to close
    EXPECT_EQ(closed, std::vector<int>{5});
}

}  // namespace
}  // namespace vl
