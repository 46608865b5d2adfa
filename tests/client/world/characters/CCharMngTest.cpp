// The character manager: its tables, indices, removals through the fading list, the per-frame walks,
// picking, targeting and the walks over every character.
#include "CharMngTestSupport.h"
#include "PelkoTestSupport.h"

#include "client/object/CEventSceneMng.h"
#include "client/object/SEffectMgr.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/ICharacters.h"
#include "support/client/FakeWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using world_test::ScopedCharMng;
using world_test::ScopedPlayMode;
using world_test::TestCharacter;

namespace {

// Starts the dummy counter from 0 for a test and puts it back after (the counter is never reset in
// the program, where one manager lives for the whole run).
class ScopedDummyCounter
{
public:
    // CharMngDummyCounter answers a reference, so the same call reads the counter and sets it.
    // From 0 the first dummy of a test gets index 1.
    ScopedDummyCounter() : m_nSaved(CharMngDummyCounter()) { CharMngDummyCounter() = 0; }
    ~ScopedDummyCounter() { CharMngDummyCounter() = m_nSaved; }

private:
    int32_t m_nSaved;
};

// A world whose ray hits each registered pick node at a set distance.
class PickWorld : public test::FakeWorld
{
public:
    // Origin and direction are ignored. A node that was not placed is missed, and fDistance is
    // then left as it was.
    bool PickNode(NiAVObject* pNode, const NiPoint3&, const NiPoint3&, float& fDistance) override
    {
        const auto it = kDistances.find(pNode);
        if (it == kDistances.end())
            return false;
        fDistance = it->second;
        return true;
    }
    void Place(TestCharacter* pObject, float fDistance)
    {
        // The object's own address serves as its pick node. It is only a unique key for kDistances
        // and must not be dereferenced as a node.
        pObject->m_pPickNode = reinterpret_cast<NiAVObject*>(pObject);
        kDistances[pObject->m_pPickNode] = fDistance;
    }

    std::map<NiAVObject*, float> kDistances;
};

} // namespace

// --- tables and indices ---

TEST(CCharMng, AddingToAUsedIndexKeepsTheObjectThereAndIndicesBeyondTheTableAreRefused)
{
    ScopedCharMng kScope;
    CCharMng& kManager = kScope.kManager;
    TestCharacter* pFirst = kScope.Monster(5, 0.0f);
    // Make only creates the object, while Monster above also adds it to the manager. This second
    // object is therefore free to be offered for the index already in use.
    TestCharacter* pSecond = kScope.Make(15, 4, 5);
    EXPECT_FALSE(kManager.AddMonster(5, pSecond));
    EXPECT_EQ(kManager.GetMonster(5), pFirst);
    EXPECT_EQ(kManager.Monsters().GetCount(), 1);
    // The valid indices are 0 to 4095, as many as the 12 index bits of a UID can hold.
    EXPECT_FALSE(kManager.AddTamer(4096, kScope.Make(14, 2, 4096))) << "one beyond the 4096 entries";
    EXPECT_EQ(kManager.Tamers().GetCount(), 0);
    // The look-ups have to check the index as well: 4096 answers null and unused, with no read
    // past the end of the table.
    EXPECT_EQ(kManager.GetTamer(4096), nullptr);
    EXPECT_FALSE(CCharMng::IsSlotUsed(kManager.Tamers(), 4096));
}

TEST(CCharMng, LocalOnlyIndicesReuseTheLastReleasedFirst)
{
    ScopedCharMng kScope;
    CCharMng& kManager = kScope.kManager;
    // The counter need not stand at 0 here, so each expected index is counted from the value it
    // has now.
    const int32_t nBase = CharMngTempCounter();
    TestCharacter* apChars[3];
    for (int i = 0; i < 3; ++i) {
        apChars[i] = kScope.Make(14, 0, 0);
        ASSERT_EQ(kManager.AddTempChar(apChars[i]), apChars[i]);
        EXPECT_EQ(static_cast<int32_t>(apChars[i]->m_nIDX), nBase + 1 + i);
    }
    kManager.DeleteTempChar(apChars[1]);
    EXPECT_EQ(kScope.kHooks.kDeleted.back(), apChars[1]) << "no fading for local-only characters";
    // The three characters took nBase + 1 to nBase + 3. Deleting the second frees nBase + 2, which
    // is handed out first. With no released index left, the counter goes on at nBase + 4.
    EXPECT_EQ(kManager.NewTempID(), nBase + 2);
    EXPECT_EQ(kManager.NewTempID(), nBase + 4);
}

