// The game classes' recycling: the delete thread's callback returns each pooled class to its own list
// and destroys the player's own characters and the tactics object, also behind the real "DeleteChar";
// a dummy loads the dummy model on the real "LoadChar" and goes back to the object layer's list.
#include "CharMngTestSupport.h"

#include "client/object/CsC_LoadMng.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/sTCUnit.h"
#include "support/client/FakeWorld.h"
#include "client/world/characters/CharacterPools.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"
#include "support/TempDir.h"
#include "support/client/FakeLoaderHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using world_test::TestCharacter;

TEST(CharacterPools, EachPooledClassGoesBackToItsOwnListAndTheOthersAreDestroyed)
{
    int32_t nDestroyed = 0;
    for (int32_t nClassID = CHAR_CLASS_FIRST; nClassID <= CHAR_CLASS_LAST; ++nClassID) {
        TestCharacter* pObject = new TestCharacter(nClassID, 0, 1);
        pObject->pDestroyed = &nDestroyed;
        sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_DELETE, 0);
        pUnit->pOwner = pObject;
        const int32_t nBefore = nDestroyed;
        RecycleCharacter(pUnit);
        sTCUnit::Release(pUnit);
        if (IsPooledCharacterClass(nClassID)) {
            ASSERT_EQ(CharacterPool(nClassID).Size(), 1u) << nClassID;
            EXPECT_EQ(CharacterPool(nClassID).TakeReleased(), pObject) << nClassID;
            delete pObject;
        } else {
            EXPECT_EQ(nDestroyed, nBefore + 1) << nClassID << " is destroyed, not pooled";
        }
    }
    const int32_t kDestroyedClasses[] = { 9, 11, 13 };
    for (int32_t nClassID : kDestroyedClasses)
        EXPECT_FALSE(IsPooledCharacterClass(nClassID)) << nClassID;
}

TEST(CharacterPools, ObjectsOfOtherClassesAreLeftAlone)
{
    int32_t nDestroyed = 0;
    TestCharacter kObject(2, 0, 1);
    kObject.pDestroyed = &nDestroyed;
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

namespace {

// Polls until the condition holds, with a generous bound so that a broken loader fails the test
// instead of hanging it.
bool WaitFor(const std::function<bool()>& kCondition)
{
    for (int i = 0; i < 2000 && !kCondition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return kCondition();
}

} // namespace

TEST(CharacterPools, AFadedMonsterReachesItsListThroughTheDeleteThread)
{
    test::FakeWorld kWorld;
    test::FakeLoaderHost kHost; // the game's objects go back to the world library's lists
    kHost.fnReleaseGameObject = &RecycleCharacter;
    sCSC_LOADER_TIMING kTiming;
    kTiming.dwFlushIntervalMs = 50;
    kTiming.dwRefCheckWaitMs = 20;
    CsC_CreateLoadMng(kTiming);
    {
        CCharMng kManager;
        kManager.InitTables();
        auto* pMonster = new TestCharacter(CHAR_CLASS_MONSTER, 4, 12);
        kManager.AddMonster(12, pMonster);
        kManager.DeleteMonster(12, 0);
        kManager.UpdateAll(0.1f); // the fade has ended: to the delete thread through the default world marks
        EXPECT_TRUE(kManager.Fading().empty());
        ASSERT_TRUE(WaitFor([] { return CharacterPool(CHAR_CLASS_MONSTER).Size() == 1; }));
        EXPECT_EQ(CharacterPool(CHAR_CLASS_MONSTER).TakeReleased(), pMonster);
        delete pMonster;
        kManager.Clear();
    }
    CsC_DestroyLoadMng();
}

TEST(CharacterPools, ATimedDummyShowsTheDummyModelAndGoesBackToTheObjectList)
{
    test::TempDir kDir;
    test::ScopedCurrentDirectory kCwd(kDir.Path());
    std::filesystem::create_directories(kDir / "Data" / "Dummy");
    {
        NifStream kStream;
        kStream.InsertTopObject(new NiNode);
        ASSERT_TRUE(kStream.SaveFile((kDir / "Data" / "Dummy" / "dummy.nif").string().c_str()));
    }
    test::FakeWorld kWorld;
    sCSC_LOADER_TIMING kTiming;
    kTiming.dwFlushIntervalMs = 50;
    kTiming.dwRefCheckWaitMs = 20;
    CsC_CreateLoadMng(kTiming);
    const size_t nPooled = CsC_AvObjectPool().Size();
    {
        CCharMng kManager;
        kManager.InitTables();
        CsC_AvObject* pDummy = kManager.AddDummy(77, 1.0f, 2.0f, 3.0f, true, 0.5f);
        ASSERT_NE(pDummy, nullptr);
        // Frames without elapsed time let the load arrive while the dummy's time stands still.
        ASSERT_TRUE(WaitFor([&] {
            kManager.UpdateAll(0.0f);
            return pDummy->IsLoaded();
        }));
        EXPECT_NE(pDummy->GetRoot(), nullptr) << "the model of \"Data\\Dummy\\dummy.nif\"";
        EXPECT_EQ(kManager.FindDummyOf(77), pDummy);

        kManager.UpdateAll(0.6f);
        EXPECT_EQ(kManager.FindDummyOf(77), nullptr) << "its time ran out";
        ASSERT_TRUE(WaitFor([&] { return CsC_AvObjectPool().Size() == nPooled + 1; }));
        kManager.Clear();
    }
    CsC_DestroyLoadMng();
}
