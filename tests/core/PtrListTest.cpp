// PtrList: cursor semantics and the four iteration idioms.
#include "core/PtrList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace torivela {
namespace {

struct Item {
    int value;
};

class PtrListTest : public ::testing::Test {
protected:
    // Walks with the list's own cursor and runs it off the end, so a test must place the cursor
    // again after calling this.
    std::vector<int> Values() {
        std::vector<int> values;
        for (Item* i = list.First(); i; i = list.Next())
            values.push_back(i->value);
        return values;
    }
    // Reads the list through its backward steps, which shows a wrong backward link that a forward
    // walk would miss.
    std::vector<int> ValuesBackward() {
        std::vector<int> values;
        for (Item* i = list.Last(); i; i = list.Prev())
            values.push_back(i->value);
        return values;
    }
    // Appends without clearing first; n may be at most 6, the size of items.
    void Fill(int n) {
        for (int i = 0; i < n; ++i)
            list.PushBack(&items[i]);
    }

    // Each value equals its index, so expected sequences can be read as indexes. The items are
    // members of the fixture and the list only points at them; declared first, they outlive it.
    Item items[6] = {{0}, {1}, {2}, {3}, {4}, {5}};
    PtrList<Item> list;
};

TEST_F(PtrListTest, EmptyListReturnsNullEverywhere) {
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.Prev(), nullptr);
    EXPECT_EQ(list.RemoveAtCursor(), nullptr);
    EXPECT_EQ(list.At(0), nullptr);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(PtrListTest, VisitAllForwardAndBackward) {
    Fill(4);
    EXPECT_EQ(Values(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ValuesBackward(), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(list.Count(), 4);
}

// Stepping off the end clears the cursor for good: another Next neither restarts at the head nor
// returns the tail again.
TEST_F(PtrListTest, NextPastTheEndStaysNull) {
    Fill(2);
    list.First();
    EXPECT_EQ(list.Next(), &items[1]);
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.Next(), nullptr);
    // The cursor is gone: removal has nothing to act on.
    EXPECT_EQ(list.RemoveAtCursor(), nullptr);
    EXPECT_EQ(list.Count(), 2);
}

// The three removals work on one shrinking list, {0, 1, 2} to {1, 2} to {1} to empty, so their
// order matters. Each one places the cursor anew because the checks in between move it.
TEST_F(PtrListTest, RemoveAtCursorCases) {
    // Head of three: returns the second item, which becomes the head.
    Fill(3);
    list.First();
    EXPECT_EQ(list.RemoveAtCursor(), &items[1]);
    EXPECT_EQ(list.First(), &items[1]);
    EXPECT_EQ(Values(), (std::vector<int>{1, 2}));

    // Tail of two: returns null, the cursor stays on the remaining node.
    list.Last();
    EXPECT_EQ(list.RemoveAtCursor(), nullptr);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Next(), nullptr); // cursor was on the remaining (last) node
    list.Last();
    EXPECT_EQ(list.Prev(), nullptr);

    // Only node: the list empties and the cursor clears.
    list.First();
    EXPECT_EQ(list.RemoveAtCursor(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
}

TEST_F(PtrListTest, RemovingTheTailLeavesCursorOnNewTail) {
    Fill(3);
    list.Last();
    EXPECT_EQ(list.RemoveAtCursor(), nullptr);
    // The cursor rests on item 1: inserting before it proves where it is.
    list.InsertBeforeCursor(&items[5]);
    // With no cursor the insert would have appended and given 0, 1, 5.
    EXPECT_EQ(Values(), (std::vector<int>{0, 5, 1}));
}

TEST_F(PtrListTest, MiddleRemovalMovesToNext) {
    Fill(4);
    list.At(1);
    EXPECT_EQ(list.RemoveAtCursor(), &items[2]);
    // Getting item 3 shows that the cursor sits on item 2, the one just returned, and has not
    // moved beyond it.
    EXPECT_EQ(list.Next(), &items[3]);
    EXPECT_EQ(Values(), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(ValuesBackward(), (std::vector<int>{3, 2, 0}));
}

TEST_F(PtrListTest, VisitAndRemoveSomeVisitsEachOnce) {
    Fill(6);
    std::vector<int> visited;
    Item* item = list.First();
    while (item) {
        visited.push_back(item->value);
        if (item->value % 2 == 0 || item->value == 5) {
            // The return value is already the next item, so calling Next as well would skip one.
            // Removing item 5, the tail, returns null and ends the loop even though the cursor
            // then rests on item 3.
            item = list.RemoveAtCursor();
        } else {
            item = list.Next();
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Values(), (std::vector<int>{1, 3}));
}

// This idiom has to start at the head: removing the tail returns null, so a drain begun at Last
// would stop after one item.
TEST_F(PtrListTest, DrainEmptiesTheList) {
    Fill(5);
    int visited = 0;
    for (Item* item = list.First(); item; item = list.RemoveAtCursor())
        ++visited;
    // Draining from the head visits all five: the last removal returns null.
    EXPECT_EQ(visited, 5);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
}

// Breaking out of the search leaves the cursor on the first larger item, which is where the insert
// goes. With 0, 3, 5 in the list, v = 1 stops at 3 and gives 0, 1, 3, 5. If nothing is larger, the
// item belongs at the end.
TEST_F(PtrListTest, OrderedInsertKeepsSortedOrder) {
    int order[] = {3, 0, 5, 1, 4, 2};
    for (int v : order) {
        Item* found = nullptr;
        for (Item* i = list.First(); i; i = list.Next()) {
            if (i->value > v) {
                found = i;
                break;
            }
        }
        if (found) {
            list.InsertBeforeCursor(&items[v]);
        } else {
            list.PushBack(&items[v]);
        }
    }
    EXPECT_EQ(Values(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ValuesBackward(), (std::vector<int>{5, 4, 3, 2, 1, 0}));
}

TEST_F(PtrListTest, InsertBeforeCursorAtHeadAndWithoutCursor) {
    list.InsertBeforeCursor(&items[1]); // empty list: appends
    list.First();
    list.InsertBeforeCursor(&items[0]); // before the head: new head, cursor unchanged
    // This step also runs off the end and clears the cursor, which the next insert depends on.
    EXPECT_EQ(list.Next(), nullptr);    // cursor still on item 1, the tail
    list.InsertBeforeCursor(&items[2]); // no cursor: appends
    EXPECT_EQ(Values(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.Count(), 3);
}

// At moves the cursor as well as returning the item, and an index out of range clears it.
TEST_F(PtrListTest, AtBoundsAndCursor) {
    Fill(3);
    EXPECT_EQ(list.At(2), &items[2]);
    EXPECT_EQ(list.Prev(), &items[1]);
    EXPECT_EQ(list.At(3), nullptr);
    EXPECT_EQ(list.Next(), nullptr);
    list.At(0);
    EXPECT_EQ(list.At(-1), nullptr);
    // Had At(-1) left the cursor on item 0, this would have removed the head.
    EXPECT_EQ(list.RemoveAtCursor(), nullptr);
    EXPECT_EQ(list.Count(), 3);
}

// Remove returns what RemoveAtCursor would: the following item, or null after the tail. Null also
// means the item was absent, so only the count tells the two apart.
TEST_F(PtrListTest, RemoveByItem) {
    Fill(3);
    EXPECT_EQ(list.Remove(&items[1]), &items[2]);
    EXPECT_EQ(list.Remove(&items[2]), nullptr); // the tail
    EXPECT_EQ(list.Count(), 1);
    list.First();
    EXPECT_EQ(list.Remove(&items[4]), nullptr); // absent: only the cursor changes
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(Values(), (std::vector<int>{0}));
}

// The same pointer may be in the list more than once. The search runs from the head and takes out
// one entry, so the later one stays.
TEST_F(PtrListTest, RemoveFindsFirstOfDuplicates) {
    list.PushBack(&items[0]);
    list.PushBack(&items[1]);
    list.PushBack(&items[0]);
    EXPECT_EQ(list.Remove(&items[0]), &items[1]);
    EXPECT_EQ(Values(), (std::vector<int>{1, 0}));
}

TEST_F(PtrListTest, ClearLeavesItemsUntouched) {
    Fill(3);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(items[0].value, 0);
    EXPECT_EQ(items[2].value, 2);
    list.PushBack(&items[2]); // usable again
    EXPECT_EQ(Values(), (std::vector<int>{2}));
}

// After item 0 the list is 0, 1, 4, and after item 1 it is 0, 5, 1, 4. The cursor stays on item 1
// through the insert, so the next step reaches 4.
TEST_F(PtrListTest, WalkSeesItemsAppendedOrInsertedDuringIt) {
    Fill(2);
    std::vector<int> visited;
    for (Item* i = list.First(); i; i = list.Next()) {
        visited.push_back(i->value);
        if (i->value == 0) list.PushBack(&items[4]);           // reached later in this walk
        if (i->value == 1) list.InsertBeforeCursor(&items[5]); // behind the cursor: not visited
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(Values(), (std::vector<int>{0, 5, 1, 4}));
}

// Remove leaves the cursor on item 4, the one it returned, and the loop's Next then steps off the
// end. Items 2 and 4 are therefore never visited, though both remain in the list.
TEST_F(PtrListTest, RemovingAnotherItemDuringAWalkMovesTheCursor) {
    Fill(5);
    std::vector<int> visited;
    for (Item* i = list.First(); i; i = list.Next()) {
        visited.push_back(i->value);
        // The shared cursor follows the removal: the walk resumes after item 3.
        if (i->value == 1) {
            EXPECT_EQ(list.Remove(&items[3]), &items[4]);
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1}));
    EXPECT_EQ(Values(), (std::vector<int>{0, 1, 2, 4}));
}

// RemoveIf takes a test and a callback that receives each item taken. The callback here walks the
// same list and so moves the shared cursor, which means RemoveIf must not depend on that cursor to
// keep its place.
TEST_F(PtrListTest, RemoveIfKeepsOrderAndReportsTakenItemsInOrder) {
    struct Case {
        int count;
        std::vector<int> take;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {0, {}, {}},
        {6, {}, {0, 1, 2, 3, 4, 5}},
        {6, {0, 1, 2, 3, 4, 5}, {}},
        {6, {0, 2, 5}, {1, 3, 4}},
        {6, {3}, {0, 1, 2, 4, 5}},
    };
    for (const Case& c : cases) {
        // Items kept by the previous case are still in the list, and Fill only appends.
        list.Clear();
        Fill(c.count);
        list.First();
        std::vector<int> taken;
        list.RemoveIf(
            [&](const Item* i) {
                return std::find(c.take.begin(), c.take.end(), i->value) != c.take.end();
            },
            [&](Item* i) {
                // Each item has left the list by the time it is reported.
                for (Item* k = list.First(); k; k = list.Next())
                    EXPECT_NE(k, i);
                taken.push_back(i->value);
            });
        EXPECT_EQ(taken, c.take);
        EXPECT_EQ(Values(), c.kept);
        EXPECT_EQ(list.Count(), static_cast<int32_t>(c.kept.size()));
    }
}

// The cursor goes even when its own item stays: item 1 is kept, yet Next returns null where a
// surviving cursor would have given item 2.
TEST_F(PtrListTest, RemoveIfLeavesNoCursor) {
    Fill(3);
    list.At(1);
    list.RemoveIf([](const Item* i) { return i->value == 0; }, [](Item*) {});
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.RemoveAtCursor(), nullptr);
    EXPECT_EQ(Values(), (std::vector<int>{1, 2}));
}

} // namespace
} // namespace torivela