TEST(CCharMng, LocalOnlyTamersPartnersAndPetsArePlacedAndLeaveWithoutFading)
{
    ScopedCharMng kScope;
    CCharMng& kManager = kScope.kManager;
    // The first two values both contain the bit 0x1000, which the stat block check on the partner
    // below depends on. The last one is the node option.
    const CsC_AvObject::sCREATE_INFO kCreate{0x1001, 0x1100, 2};
    CsC_PartObject::PartSet kParts{};
    kParts[0] = {1234, 0, 77};
    CsC_PartObject* pTamer = kManager.AddTempTamer(1.0f, 2.0f, 3.0f, 0.25f, 80001, kCreate, kParts);
    ASSERT_NE(pTamer, nullptr);
    EXPECT_EQ(kManager.TempChars().ObjectAt(pTamer->m_nIDX), pTamer);
    EXPECT_EQ(pTamer->m_nModelID, 80001u);
    EXPECT_FLOAT_EQ(pTamer->GetPos().y, 2.0f);
    EXPECT_FLOAT_EQ(pTamer->GetRotation(), 0.25f);
    EXPECT_EQ(pTamer->m_kCreate.dwNodeOption, 2u);
    EXPECT_EQ(pTamer->GetPartInfo(0).nItemID, 1234u);
    EXPECT_EQ(pTamer->GetPartInfo(0).nExtra, 77);

    CsC_AvObject* pPelko = kManager.AddTempPelko(kCreate, 4.0f, 5.0f, 6.0f, -0.1f, 31001);
    ASSERT_NE(pPelko, nullptr);
    EXPECT_EQ(kManager.TempChars().ObjectAt(pPelko->m_nIDX), pPelko);
    EXPECT_NE(pPelko->GetBaseStat(), nullptr) << "load option 0x1000 gives a stat block";

    // A pet lives in the Pats table but takes its index from the same numbering as the local-only
    // characters, so it has to ask for one before it is created.
    const int32_t nPetIDX = kManager.NewTempID();
    CsC_AvObject* pPet = kManager.CreatePat(static_cast<uint32_t>(nPetIDX), 52001, 0.0f, 0.0f, 0.0f, 0.0f, kCreate);
    ASSERT_NE(pPet, nullptr);
    EXPECT_EQ(kManager.GetPat(static_cast<uint32_t>(nPetIDX)), pPet);
    // A second create for an index in use answers the existing pet and ignores the new arguments,
    // so x stays 0 although 7 is passed.
    EXPECT_EQ(kManager.CreatePat(static_cast<uint32_t>(nPetIDX), 52001, 7.0f, 0.0f, 0.0f, 0.0f, kCreate), pPet)
        << "the one in use";
    EXPECT_FLOAT_EQ(pPet->GetPos().x, 0.0f) << "a repeated create changes nothing";
    EXPECT_EQ(kManager.Pats().GetCount(), 1);
    EXPECT_EQ(kManager.CreatePat(4096, 52001, 0.0f, 0.0f, 0.0f, 0.0f, kCreate), nullptr) << "beyond the table";

    kManager.DeleteTempPat(pPet);
    EXPECT_EQ(kManager.GetPat(static_cast<uint32_t>(nPetIDX)), nullptr);
    // Deleting the pet must also give its index back. NewTempID hands out the last released one
    // first, so the pet's index comes back at once.
    EXPECT_EQ(kManager.NewTempID(), nPetIDX) << "the pet's index is free again";
    kManager.DeleteTempChar(pTamer);
    kManager.DeleteTempChar(pPelko);
    EXPECT_EQ(kManager.TempChars().GetCount(), 0);
    EXPECT_TRUE(kManager.Fading().empty());
    // All three are with the delete hook in the order they were removed, without any UpdateAll in
    // between.
    EXPECT_EQ(kScope.kHooks.kDeleted, (std::vector<CsC_AvObject*>{pPet, pTamer, pPelko}));
}

TEST(CCharMng, With49DummiesAliveNoFurtherDummyIsMade)
{
    test::FakeWorld kWorld;
    // Declared before the manager, so the old counter value is put back only after the manager has
    // gone.
    ScopedDummyCounter kCounter;
    ScopedCharMng kScope;
    CCharMng& kManager = kScope.kManager;
    for (int i = 1; i <= 49; ++i) {
        CsC_AvObject* pDummy = kManager.AddDummy(7, 0.0f, 0.0f, 0.0f, false, 0.0f);
        ASSERT_NE(pDummy, nullptr) << i;
        // The counter was set to 0, so the dummies take the indices 1 to 49 in the order they are
        // made and the index can be compared with i.
        EXPECT_EQ(pDummy->m_nIDX, static_cast<uint32_t>(i));
    }
    EXPECT_EQ(kManager.AddDummy(7, 0.0f, 0.0f, 0.0f, false, 0.0f), nullptr);
    EXPECT_EQ(kManager.Dummies().GetCount(), 49);
    // The tail is an end marker and not a dummy. It counts as used, has nothing behind it and
    // links back to the last dummy added, entry 49. The refused fiftieth must not have changed
    // these links.
    const sDUMMY_SLOT& kTail = kManager.Dummies().Tail();
    EXPECT_EQ(kTail.pNext, nullptr);
    EXPECT_EQ(kTail.bUsed, 1);
    EXPECT_EQ(kTail.pPrev, &kManager.Dummies().Entry(49));
    // All 49 dummies belong to id 7, so the answer shows which way the list is searched: from the
    // oldest entry on.
    EXPECT_EQ(kManager.FindDummyOf(7), kManager.Dummies().Entry(1).pObject) << "the first in list order";
}

