// The engine's arrays and lists of references and pointers: reference counts through the counted
// array's capacity changes, stores and clears; the counted vector; the 32-bit pointer array; the
// non-zero count of the float array; appending to lists.
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiTPointerArray.h"
#include "engine/main/object/NiTRefArray.h"
#include "engine/main/object/NiTRefVector.h"
#include "engine/system/NiTArray.h"
#include "engine/system/NiTLinkedList.h"

#include <gtest/gtest.h>

namespace {

class Counted : public NiRefObject {};
using CountedPtr = NiPointer<Counted>;

} // namespace

TEST(NiTRefArray, SetSizeKeepsOrReleasesReferencesByWhereTheyFall)
{
    CountedPtr a = new Counted();
    CountedPtr b = new Counted();
    CountedPtr c = new Counted();
    NiTRefArray<Counted> array(4);
    array.SetAt(0, a);
    array.SetAt(1, b);
    array.SetAt(2, c);
    ASSERT_EQ(a->GetRefCount(), 2u);

    array.SetSize(4);  // the same capacity: nothing
    EXPECT_EQ(array.GetAllocatedSize(), 4u);
    EXPECT_EQ(array.GetSize(), 3u);
    EXPECT_EQ(a->GetRefCount(), 2u);

    array.SetSize(8);  // growing: every element moves with its count unchanged
    EXPECT_EQ(array.GetAllocatedSize(), 8u);
    EXPECT_EQ(array.GetSize(), 3u);
    EXPECT_EQ(array.GetEffectiveSize(), 3u);
    EXPECT_EQ(array.Get(0), a.Get());
    EXPECT_EQ(array.Get(2), c.Get());
    EXPECT_EQ(a->GetRefCount(), 2u);
    EXPECT_EQ(c->GetRefCount(), 2u);

    array.SetSize(1);  // below the size: b and c are released
    EXPECT_EQ(array.GetAllocatedSize(), 1u);
    EXPECT_EQ(array.GetSize(), 1u);
    EXPECT_EQ(array.GetEffectiveSize(), 1u);
    EXPECT_EQ(a->GetRefCount(), 2u);
    EXPECT_EQ(b->GetRefCount(), 1u);
    EXPECT_EQ(c->GetRefCount(), 1u);

    array.SetSize(0);
    EXPECT_EQ(array.GetBase(), nullptr);
    EXPECT_EQ(array.GetSize(), 0u);
    EXPECT_EQ(a->GetRefCount(), 1u);
}

TEST(NiTRefArray, SetAtCountsSlotsAndReferencesOnce)
{
    CountedPtr a = new Counted();
    CountedPtr b = new Counted();
    NiTRefArray<Counted> array(4);
    array.SetAt(0, a.Get());
    array.SetAt(0, a.Get());  // the object the slot holds: no count changes
    EXPECT_EQ(a->GetRefCount(), 2u);
    EXPECT_EQ(array.GetEffectiveSize(), 1u);

    array.SetAt(3, nullptr);  // null past the used size: the size rises, the count does not
    EXPECT_EQ(array.GetSize(), 4u);
    EXPECT_EQ(array.GetEffectiveSize(), 1u);

    array.SetAt(1, b.Get());  // an empty slot below the size gets a value
    EXPECT_EQ(array.GetEffectiveSize(), 2u);
    EXPECT_EQ(b->GetRefCount(), 2u);
    array.SetAt(1, a.Get());  // replaced: b loses its reference
    EXPECT_EQ(b->GetRefCount(), 1u);
    EXPECT_EQ(a->GetRefCount(), 3u);
    EXPECT_EQ(array.GetEffectiveSize(), 2u);
    array.SetAt(1, nullptr);  // a filled slot emptied
    EXPECT_EQ(array.GetEffectiveSize(), 1u);
    EXPECT_EQ(a->GetRefCount(), 2u);

    // An object only the array holds dies with its slot.
    array.SetAt(2, new Counted());
    const uint32_t living = NiRefObject::GetTotalObjectCount();
    array.SetAt(2, nullptr);
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), living - 1);
}

TEST(NiTRefArray, RemoveAllReleasesEverySlotAndKeepsTheStorage)
{
    CountedPtr a = new Counted();
    NiTRefArray<Counted> array(6);
    array.SetAt(0, a);
    array.SetAt(4, a);
    EXPECT_EQ(a->GetRefCount(), 3u);
    array.RemoveAll();
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_EQ(array.GetSize(), 0u);
    EXPECT_EQ(array.GetEffectiveSize(), 0u);
    EXPECT_EQ(array.GetAllocatedSize(), 6u);
    EXPECT_NE(array.GetBase(), nullptr);
    EXPECT_EQ(array.Get(4), nullptr);
}

TEST(NiTRefVector, GrowsByDoublingAndClosesGapsWithCountedMoves)
{
    CountedPtr a = new Counted();
    CountedPtr b = new Counted();
    CountedPtr c = new Counted();
    NiTRefVector<Counted> vector;
    const unsigned int capacities[] = {1, 2, 4};
    const CountedPtr* items[] = {&a, &b, &c};
    for (unsigned int i = 0; i < 3; ++i) {
        vector.Add(*items[i]);
        EXPECT_EQ(vector.GetCapacity(), capacities[i]);
    }
    EXPECT_EQ(vector.GetCount(), 3u);

    vector.RemoveAt(0);
    EXPECT_EQ(vector.GetCount(), 2u);
    EXPECT_EQ(vector.Get(0), b.Get());
    EXPECT_EQ(vector.Get(1), c.Get());
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_EQ(b->GetRefCount(), 2u);
    EXPECT_EQ(c->GetRefCount(), 2u) << "the slot that fell off the end was released";
    EXPECT_EQ(vector.GetBase()[2], nullptr);

    vector.RemoveAt(5);  // past the count: nothing
    EXPECT_EQ(vector.GetCount(), 2u);

    vector.Clear();
    EXPECT_EQ(vector.GetCount(), 0u);
    EXPECT_EQ(vector.GetCapacity(), 4u);
    EXPECT_EQ(b->GetRefCount(), 1u);
    EXPECT_EQ(c->GetRefCount(), 1u);
    for (unsigned int i = 0; i < vector.GetCapacity(); ++i) {
        EXPECT_EQ(vector.GetBase()[i], nullptr) << i;
    }
}

