// Reference counts, smart pointers, run-time types, equality and debug strings of the object model.
#include "NifTestClasses.h"

#include "engine/main/object/NiExtraData.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiObject.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiStringExtraData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Counts its destructions; used to watch exactly when the last release deletes.
class CountedObject : public NiObject {
public:
    // The counter lives outside the object so that it can be read after the deletion; it must
    // outlive the object.
    explicit CountedObject(int& deaths) : m_riDeaths(deaths) {}
    ~CountedObject() override { ++m_riDeaths; }

private:
    int& m_riDeaths;
};

// A class outside the tree whose type object carries a name equal to another class's.
class Impostor : public NiObject {
    NI_DECLARE_RTTI

public:
};
// The base given here is NiObject, so a walk up the bases never reaches the real NiFloatExtraData
// type. With constinit the type object is ready before any dynamic initialization runs.
constinit const NiRunTimeType Impostor::ms_kRTTI("NiFloatExtraData", &NiObject::ms_kRTTI);

} // namespace

TEST(NiRefObject, NewObjectStartsAtZeroAndLastReleaseDeletes)
{
    int deaths = 0;
    auto* object = new CountedObject(deaths);
    EXPECT_EQ(object->GetRefCount(), 0u);
    {
        // The block ends both pointers, taking the count from 2 to 0; the object is deleted there
        // and must not be touched afterwards.
        NiPointer<NiObject> first(object);
        EXPECT_EQ(object->GetRefCount(), 1u);
        NiPointer<NiObject> second = first;
        EXPECT_EQ(object->GetRefCount(), 2u);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(NiPointer, AssigningTheHeldObjectChangesNothingAndReassignReleasesTheOld)
{
    int deathsA = 0;
    int deathsB = 0;
    NiPointer<NiObject> pointer(new CountedObject(deathsA));
    NiObject* held = pointer;
    // The count is 1 here. Releasing the old object without first taking the new one would reach 0
    // and delete the object being assigned.
    pointer = held;
    EXPECT_EQ(held->GetRefCount(), 1u);
    pointer = new CountedObject(deathsB);
    EXPECT_EQ(deathsA, 1);
    EXPECT_EQ(pointer->GetRefCount(), 1u);
    pointer = nullptr;
    EXPECT_EQ(deathsB, 1);
}

TEST(NiPointer, ReassigningToAnObjectOwnedByTheOldOneKeepsItAlive)
{
    int deaths = 0;
    auto* owner = new test::TestLinkObject();
    owner->m_spSingle = new CountedObject(deaths);
    NiPointer<NiObject> pointer(owner);
    // The new object's count must rise from 1 to 2 before the owner is released. The dying owner
    // then drops its own reference, which leaves 1; in the reverse order the raw pointer would
    // dangle.
    pointer = owner->m_spSingle.Get();  // the owner dies here; the new object must survive it
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(pointer->GetRefCount(), 1u);
}

TEST(NiRunTimeType, KindQueriesWalkBasesByIdentity)
{
    NiPointer<NiObject> data(new NiStringExtraData());
    EXPECT_TRUE(NiIsExactKind(NiStringExtraData::ms_kRTTI, data));
    EXPECT_FALSE(NiIsExactKind(NiExtraData::ms_kRTTI, data));
    EXPECT_TRUE(NiIsKindOf(NiExtraData::ms_kRTTI, data));
    EXPECT_TRUE(NiIsKindOf(NiObject::ms_kRTTI, data));
    EXPECT_FALSE(NiIsKindOf(NiFloatExtraData::ms_kRTTI, data));
    EXPECT_EQ(NiTypeCastTo<NiExtraData>(data), data.Get());
    EXPECT_EQ(NiTypeCastTo<NiFloatExtraData>(data), nullptr);

    // A null object is of no kind, not even of the root type, so callers can ask without a check
    // of their own.
    EXPECT_FALSE(NiIsExactKind(NiObject::ms_kRTTI, nullptr));
    EXPECT_FALSE(NiIsKindOf(NiObject::ms_kRTTI, nullptr));
    EXPECT_EQ(NiTypeCast(NiObject::ms_kRTTI, nullptr), nullptr);

    // Equal names do not make equal types.
    NiPointer<NiObject> impostor(new Impostor());
    EXPECT_FALSE(NiIsKindOf(NiFloatExtraData::ms_kRTTI, impostor));
}

TEST(NiObject, IsEqualToComparesTypeNamesOnly)
{
    NiPointer<NiObject> a(new NiObject());
    NiPointer<NiObject> b(new NiObject());
    EXPECT_TRUE(a->IsEqualTo(b));
    EXPECT_FALSE(a->IsEqualTo(nullptr));

    NiPointer<NiObject> impostor(new Impostor());
    NiPointer<NiObject> real(new NiFloatExtraData());
    // This is why derived classes that need a stricter comparison cannot lean on the base result
    // as proof of the same class.
    EXPECT_TRUE(impostor->IsEqualTo(real)) << "the base compares names, not type objects";
}

TEST(NiObject, DebugStringsOfAPlainObjectAreThreeLines)
{
    NiPointer<NiObject> object(new NiObject());
    NiDebugStringList lines;
    object->CollectDebugStrings(lines);
    ASSERT_EQ(lines.GetSize(), 3u);
    EXPECT_STREQ(lines.GetAt(0), "--- NiObject ---");
    char expected[64];
    // The text that %p produces depends on the platform's library, so the expected line is
    // formatted the same way instead of being written out.
    std::snprintf(expected, sizeof(expected), "this = %p", static_cast<const void*>(object.Get()));
    EXPECT_STREQ(lines.GetAt(1), expected);
    // The one reference is the local pointer's; collecting the lines adds none.
    EXPECT_STREQ(lines.GetAt(2), "m_uiRefCount = 1");
    FreeDebugStrings(lines);
}