TEST(CCharMng, TimedDummiesLeaveOnceTheirTimeRunsOutAndUntimedOnesStay)
{
    test::FakeWorld kWorld;
    ScopedDummyCounter kCounter;
    ScopedCharMng kScope;
    CCharMng& kManager = kScope.kManager;
    CsC_AvObject* pForever = kManager.AddDummy(1, 0.0f, 0.0f, 0.0f, true, 0.0f);
    CsC_AvObject* pHalf = kManager.AddDummy(2, 0.0f, 0.0f, 0.0f, true, 0.5f);
    // The time left goes from 0.5 to 0.3 and then to 0.1, so the dummy is still there after two
    // frames. The third frame takes it below 0.
    kManager.UpdateAll(0.2f);
    kManager.UpdateAll(0.2f);
    EXPECT_EQ(kManager.FindDummyOf(2), pHalf) << "0.1 s left after two frames";
    kManager.UpdateAll(0.2f);
    EXPECT_EQ(kManager.FindDummyOf(2), nullptr) << "gone in the third frame";
    ASSERT_EQ(kScope.kHooks.kReleased.size(), 1u);
    EXPECT_EQ(kScope.kHooks.kReleased[0], pHalf);
    // Ten more frames add 2 seconds, far beyond the life of the timed dummy, and the one made with
    // 0 must still be found.
    for (int i = 0; i < 10; ++i)
        kManager.UpdateAll(0.2f);
    EXPECT_EQ(kManager.FindDummyOf(1), pForever) << "a time to live of 0 never runs out";
}

TEST(CCharMng, DeletingAMonsterTakesItsDummiesFirst)
{
    test::FakeWorld kWorld;
    ScopedDummyCounter kCounter;
    ScopedCharMng kScope;
    CCharMng& kManager = kScope.kManager;
    TestCharacter* pMonster = kScope.Monster(9, 0.0f);
    // Dummies are tied to their owner by its object id and not by its table index, so the id is
    // read before the monster is deleted.
    const uint32_t uID = static_cast<uint32_t>(pMonster->GetID());
    CsC_AvObject* pDummyA = kManager.AddDummy(uID, 0.0f, 0.0f, 0.0f, false, 0.0f);
    CsC_AvObject* pDummyB = kManager.AddDummy(uID, 0.0f, 0.0f, 0.0f, false, 0.0f);
    kManager.DeleteMonster(9, 2);
    EXPECT_EQ(kManager.FindDummyOf(uID), nullptr);
    // The dummies are released in the order they were added and the monster comes last, so no
    // dummy is left behind that names an owner already removed. No frame is run here: the release
    // happens inside DeleteMonster.
    const std::vector<CsC_AvObject*> kExpected = { pDummyA, pDummyB, pMonster };
    EXPECT_EQ(kScope.kHooks.kReleased, kExpected);
    EXPECT_EQ(pMonster->m_nDeleteType, 2) << "the fade kind";
}

// --- removal through the fading list ---

TEST(CCharMng, ADeletedMonsterFadesWhileANewOneHoldsItsIndex)
{
    ScopedCharMng kScope;
    CCharMng& kManager = kScope.kManager;
    TestCharacter* pOld = kScope.Monster(7, 0.0f);
    // With two fade frames the old monster is still fading after the first update. It takes three
    // updates in all and reaches the delete hook in the third.
    pOld->nFadeFrames = 2;
    kManager.DeleteMonster(7, 0);
    // The index is free as soon as DeleteMonster returns and not only when the fade ends, so a new
    // monster can take it while the old one is still drawn from the fading list.
    TestCharacter* pNew = kScope.Monster(7, 0.0f);
    EXPECT_EQ(kManager.GetMonster(7), pNew);

    kManager.UpdateAll(0.1f);
    kManager.RenderAll();
    EXPECT_EQ(pOld->kUpdates.size(), 1u);
    // One RenderAll draws both monsters once: the old one through the fading list and the new one
    // through the table.
    EXPECT_EQ(pOld->nRenders, 1);
    EXPECT_EQ(pNew->nRenders, 1);
    EXPECT_TRUE(kScope.kHooks.kDeleted.empty()) << "still fading";

    kManager.UpdateAll(0.1f);
    kManager.UpdateAll(0.1f);
    ASSERT_EQ(kScope.kHooks.kDeleted.size(), 1u);
    EXPECT_EQ(kScope.kHooks.kDeleted[0], pOld);
    EXPECT_TRUE(kManager.Fading().empty());
    EXPECT_EQ(pOld->kUpdates.size(), 3u);
}