TEST(NiTPointerArray, SetCapacityCutsTheCountAndZeroFreesTheBlock)
{
    int values[5] = {};
    NiTPointerArray<int*> array(5, 5);
    for (int& value : values) {
        array.Add(&value);
    }
    ASSERT_EQ(array.GetCount(), 5u);

    array.SetCapacity(5);
    EXPECT_EQ(array.GetCount(), 5u);
    array.SetCapacity(3);
    EXPECT_EQ(array.GetCapacity(), 3u);
    EXPECT_EQ(array.GetCount(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_EQ(array.GetAt(i), &values[i]) << i;
    }
    array.SetCapacity(0);
    EXPECT_EQ(array.GetBase(), nullptr);
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.GetCapacity(), 0u);

    // Appending to a full array grows it by the step.
    NiTPointerArray<int*> stepped(16, 16);
    for (unsigned int i = 0; i < 17; ++i) {
        stepped.Add(&values[i % 5]);
    }
    EXPECT_EQ(stepped.GetCount(), 17u);
    EXPECT_EQ(stepped.GetCapacity(), 32u);
}

TEST(NiTPrimitiveArrayOfFloats, SetAtAndSetSizeKeepTheNonZeroCount)
{
    NiTPrimitiveArray<float> array(4);
    array.SetAt(2, 0.0f);  // zero past the used size: the size rises, the count does not
    EXPECT_EQ(array.GetSize(), 3u);
    EXPECT_EQ(array.GetEffectiveSize(), 0u);
    array.SetAt(0, 1.5f);  // zero entry becomes non-zero
    EXPECT_EQ(array.GetEffectiveSize(), 1u);
    array.SetAt(0, 2.5f);  // non-zero stays non-zero
    EXPECT_EQ(array.GetEffectiveSize(), 1u);
    array.SetAt(0, 0.0f);  // non-zero becomes zero
    EXPECT_EQ(array.GetEffectiveSize(), 0u);
    array.SetAt(3, -1.0f);
    EXPECT_EQ(array.GetSize(), 4u);
    EXPECT_EQ(array.GetEffectiveSize(), 1u);

    NiTPrimitiveArray<float> shrinking(8);
    const float values[] = {1.0f, 0.0f, 2.0f, 3.0f, 0.0f, 4.0f};
    for (unsigned int i = 0; i < 6; ++i) {
        shrinking.SetAt(i, values[i]);
    }
    ASSERT_EQ(shrinking.GetEffectiveSize(), 4u);
    shrinking.SetSize(2);  // drops 2, 3 and 4
    EXPECT_EQ(shrinking.GetEffectiveSize(), 1u);
    EXPECT_EQ(shrinking.GetSize(), 2u);
    EXPECT_EQ(shrinking.GetAllocatedSize(), 2u);
    EXPECT_EQ(shrinking.GetAt(0), 1.0f);
    EXPECT_EQ(shrinking.GetAt(1), 0.0f);
    shrinking.SetSize(5);  // growing keeps the entries and zero-fills the rest
    EXPECT_EQ(shrinking.GetAt(0), 1.0f);
    EXPECT_EQ(shrinking.GetAt(4), 0.0f);
    EXPECT_EQ(shrinking.GetEffectiveSize(), 1u);
}

TEST(NiTLinkedList, AddTailReturnsTheNewNodeAndPushBackTheOldTail)
{
    CountedPtr a = new Counted();
    CountedPtr b = new Counted();
    NiTLinkedList<CountedPtr> list;  // a list of counted references

    EXPECT_EQ(list.PushBack(a), nullptr) << "an empty list has no tail";
    NiTListIterator first = list.GetTailPos();
    EXPECT_EQ(list.PushBack(b), first);
    EXPECT_EQ(a->GetRefCount(), 2u);

    NiTLinkedList<Counted*> plain;
    NiTListIterator node = plain.AddTail(a.Get());
    EXPECT_EQ(node, plain.GetHeadPos()) << "on an empty list the node is head and tail";
    EXPECT_EQ(node, plain.GetTailPos());
    NiTListIterator second = plain.AddTail(b.Get());
    EXPECT_EQ(second, plain.GetTailPos());
    EXPECT_EQ(plain.GetNextPos(node), second);
    EXPECT_EQ(plain.GetPrevPos(second), node);
    EXPECT_EQ(plain.GetNextPos(second), nullptr);
    EXPECT_EQ(plain.GetSize(), 2u);

    Counted absent;
    EXPECT_EQ(plain.Remove(&absent), &absent) << "not listed: the argument comes back";
    EXPECT_EQ(plain.GetSize(), 2u);

    EXPECT_EQ(NiOptionalListCount<Counted*>(nullptr), 0u);
    EXPECT_EQ(NiOptionalListCount(&plain), 2u);

    list.RemoveAll();
    EXPECT_EQ(a->GetRefCount(), 1u);
}
