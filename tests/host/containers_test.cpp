/*
 * Checks the two small containers of the runtime, a growable array and a doubly linked list of
 * pointers, mainly for who owns which memory and what a failed allocation leaves behind. The fake
 * platform counts the blocks handed out and can refuse a chosen allocation, so leaks and half-made
 * changes become visible. Misuse such as a bad index or a duplicate item must end in an internal
 * error.
 */
#include <cstdint>

#include "runtime/grow_array.h"
#include "runtime/ptr_list.h"
#include "support/fake_test.h"

namespace vl::testing {
namespace {

using GrowArrayTest = FakeTest;

TEST_F(GrowArrayTest, GrowingAndShrinkingKeepTheLeadingElements) {
    GrowArray<std::int32_t> a;
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(a.count, 0);
    a.resize(3);
    for (int i = 0; i < 3; ++i)
        a.at(i) = 10 + i;
    a.resize(5);
    ASSERT_EQ(a.count, 5);
    EXPECT_EQ(a.at(0), 10);
    EXPECT_EQ(a.at(2), 12);
    a.resize(2);
    ASSERT_EQ(a.count, 2);
    EXPECT_EQ(a.at(1), 11);
}

TEST_F(GrowArrayTest, ResizeToTheSameCountKeepsTheVeryBlock) {
    GrowArray<std::int32_t> a;
    a.resize(4);
    a.at(3) = 7;
    std::int32_t* block = a.data;
    // The count is taken after the first resize, so that a block made and copied by the second
    // would show even if it landed at the same address.
    const int allocations = fake.faults.callCount("allocate");
    a.resize(4);
    EXPECT_EQ(a.data, block);
    EXPECT_EQ(a.at(3), 7);
    EXPECT_EQ(fake.faults.callCount("allocate"), allocations);
}

TEST_F(GrowArrayTest, ResizeToZeroFreesTheBlock) {
    GrowArray<std::int32_t> a;
    a.resize(0);  // empty: nothing happens
    EXPECT_EQ(a.data, nullptr);
    a.resize(8);
    const int outstanding = fake.process.outstandingBlocks;
    a.resize(0);
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(fake.process.outstandingBlocks, outstanding - 1);
}

TEST_F(GrowArrayTest, AFailedAllocationLeavesTheArrayAsItWas) {
    GrowArray<std::int32_t> a;
    a.resize(2);
    std::int32_t* block = a.data;
    // The refusal is tied to the allocation inside resize, so no other allocation can use it up.
    // The old block and the count of 2 must survive, which leaves index 2 out of range afterwards.
    fake.faults.failNth("allocate@805", 1, os::kErrorNotEnoughMemory);
    a.resize(100);
    EXPECT_EQ(a.data, block);
    EXPECT_EQ(a.count, 2);
    expectInternalError(792, [&] { a.at(2); });
}

TEST_F(GrowArrayTest, BadSizesAndIndexesAreInternalErrors) {
    GrowArray<std::int32_t> a;
    // With three elements the valid indexes are 0 to 2, so 3 and -1 are the nearest ones outside
    // at either end.
    a.resize(3);
    expectInternalError(803, [&] { a.resize(-1); });
    ResetInternalErrorForTesting();
    expectInternalError(792, [&] { a.at(3); });
    ResetInternalErrorForTesting();
    expectInternalError(792, [&] { a.at(-1); });
}

using PtrListTest = FakeTest;

TEST_F(PtrListTest, KeepsItemsInTheOrderAdded) {
    int x = 0, y = 0;
    PtrList<int> list;
    list.add(&x).add(&y);
    ASSERT_NE(list.head, nullptr);
    EXPECT_EQ(list.head->item, &x);
    EXPECT_EQ(list.tail->item, &y);
    EXPECT_EQ(list.head->next, list.tail);
    EXPECT_EQ(list.tail->prev, list.head);
    EXPECT_EQ(list.head->prev, nullptr);
    EXPECT_EQ(list.tail->next, nullptr);
}

TEST_F(PtrListTest, ClearFreesTheNodesButNotTheItems) {
    PtrList<int> list;
    list.clear();  // empty: nothing happens
    // The item is a counted block too, so a clear that freed items would lower the count by two
    // instead of one. The list never owns its items, and the test has to free this one itself.
    int* item = static_cast<int*>(AllocateBlock(kSourceFile, 1, sizeof(int)));
    list.add(item);
    const int outstanding = fake.process.outstandingBlocks;
    list.clear();
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    EXPECT_EQ(fake.process.outstandingBlocks, outstanding - 1);  // the node only
    FreeBlock(item);
}

TEST_F(PtrListTest, AddingAnItemTwiceIsAnInternalError) {
    int x = 0;
    PtrList<int> list;
    list.add(&x);
    expectInternalError(665, [&] { list.add(&x); });
}

TEST_F(PtrListTest, ANodeThatCannotBeAllocatedLeavesTheListAsItWas) {
    int x = 0, y = 0;
    PtrList<int> list;
    list.add(&x);
    fake.faults.failNth("allocate@666", 1, os::kErrorNotEnoughMemory);
    list.add(&y);
    EXPECT_EQ(list.tail->item, &x);
    // Head and tail being the same node shows that no half-linked node was left behind.
    EXPECT_EQ(list.head, list.tail);
}

}  // namespace
}  // namespace vl::testing