TEST(CCharMng, ThePlayersOwnPartnerIsNeverDeletedByIndex)
{
    ScopedCharMng kScope;
    CCharMng& kManager = kScope.kManager;
    TestCharacter* pOwn = kScope.Make(11, 1, 3);
    kManager.AddPelko(3, pOwn);
    // Adding the partner to the table does not protect it. SetMyPelko makes it the player's own,
    // and DeletePelko then leaves it in place.
    kManager.SetMyPelko(0, pOwn);
    kManager.DeletePelko(3);
    EXPECT_EQ(kManager.GetPelko(3), pOwn);
    EXPECT_TRUE(kManager.IsPelkoUser(3));
    // 0x1003 is kind 1 in the upper bits with index 3 below, the UID of the partner added above.
    EXPECT_TRUE(kManager.IsMyPelkoUID(0x1003));
    // ResetAll is not held back by the rule that protects the player's partner. It empties the
    // table and also clears the own-partner pointer, which would otherwise name an object handed
    // over for deletion.
    kManager.ResetAll();
    EXPECT_EQ(kManager.GetMyPelko(0), nullptr);
    EXPECT_EQ(kManager.GetPelko(3), nullptr);
    EXPECT_EQ(kScope.kHooks.kDeleted.size(), 1u) << "reset hands it to the delete thread at once";
}

// --- the per-frame update ---

TEST(CCharMng, UpdateAllSimplifiesOtherPlayersCharactersByTheOptions)
{
    struct sCase
    {
        const char* szWhat;
        uint8_t bTamers, bPartners;
        uint32_t nShops;
        // full flags of: own tamer, other tamer, own partner, other partner, employee, own pet, other pet
        std::vector<int32_t> kFull;
        // The kinds are listed in the order the figures are made. Simplifying tamers gives two
        // figures, kinds 0 and 3, although only one character loses its full update.
        std::vector<int32_t> kFigures;
    };
    const sCase kCases[] = {
        { "nothing simplified", 0, 0, 0, { 1, 1, 1, 1, 1, 1, 1 }, {} },
        { "partners", 0, 1, 0, { 1, 1, 1, 0, 1, 1, 1 }, { 1 } },
        { "tamers", 1, 0, 0, { 1, 0, 1, 1, 1, 1, 1 }, { 0, 3 } },
        { "shops", 0, 0, 1, { 1, 1, 1, 1, 0, 1, 1 }, { 2 } },
        { "everything", 1, 1, 1, { 1, 0, 1, 0, 0, 1, 1 }, { 1, 0, 2, 3 } },
    };
    for (const sCase& kCase : kCases) {
        cResist kResist;
        kResist.m_Global.bSimpleTamers = kCase.bTamers;
        kResist.m_Global.bSimplePartners = kCase.bPartners;
        kResist.m_Global.nSimplePersonalStores = kCase.nShops;
        ScopedCharMng kScope;
        CCharMng& kManager = kScope.kManager;
        TestCharacter* apChars[] = { kScope.Make(13, 2, 1), kScope.Make(14, 2, 2), kScope.Make(11, 1, 1),
                                     kScope.Make(12, 1, 2), kScope.Make(17, 7, 3), kScope.Make(18, 0, 1),
                                     kScope.Make(18, 0, 2) };
        kManager.AddTamer(1, apChars[0]);
        // The player's characters sit in the same tables as everyone else's. These calls are what
        // lets the walk tell them apart and keep their update full under every option.
        kManager.SetMyTamer(apChars[0]);
        kManager.AddTamer(2, apChars[1]);
        kManager.AddPelko(1, apChars[2]);
        kManager.SetMyPelko(0, apChars[2]);
        kManager.AddPelko(2, apChars[3]);
        kManager.AddEmployment(3, apChars[4]);
        kManager.AddPat(1, apChars[5]);
        kManager.AddPat(2, apChars[6]);
        // Without this no figures would be made, since a simplified character gets one only while
        // it is visible.
        for (TestCharacter* pChar : apChars)
            pChar->m_bVisible = 1;
        apChars[3]->m_vPos = NiPoint3(10.0f, 20.0f, 30.0f);
        apChars[3]->m_fRot = 1.5f;

        kManager.UpdateAll(0.25f);

        for (size_t i = 0; i < kCase.kFull.size(); ++i) {
            // Simplified or not, each character is updated exactly once per frame. The options
            // change the kind of update and never skip it.
            ASSERT_EQ(apChars[i]->kUpdates.size(), 1u) << kCase.szWhat << " #" << i;
            const TestCharacter::sUPDATE& kUpdate = apChars[i]->kUpdates[0];
            EXPECT_EQ(kUpdate.nFull, kCase.kFull[i]) << kCase.szWhat << " #" << i;
            EXPECT_FLOAT_EQ(kUpdate.fDeltaTime, 0.25f);
            if (kUpdate.nFull == 0) {
                // Animation is switched off around a simplified update through the global
                // g_bAniUpdateVisible. It has to be on again after the walk, or later updates
                // would stay without animation.
                EXPECT_EQ(kUpdate.bAnimationSwitch, 0) << kCase.szWhat << " #" << i << ": not animated";
            }
        }
        std::vector<int32_t> kKinds;
        for (const test::FakeWorldHost::sFIGURE& kFigure : kScope.kHooks.kFigures)
            kKinds.push_back(kFigure.nKind);
        EXPECT_EQ(kKinds, kCase.kFigures) << kCase.szWhat;
        if (kCase.bPartners != 0) {
            // Partners are walked before tamers and shops, as the row with everything shows, so
            // the first figure belongs to the other player's partner placed above.
            const test::FakeWorldHost::sFIGURE& kFigure = kScope.kHooks.kFigures[0];
            EXPECT_EQ(kFigure.kPos, NiPoint3(10.0f, 20.0f, 30.0f));
            EXPECT_FLOAT_EQ(kFigure.fHeading, 1.5f);
            EXPECT_FLOAT_EQ(kFigure.fAniTime, 0.0f) << "no animation property";
        }
        EXPECT_EQ(g_bAniUpdateVisible, 1) << kCase.szWhat << ": the switch is restored";
    }
}

