// The game classes' recycling: the delete thread's callback returns each pooled class to its own list
// and destroys the player's own characters and the tactics object.
#include "CharMngTestSupport.h"

#include "client/object/sTCUnit.h"
#include "client/world/CharacterPools.h"

#include <gtest/gtest.h>

using world_test::TestCharacter;

TEST(CharacterPools, EachPooledClassGoesBackToItsOwnListAndTheOthersAreDestroyed)
{
    int32_t nDestroyed = 0;
    for (int32_t nClassID = CHAR_CLASS_FIRST; nClassID <= CHAR_CLASS_LAST; ++nClassID) {
        TestCharacter* pObject = new TestCharacter(nClassID, 0, 1);
        pObject->pDestroyed = &nDestroyed;
        sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_DELETE, 0);
        pUnit->pOwner = pObject;
        // Read anew for each class because the counter keeps growing: pooled objects raise it too,
        // when the test deletes them below.
        const int32_t nBefore = nDestroyed;
        RecycleCharacter(pUnit);
        sTCUnit::Release(pUnit);
        if (IsPooledCharacterClass(nClassID)) {
            ASSERT_EQ(CharacterPool(nClassID).Size(), 1u) << nClassID;
            // Taking the object out again before the delete keeps the list from holding a freed
            // pointer, and leaves the pools empty for the next test, which expects size 0.
            EXPECT_EQ(CharacterPool(nClassID).TakeReleased(), pObject) << nClassID;
            delete pObject;
        } else {
            EXPECT_EQ(nDestroyed, nBefore + 1) << nClassID << " is destroyed, not pooled";
        }
    }
    // The loop above picks its branch with IsPooledCharacterClass itself, so a wrongly classified
    // class could still pass there. These ids are written out to pin the answer independently.
    const int32_t kDestroyedClasses[] = { 9, 11, 13 };
    for (int32_t nClassID : kDestroyedClasses)
        EXPECT_FALSE(IsPooledCharacterClass(nClassID)) << nClassID;
}

TEST(CharacterPools, ObjectsOfOtherClassesAreLeftAlone)
{
    int32_t nDestroyed = 0;
    TestCharacter kObject(2, 0, 1);
    kObject.pDestroyed = &nDestroyed;
    // The object lives on the stack, so recycling must neither delete nor pool it; a null object
    // has to be accepted as well.
    RecycleCharacterObject(&kObject);
    RecycleCharacterObject(nullptr);
    EXPECT_EQ(nDestroyed, 0);
    for (int32_t nClassID = CHAR_CLASS_FIRST; nClassID <= CHAR_CLASS_LAST; ++nClassID) {
        if (IsPooledCharacterClass(nClassID)) {
            EXPECT_EQ(CharacterPool(nClassID).Size(), 0u);
        }
    }
    kObject.pDestroyed = nullptr;
}
