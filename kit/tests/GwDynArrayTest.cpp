/*
 * Exercises GwDynArray, a growable array of element pointers, and GwDynStringPtrArray. A non-const
 * index of -1 appends, and an index past the end extends the array with null slots. Const access
 * only reads and never grows the array. GwDynArray never deletes its elements. GwDynOwningArray
 * deletes them on removal, on clear, on destruction and after a move, unless takeAt hands one back
 * first. The string array's copy and assignment give the target its own strings.
 */
#include "kit/GwDynArray.h"

#include <gtest/gtest.h>

namespace {

// Each destruction bumps a caller-owned counter, so a test can count how many elements an array
// deleted. The destructor is virtual so deleting through a Counted* also runs the Derived
// destructor.
struct Counted {
    explicit Counted(int* deletions) : m_piDeletions(deletions) {}
    virtual ~Counted() { ++*m_piDeletions; }
    int* m_piDeletions;
};

// Bumps its own counter as well as the base one, so one Derived deletion adds 1 to each.
struct Derived : Counted {
    Derived(int* deletions, int* derivedDeletions) : Counted(deletions), m_piDerived(derivedDeletions) {}
    ~Derived() override { ++*m_piDerived; }
    int* m_piDerived;
};

}  // namespace

TEST(GwDynArray, MinusOneAppendsAndIndexPastCountExtends)
{
    GwDynArray<int> array(10, 10);
    int a = 1, b = 2, c = 3;
    EXPECT_EQ(array.size(), 0);
    // The first -1 store lands at index 0 and the second at index 1, giving size 2.
    array[-1] = &a;
    array[-1] = &b;
    EXPECT_EQ(array.size(), 2);
    EXPECT_EQ(array[0], &a);
    EXPECT_EQ(array[1], &b);
    array[4] = &c;  // extends with null slots
    EXPECT_EQ(array.size(), 5);
    EXPECT_EQ(array[2], nullptr);
    EXPECT_EQ(array[3], nullptr);
    EXPECT_EQ(array[4], &c);
    array[1] = &c;  // a reference to the slot
    EXPECT_EQ(array[1], &c);
    EXPECT_EQ(array.size(), 5);
}

TEST(GwDynArray, ConstAccessNeverExtends)
{
    GwDynArray<int> array;
    int a = 1;
    array.append(&a);
    const GwDynArray<int>& view = array;
    EXPECT_EQ(view[0], &a);
    // Index 7 is past the single element, yet reading it yields null and the size stays 1; -1
    // likewise reads null instead of appending.
    EXPECT_EQ(view[7], nullptr);
    EXPECT_EQ(view[-1], nullptr);
    EXPECT_EQ(view.size(), 1);
}

TEST(GwDynArray, IndexBelowMinusOneIsAScratchSlot)
{
    GwDynArray<int> array;
    int a = 1;
    // Below -1 the reference goes to a slot outside the array, so the store is accepted but the
    // size stays 0.
    array[-5] = &a;
    EXPECT_EQ(array.size(), 0);
}

TEST(GwDynArray, NonOwningFreesOnlyTheArray)
{
    int deletions = 0;
    Counted element(&deletions);
    {
        GwDynArray<Counted> array(5, 10);
        array[-1] = &element;
        // Clearing drops the pointers only; the stack object is never deleted, which the zero
        // count below confirms.
        array.clear();
        array[-1] = &element;
    }
    EXPECT_EQ(deletions, 0);
}

TEST(GwDynArray, OwningDeletesNonNullElementsThroughVirtualDestructor)
{
    int deletions = 0, derived = 0;
    {
        GwDynOwningArray<Counted> array(10, 10);
        array[-1] = new Counted(&deletions);
        array[3] = new Derived(&deletions, &derived);  // slots 1 and 2 stay null
        EXPECT_EQ(array.size(), 4);
    }
    // Slots 1 and 2 are null and skipped, so deletions is 2 (the Counted plus the Derived's base
    // part) and derived is 1.
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(derived, 1);
}

TEST(GwDynArray, OwningRemoveAtDeletesTakeAtHandsOver)
{
    int deletions = 0;
    GwDynOwningArray<Counted> array;
    array.append(new Counted(&deletions));
    array.append(new Counted(&deletions));
    array.append(new Counted(&deletions));
    // Removing index 0 deletes that element: deletions becomes 1 and two remain.
    array.removeAt(0);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(array.size(), 2);
    // takeAt removes without deleting, so the caller now owns the pointer and deletes it below.
    Counted* taken = array.takeAt(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(array.size(), 1);
    EXPECT_EQ(deletions, 1);
    delete taken;
    array.clear();
    // 1 from removeAt, 1 from the manual delete and 1 from clearing the last element make 3.
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(array.size(), 0);
}

TEST(GwDynArray, OwningMoveTransfersOwnership)
{
    int deletions = 0;
    GwDynOwningArray<Counted> source;
    source.append(new Counted(&deletions));
    {
        GwDynOwningArray<Counted> target(std::move(source));
        EXPECT_EQ(target.size(), 1);
    }
    // The count is 1, not 2: only the target deletes the element, and the moved-from source
    // deletes nothing.
    EXPECT_EQ(deletions, 1);
}

TEST(GwDynStringPtrArray, CopyConstructorCopiesEveryString)
{
    GwDynStringPtrArray source(15, 10);
    source.appendString("a");
    source[2] = new GwString("c");  // slot 1 stays null
    // Each non-null slot gets a newly allocated string, null slots stay null, and the growth step
    // carries over.
    GwDynStringPtrArray copy(source);
    ASSERT_EQ(copy.size(), 3);
    EXPECT_EQ(*copy[0], "a");
    EXPECT_EQ(copy[1], nullptr);
    EXPECT_EQ(*copy[2], "c");
    EXPECT_NE(copy[0], source[0]);
    EXPECT_EQ(copy.growthStep(), 10);
    *source[0] = "changed";
    // Changing the source afterwards leaves the copy's own string untouched.
    EXPECT_EQ(copy.stringAt(0), "a");
    EXPECT_EQ(copy.find("c"), 2);
    EXPECT_FALSE(copy.contains("x"));
    // An index past the end reads as an empty string rather than failing.
    EXPECT_EQ(copy.stringAt(9), "");

    GwDynStringPtrArray assigned;
    assigned.appendString("old");
    // Assignment drops the target's old contents and copies all three slots of the source.
    assigned = source;
    EXPECT_EQ(assigned.stringAt(0), "changed");
    EXPECT_EQ(assigned.size(), 3);
}