TEST(CCharMng, SimplifiedCharactersOutOfViewGetNoFigure)
{
    cResist kResist;
    kResist.m_Global.bSimpleTamers = 1;
    ScopedCharMng kScope;
    // The visible flag is not set here, unlike in the test before. The tamer still gets its
    // simplified update, but nothing is drawn in its place.
    TestCharacter* pOther = kScope.Make(14, 2, 2);
    kScope.kManager.AddTamer(2, pOther);
    kScope.kManager.UpdateAll(0.1f);
    EXPECT_TRUE(kScope.kHooks.kFigures.empty());
    ASSERT_EQ(pOther->kUpdates.size(), 1u);
    EXPECT_EQ(pOther->kUpdates[0].nFull, 0);
}

TEST(CCharMng, LateRenderingWaitsForARunningEventScene)
{
    ScopedCharMng kScope;
    TestCharacter* pMonster = kScope.Monster(1, 0.0f);
    CEventSceneMng kScenes;
    CEventSceneMng* pSaved = g_pEventSceneMng;
    // The manager reads the event scene through this global. It is put back at the end because
    // kScenes is a local object.
    g_pEventSceneMng = &kScenes;
    kScenes.m_nSceneState = 1;
    kScope.kManager.RenderLateAll();
    EXPECT_EQ(pMonster->nLateRenders, 0);
    kScenes.m_nSceneState = 0;
    kScope.kManager.RenderLateAll();
    EXPECT_EQ(pMonster->nLateRenders, 1);
    g_pEventSceneMng = pSaved;
}

// --- targeting ---

TEST(CCharMng, FindNearestTargetCyclesOutwardsWithinTheRange)
{
    struct sCase
    {
        const char* szWhat;
        int32_t nPlayMode;
        std::vector<float> kMonsters; // x of the monsters at indices 1, 2, ...
        int32_t nExclude;             // index of the excluded one, 0 for none
        int32_t nExpected;            // index found, 0 for none
    };
    // The excluded monster also sets the least distance. Excluding the one at 200 does not fall
    // back to the one at 100, and 2000 is too far, so nothing is found. Play mode 1 reaches at
    // least 1500, while play mode 3 ends short of 900.
    const sCase kCases[] = {
        { "excluding 100", 1, { 100, 200, 2000 }, 1, 2 },
        { "excluding 200: 2000 is out of range", 1, { 100, 200, 2000 }, 2, 0 },
        { "no exclusion", 1, { 100, 200, 2000 }, 0, 1 },
        { "play mode 3 never at 900", 3, { 900 }, 0, 0 },
        { "play mode 1 at 900", 1, { 900 }, 0, 1 },
        { "1500 is inside", 1, { 1500 }, 0, 1 },
        { "a tie goes to the first", 1, { 300, 300 }, 0, 1 },
    };
    for (const sCase& kCase : kCases) {
        ScopedPlayMode kMode(kCase.nPlayMode);
        ScopedCharMng kScope;
        TestCharacter* pFrom = kScope.Make(13, 2, 1);
        std::vector<TestCharacter*> kMonsters;
        // Monsters start at index 1, which leaves 0 free to mean none in the table above. The one
        // at index n is therefore element n - 1.
        for (size_t i = 0; i < kCase.kMonsters.size(); ++i)
            kMonsters.push_back(kScope.Monster(static_cast<uint32_t>(i + 1), kCase.kMonsters[i]));
        CsC_AvObject* pExclude = kCase.nExclude != 0 ? kMonsters[kCase.nExclude - 1] : nullptr;
        CsC_AvObject* pFound = kScope.kManager.FindNearestTarget(pFrom, pExclude, CCharMng::TARGET_MONSTERS, 0);
        CsC_AvObject* pExpected = kCase.nExpected != 0 ? kMonsters[kCase.nExpected - 1] : nullptr;
        EXPECT_EQ(pFound, pExpected) << kCase.szWhat;
    }
}

TEST(CCharMng, NearestTargetSkipsWhatCannotBeTargetedAndUnknownKinds)
{
    ScopedCharMng kScope;
    TestCharacter* pFrom = kScope.Make(13, 2, 1);
    TestCharacter* pHidden = kScope.Monster(1, 100.0f);
    // The nearer monster at 100 cannot be picked, so it must not win over the one at 400 nor end
    // the search.
    pHidden->bPickable = false;
    TestCharacter* pShown = kScope.Monster(2, 400.0f);
    EXPECT_EQ(kScope.kManager.FindNearestTarget(pFrom, nullptr, CCharMng::TARGET_MONSTERS, 0), pShown);
    // Kind 14 names no group to search, and the answer is null even though a monster that could be
    // targeted stands in range.
    EXPECT_EQ(kScope.kManager.FindNearestTarget(pFrom, nullptr, 14, 0), nullptr);
}

TEST(CCharMng, SelectNextTargetGoesOutwardsThenWrapsToTheNearest)
{
    ScopedPlayMode kMode(1);
    ScopedCharMng kScope;
    TestCharacter* pTamer = kScope.Make(13, 2, 1);
    kScope.kManager.AddTamer(1, pTamer);
    // SelectNextTarget is given no starting character, so the player's own tamer has to be set for
    // distances to be measured from it.
    kScope.kManager.SetMyTamer(pTamer);
    TestCharacter* pNear = kScope.Monster(1, 100.0f);
    TestCharacter* pMiddle = kScope.Monster(2, 200.0f);
    kScope.Monster(3, 2000.0f);
    kScope.kHooks.pTarget = pNear;
    kScope.kManager.SelectNextTarget();
    EXPECT_EQ(kScope.kHooks.pTarget, pMiddle);
    // The target is now the monster at 200, and the search outwards from there finds nothing. A
    // second search without that lower limit begins again at 100.
    kScope.kManager.SelectNextTarget();
    EXPECT_EQ(kScope.kHooks.pTarget, pNear) << "nothing beyond 200 in range: wraps around";
}

TEST(CCharMng, SelectNextTargetInAnUnknownPlayModeClearsTheTarget)
{
    ScopedPlayMode kMode(0);
    ScopedCharMng kScope;
    TestCharacter* pMonster = kScope.Monster(1, 100.0f);
    kScope.kHooks.pTarget = pMonster;
    // An unknown play mode does not keep the old target: the selection is emptied although the
    // monster is still there.
    kScope.kManager.SelectNextTarget();
    EXPECT_EQ(kScope.kHooks.pTarget, nullptr);
}

// --- picking ---

TEST(CCharMng, PickingKeepsTheNearestHitOverSeveralTables)
{
    struct sCase
    {
        const char* szWhat;
        float fTamer, fMonster;
        bool bMonsterWins;
    };
    const sCase kCases[] = {
        { "the monster is nearer", 50.0f, 30.0f, true },
        { "the monster is farther", 50.0f, 80.0f, false },
        { "the same distance is not nearer", 50.0f, 50.0f, false },
    };
    for (const sCase& kCase : kCases) {
        PickWorld kWorld;
        ScopedCharMng kScope;
        TestCharacter* pTamer = kScope.Make(14, 2, 6);
        kScope.kManager.AddTamer(6, pTamer);
        TestCharacter* pMonster = kScope.Monster(9, 0.0f);
        kWorld.Place(pTamer, kCase.fTamer);
        kWorld.Place(pMonster, kCase.fMonster);
        cType kType;
        // The low 15 bits, which hold index and class, are all set beforehand. A pick that only
        // added its own bits would leave stale ones behind, while the bits above must come through
        // unchanged.
        kType = (777u << 15) | 0x7FFFu;
        // The best distance is shared by both picks. It starts at 1000, the tamer lowers it to 50,
        // and the monster then has to be strictly nearer than 50 to win.
        float fBest = 1000.0f;
        const NiPoint3 kOrigin(0.0f, 0.0f, 0.0f), kDir(1.0f, 0.0f, 0.0f);
        EXPECT_EQ(kScope.kManager.PickTamer(kOrigin, kDir, kType, fBest, false), pTamer) << kCase.szWhat;
        CsC_AvObject* pMonsterHit = kScope.kManager.PickMonster(kOrigin, kDir, kType, fBest);
        // A pick that finds nothing nearer answers null and leaves type and distance alone, so
        // they still describe the tamer with index 6.
        EXPECT_EQ(pMonsterHit, kCase.bMonsterWins ? pMonster : nullptr) << kCase.szWhat;
        EXPECT_EQ(kType.GetTypeID(), 777u) << kCase.szWhat << ": bits 15-31 kept";
        EXPECT_EQ(kType.GetIDX(), kCase.bMonsterWins ? 9u : 6u) << kCase.szWhat;
        EXPECT_EQ(kType.GetClass(), kCase.bMonsterWins ? uint32_t(cType::MONSTER) : uint32_t(cType::TAMER)) << kCase.szWhat;
        EXPECT_FLOAT_EQ(fBest, kCase.bMonsterWins ? kCase.fMonster : kCase.fTamer) << kCase.szWhat;
    }
}

TEST(CCharMng, ThePlayersOwnTamerIsPickedOnlyWhenIncluded)
{
    PickWorld kWorld;
    ScopedCharMng kScope;
    TestCharacter* pOwn = kScope.Make(13, 2, 4);
    kScope.kManager.AddTamer(4, pOwn);
    kWorld.Place(pOwn, 10.0f);
    cType kType;
    kType.Clear();
    float fBest = 100.0f;
    const NiPoint3 kOrigin(0.0f, 0.0f, 0.0f), kDir(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(kScope.kManager.PickTamer(kOrigin, kDir, kType, fBest, false), nullptr);
    // The own tamer was hit at 10, well within 100, but not included. The refused pick must leave
    // the type as cleared, with key 0.
    EXPECT_EQ(kType.GetKey(), 0u);
    EXPECT_EQ(kScope.kManager.PickTamer(kOrigin, kDir, kType, fBest, true), pOwn);
    // Class 2 above the 12 index bits and index 4 within them give 0x2004.
    EXPECT_EQ(kType.GetUID(), 0x2004u);
}

// --- walks over every character ---

TEST(CCharMng, MonsterTypeHighlightAddsAndRemovesTheOutlineOnThatType)
{
    SEffectMgr kEffects;
    SEffectMgr* pSaved = g_pSEffectMgr;
    // Outlines are added through this global, so it is set before the manager is made. The inner
    // block ends the manager before the old pointer returns.
    g_pSEffectMgr = &kEffects;
    {
        ScopedCharMng kScope;
        TestCharacter* pA = kScope.Monster(1, 0.0f, 500);
        TestCharacter* pB = kScope.Monster(2, 0.0f, 500);
        TestCharacter* pOther = kScope.Monster(3, 0.0f, 600);
        kScope.kManager.SetMonsterTypeHighlight(500, true);
        EXPECT_NE(kEffects.GetEffect(SEffectMgr::KIND_OUTLINE, pA), nullptr);
        EXPECT_NE(kEffects.GetEffect(SEffectMgr::KIND_OUTLINE, pB), nullptr);
        EXPECT_EQ(kEffects.GetEffect(SEffectMgr::KIND_OUTLINE, pOther), nullptr);

        // The monsters go but the list of highlighted types stays. Type 500 is still on it, so the
        // new monster gets its outline when it is added, without another call.
        kScope.kManager.ResetAll();
        TestCharacter* pNew = kScope.Monster(4, 0.0f, 500);
        EXPECT_NE(kEffects.GetEffect(SEffectMgr::KIND_OUTLINE, pNew), nullptr) << "the list outlives a map change";

        kScope.kManager.SetMonsterTypeHighlight(500, false);
        EXPECT_EQ(kEffects.GetEffect(SEffectMgr::KIND_OUTLINE, pNew), nullptr);
        EXPECT_FALSE(kScope.kManager.IsHighlightType(500));
        // ResetAll took these two out of the manager's tables, so switching the highlight off no
        // longer reaches them. Their outlines are removed by hand.
        kEffects.RemoveEffectsOf(pA);
        kEffects.RemoveEffectsOf(pB);
    }
    g_pSEffectMgr = pSaved;
}

TEST(CCharMng, ApplyShadersAllReachesLoadedObjectsEverywhere)
{
    test::FakeWorld kWorld;
    ScopedCharMng kScope;
    CCharMng& kManager = kScope.kManager;
    // One object for each place the walk has to reach: the tables of tamers, partners, monsters,
    // employees and pets, the local-only characters, the fading list and the dummies.
    std::vector<TestCharacter*> kLoaded = { kScope.Make(14, 2, 1), kScope.Make(12, 1, 1), kScope.Make(15, 4, 1),
                                            kScope.Make(17, 7, 1), kScope.Make(18, 0, 1), kScope.Make(14, 0, 0),
                                            kScope.Make(15, 4, 2), kScope.Make(2, 0, 1) };
    kManager.AddTamer(1, kLoaded[0]);
    kManager.AddPelko(1, kLoaded[1]);
    kManager.AddMonster(1, kLoaded[2]);
    kManager.AddEmployment(1, kLoaded[3]);
    kManager.AddPat(1, kLoaded[4]);
    kManager.AddTempChar(kLoaded[5]);
    kManager.AddMonster(2, kLoaded[6]);
    // Five fade frames keep this monster in the fading list after its delete, so it is still there
    // when the shaders are applied.
    kLoaded[6]->nFadeFrames = 5;
    kManager.DeleteMonster(2, 0);
    kManager.Dummies().Add(1, kLoaded[7]);
    // This monster is in the table but is never marked as loaded. The walk has to pass it by,
    // which keeps the count at the eight loaded objects.
    TestCharacter* pLoading = kScope.Make(15, 4, 3);
    kManager.AddMonster(3, pLoading);
    for (TestCharacter* pChar : kLoaded)
        pChar->MarkLoaded();
    kManager.ApplyShadersAll();
    EXPECT_EQ(kWorld.pLog->Count("ApplyShaders"), static_cast<int32_t>(kLoaded.size()));
    // The dummy was put into the list directly and not through AddDummy, so the test also takes it
    // out itself.
    kManager.Dummies().Remove(1);
}

// --- look-ups by object id ---

TEST(CCharMng, ObjectIdsOfCharacterClassesFindTheObjectAtTheirIndex)
{
    ScopedCharMng kScope;
    CCharMng& kManager = kScope.kManager;
    TestCharacter* pPelko = kScope.Make(12, 1, 10);
    TestCharacter* pTamer = kScope.Make(14, 2, 20);
    TestCharacter* pEmployee = kScope.Make(17, 7, 40);
    kManager.AddPelko(10, pPelko);
    kManager.AddTamer(20, pTamer);
    TestCharacter* pMonster = kScope.Monster(30, 0.0f);
    kManager.AddEmployment(40, pEmployee);
    // The top four bits choose the table and the low twelve the index: 0x401E is class 4 with
    // index 30. In the second row 0x2015 is an empty index, 0x400A finds no monster at 10 although
    // a partner is there, and classes 3 and 6 find nothing.
    const std::pair<uint16_t, CsC_AvObject*> kCases[] = {
        { 0x100A, pPelko }, { 0x2014, pTamer }, { 0x401E, pMonster }, { 0x7028, pEmployee },
        { 0x2015, nullptr }, { 0x400A, nullptr }, { 0x300A, nullptr }, { 0x6014, nullptr },
    };
    for (const auto& [uID, pExpected] : kCases)
        EXPECT_EQ(FindObjectByUID16(uID), pExpected) << std::hex << uID;
    EXPECT_EQ(kManager.FindTamerByUID(0x2014), pTamer);
}

TEST(CCharMng, WithoutAManagerTheDefaultSeamIsBack)
{
    {
        ScopedCharMng kScope;
        kScope.kManager.AddTamer(20, kScope.Make(14, 2, 20));
        EXPECT_NE(FindObjectByUID16(0x2014), nullptr);
    }
    // The manager ended with the block above, so the same id must now find nothing and must not be
    // looked up in tables that no longer exist.
    EXPECT_EQ(FindObjectByUID16(0x2014), nullptr);
}

namespace {

// The enchant card scene's pedestal partners: copies of the player's partner made and deleted by the
// manager, the partner's enchant levels by stat kind.
TEST(CCharMng, TheSeamCopiesThePlayersPartnerAndReadsItsEnchantLevels)
{
    // Declared first so that the tables outlive the manager and the partner copies made over them.
    pelko_test::PelkoTables kTables;
    ScopedCharMng kScope;
    ICharacters& kSeam = GetCharacters();
    EXPECT_EQ(kSeam.AddTempPartner(NiPoint3(1.0f, 2.0f, 3.0f)), nullptr) << "no partner of the player";
    EXPECT_EQ(kSeam.GetPartnerEnchantLevel(0), 0);

    pelko_test::TestPelkoUser kOwn(pelko_test::kPlain, 3);
    // Each word gets a value of its own, ten times its position, so a level read from the wrong
    // word shows up in the comparison.
    for (int i = 0; i < CPelko::kEnchantWords; ++i)
        kOwn.GetEnchantStat()->anWord[i] = 10 * i;
    kScope.kManager.SetMyPelko(0, &kOwn);
    for (int32_t nKind = 0; nKind < 4; ++nKind)
        EXPECT_EQ(kSeam.GetPartnerEnchantLevel(nKind), 10 * (nKind + 1)) << nKind;
    EXPECT_EQ(kSeam.GetPartnerEnchantLevel(4), 0);
    EXPECT_EQ(kSeam.GetPartnerEnchantLevel(-1), 0);

    CsC_AvObject* pCopy = kSeam.AddTempPartner(NiPoint3(1.0f, 2.0f, 3.0f));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy, &kOwn);
    EXPECT_EQ(kScope.kManager.TempChars().ObjectAt(pCopy->m_nIDX), pCopy) << "a local-only character";
    EXPECT_EQ(pCopy->GetPos(), NiPoint3(1.0f, 2.0f, 3.0f));
    ASSERT_NE(dynamic_cast<CPelko*>(pCopy), nullptr);
    EXPECT_EQ(dynamic_cast<CPelko*>(pCopy)->GetTableInfo(), kOwn.GetTableInfo()) << "the same creature";
    // The copy goes straight to the delete hook without fading, like the other local-only
    // characters, and its table entry is freed in the same call.
    kSeam.DeleteTempCharacter(pCopy);
    EXPECT_EQ(kScope.kManager.TempChars().GetCount(), 0);
    EXPECT_EQ(kScope.kHooks.kDeleted, (std::vector<CsC_AvObject*>{pCopy}));
    // kOwn is a local object declared after the manager and is destroyed before it. The manager
    // must let go of the pointer first, or it would be left with a dangling one.
    kScope.kManager.SetMyPelko(0, nullptr);
}

} // namespace
