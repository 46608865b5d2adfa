// The NPC manager's close-up view (closing, fading, the slot camera's placement, the draw), the event
// NPC, the capsule machine's reward animation, the infinite war's per-server NPC overrides and the paths
// of walking NPCs.
#include "support/client/NpcTestSupport.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_MoveControlProp.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsInfiniteWarMng.h"
#include "client/table/CsMoveObjectMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorld.h"

#include "engine/main/scene/NiCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

using namespace npc_test;

namespace {

// Map the tests load; kMap + 1 serves as a neighbouring map with nothing placed on it, so that
// loading it empties the manager.
constexpr uint32_t kMap = 7;
constexpr float kFrame = 0.11f; // half a fade

// A world that counts the blur-ring resets (its slot cameras are the camera view fake's: each looks
// along +y).
class CameraWorld : public test::FakeWorld
{
public:
    void ResetBlendCounters(CsC_NodeHolder&) override { ++nBlendResets; }

    // Counts over the whole life of the fake's call log, so a test that draws several times reads
    // the sum of all its frames.
    int32_t Renders() const { return static_cast<int32_t>(std::count(pLog->kCalls.begin(), pLog->kCalls.end(), "Render")); }

    int32_t nBlendResets = 0;
};

// A model standing loaded in the world.
class LoadedObject : public CsC_AvObject
{
public:
    // The values are picked to be traceable in the camera's numbers: height 59 is just below the
    // first row's bound of 60, rotation 1 feeds the yaw, and the three position parts differ.
    LoadedObject()
    {
        m_nLoadState = kLoadedState;
        m_vPos = NiPoint3(100.0f, 200.0f, 10.0f);
        m_fRot = 1.0f;
        m_fModelHeight = 59.0f;
    }
};

// Sets the load state by hand through the derived class, because an NPC made in a test has no
// model file that would bring it to the loaded state the draw requires.
class LoadedNpc : public CNpc
{
public:
    void MarkLoaded() { m_nLoadState = kLoadedState; }
};

// The back-off of the close-up camera for a camera distance on a 1024 x 768 screen (size 1).
float BackOff(float fDistance)
{
    // For distance 130 this is (0.2768 * 130 + 0.55) * 0.8333, about 30.4 units. The 0.55 stands
    // for size 1; for another size it has to be multiplied by that size, as the NPC test does
    // itself.
    return (std::tan(0.27f) * fDistance + 0.55f) * (1024.0f / 768.0f * 0.625f);
}

// Puts its own manager, data manager and screen size in place of the process-wide ones for the
// length of a test and restores them afterwards, so that tests running later in the same process
// see what was there before.
class NpcCloseUpTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pPrevious = g_pNpcObjMng;
        m_pPreviousData = g_pDataMng;
        m_nWidth = g_nScreenWidth;
        m_nHeight = g_nScreenHeight;
        // The back-off depends on width / height, so the expected numbers hold just for this 4:3
        // size.
        g_nScreenWidth = 1024;
        g_nScreenHeight = 768;
        // Looking straight along +y makes the back-off a plain subtraction from the target's y,
        // with x left alone.
        kView.kSlotDirection = NiPoint3(0.0f, 1.0f, 0.0f);
        kView.pSlotCamera = spSlotCamera;
        kManager.Init();
        g_pNpcObjMng = &kManager;
        g_pDataMng = &kData;
    }
    void TearDown() override
    {
        // The manager is emptied while the global still points to it and the fakes are alive; the
        // saved pointers go back after that.
        kManager.Destroy();
        g_pNpcObjMng = m_pPrevious;
        g_pDataMng = m_pPreviousData;
        g_nScreenWidth = m_nWidth;
        g_nScreenHeight = m_nHeight;
    }

    // Members are destroyed in reverse order of declaration, so the manager, declared after the
    // fakes and the data manager, goes before them. Keep it last when adding another fake.
    CameraWorld kWorld;
    test::FakeCameraView kView;
    NiPointer<NiCamera> spSlotCamera = new NiCamera;
    test::FakeWorldHost kHooks{ npc_test::QueuesNpcsAndItems };
    test::FakeCharacters kSeam;
    ProgressRecorder kEvents;
    ScopedMapNpcs kPlacements;
    CDataMng kData;
    CNpcMng kManager;

    // The map left for an empty one and entered again: its NPCs are made anew.
    void ReloadMap()
    {
        // Loading the current map again would keep its NPCs, so the detour over the empty map is
        // what forces them to be created from the table once more.
        kManager.LoadMapNpcs(kMap + 1);
        kManager.LoadMapNpcs(kMap);
    }

private:
    CNpcMng* m_pPrevious = nullptr;
    CDataMng* m_pPreviousData = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

void ExpectPoint(const NiPoint3& kActual, const NiPoint3& kExpected, const char* szWhat)
{
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-3f) << szWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-3f) << szWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-3f) << szWhat;
}

} // namespace

// --- closing and drawing ---

TEST_F(NpcCloseUpTest, AnObjectIsDrawnThroughSlotCameraNineTurnedAsideAndBackedOffByItsSize)
{
    LoadedObject kTarget;
    kManager.SetTarget(&kTarget);
    kManager.SetWindowType(CNpcMng::kOwnTamerWindow);
    LoadedObject kTamer;
    kSeam.pTamer = &kTamer;
    // 901801 lies within 901801 to 901805, the animations that keep the own tamer's window open;
    // outside them the draw would close the view before placing a camera.
    kSeam.kAnimation[&kTamer] = 901801;

    kManager.RenderCloseUp(kFrame);

    EXPECT_EQ(kManager.GetWindowType(), CNpcMng::kOwnTamerWindow) << "the tamer still plays a close-up animation";
    ASSERT_EQ(kView.kSlotTurns.size(), 1u);
    EXPECT_EQ(kView.kSlotTurns[0].nSlot, 9);
    // The camera turns with the object and then 0.7 aside: rotation 1.0 gives a yaw of 0.3.
    EXPECT_FLOAT_EQ(kView.kSlotTurns[0].fYaw, 1.0f - 0.7f);
    EXPECT_FLOAT_EQ(kView.kSlotTurns[0].fPitch, -0.05f);
    ASSERT_EQ(kView.kSlotPlaces.size(), 1u);
    EXPECT_EQ(kView.kSlotPlaces[0].fDistance, 130.0f) << "59 units high: the first row";
    // The y is 200 - 30.4, about 169.6. The z adds the first row's look height of 30 and a further
    // 10 to the object's own 10, which makes 50.
    ExpectPoint(kView.kSlotPlaces[0].kTarget, NiPoint3(100.0f, 200.0f - BackOff(130.0f), 10.0f + 30.0f + 10.0f), "target");
    EXPECT_EQ(kWorld.nBlendResets, 1);
    EXPECT_EQ(kWorld.Renders(), 1);
    // One frame of 0.11 s out of the 0.22 s of a whole fade raises the alpha from 0 to 0.5.
    EXPECT_NEAR(kManager.GetCloseUpAlpha(), 0.5f, 1e-5f);
}

TEST_F(NpcCloseUpTest, TheCloseUpEndsWhenItsReasonEndsAndFadesOutBeforeTheTargetIsDropped)
{
    // Window 114 is judged by the tamer's animation and window 132 by the pending reward pop-up;
    // the animation numbers sit right at and right outside the bounds, so a range off by one fails
    // here.
    struct Case {
        const char* szName;
        int32_t nWindow;
        int32_t nTamerAni;
        bool bRewardPopUp;
        int32_t nWindowAfter;
    };
    const Case kCases[] = {
        { "own tamer in a close-up animation", 114, 901805, false, 114 },
        { "own tamer past the close-up animations", 114, 901806, false, CNpcMng::kNoWindow },
        { "own tamer before them", 114, 901800, false, CNpcMng::kNoWindow },
        { "no NPC window open", 132, 0, false, CNpcMng::kNoWindow },
        { "the reward pop-up holds it", 132, 0, true, 132 },
    };
    LoadedObject kTamer;
    kSeam.pTamer = &kTamer;
    for (const Case& c : kCases) {
        LoadedObject kTarget;
        kManager.SetTarget(&kTarget);
        kManager.SetWindowType(c.nWindow);
        kSeam.kAnimation[&kTamer] = c.nTamerAni;
        // Pending requests live in the fixture's data manager and would carry over from one case
        // to the next, holding open a view that ought to close.
        kData.GetServerSync().ResetAll();
        if (c.bRewardPopUp)
            kData.GetServerSync().SimulateRequest(cData_ServerSync::REWARD_POPUP, 0);
        kManager.RenderCloseUp(kFrame);
        EXPECT_EQ(kManager.GetWindowType(), c.nWindowAfter) << c.szName;
        EXPECT_EQ(kManager.IsFadingIn(), c.nWindowAfter != CNpcMng::kNoWindow) << c.szName;
        // The target is local to the loop body, so the manager must let go of it before the pass
        // ends, or it would keep a pointer to a destroyed object. It also brings the alpha back to
        // 0 for the next case.
        kManager.ResetInteraction();
    }

    // The last case left its pop-up request pending; without this reset the new close-up would
    // still have a reason to stay.
    kData.GetServerSync().ResetAll();
    LoadedObject kTarget;
    kManager.SetTarget(&kTarget);
    kManager.RenderCloseUp(kFrame); // closes: alpha 0 - 0.5, below 0
    EXPECT_EQ(kManager.GetTarget(), nullptr) << "a close-up that never faded in ends at its first fade-out frame";
    // The first and the last case stay open and draw once each. The three that close, and this
    // one, fall below alpha 0 in the same frame and end without a draw.
    EXPECT_EQ(kWorld.Renders(), 2) << "the two close-ups still open were drawn";
}

TEST_F(NpcCloseUpTest, TheHatchingWindowAnUnloadedTargetAndNoTargetDrawNothing)
{
    // With the pop-up pending the view has a reason to stay open, so what stops the drawing below
    // is the window type, the load state or the absent target, not a close.
    kData.GetServerSync().SimulateRequest(cData_ServerSync::REWARD_POPUP, 0);
    LoadedObject kTarget;
    kManager.SetTarget(&kTarget);
    kManager.SetWindowType(WT_MAKE_TACTICS);
    kManager.RenderCloseUp(kFrame);
    EXPECT_EQ(kManager.GetCloseUpAlpha(), 0.0f) << "no fade either";

    CsC_AvObject kUnloaded;
    kManager.SetWindowType(132);
    kManager.SetTarget(&kUnloaded);
    kManager.RenderCloseUp(kFrame);
    EXPECT_EQ(kManager.GetCloseUpAlpha(), 0.0f);

    kManager.ResetInteraction();
    kManager.RenderCloseUp(kFrame);
    // Checked once after all three calls, since the recorded placements and renders add up over
    // the test.
    EXPECT_TRUE(kView.kSlotPlaces.empty());
    EXPECT_EQ(kWorld.Renders(), 0);
}

TEST_F(NpcCloseUpTest, AnNpcTakesItsModelCameraCorrectionsAndTheCardEventViewLowersTheTargetOnce)
{
    CsNpcMng::sMODEL_INFO kCamera{};
    // The correction row is found by model, not by NPC id; 77 is the model that NpcRow gives its
    // records.
    kCamera.nModelID = 77;
    kCamera.nCol2 = 5;  // back-off
    kCamera.nCol3 = 20; // distance
    kCamera.nCol4 = 4;  // height
    CsNpcMng::sNPC_EVENT kEvent{};
    kEvent.nEventID = 90001;
    ScopedNpcTable kTable({ NpcRow(90001, 0) }, { kCamera }, { kEvent });
    // Position (200, 100) and rotation 0.5 come back below in the target point and in the yaw of
    // 0.5 - 0.7 = -0.2.
    kPlacements.Place(90001, kMap, 200, 100, 0.5f);
    kData.GetServerSync().SimulateRequest(cData_ServerSync::REWARD_POPUP, 0);

    LoadedNpc kNpc;
    CsC_AvObject::sCREATE_INFO kCreate;
    kCreate.dwPropFlags = CNpcMng::kPropFlags; // with its animation property, as the manager makes NPCs
    kNpc.InitMapNpc(1, 90001, &kCreate);
    kNpc.MarkLoaded();
    // Fixes the row to distance 130 and look height 30, whatever the NPC's own height would have
    // been.
    kNpc.m_fModelHeight = 59.0f;
    kNpc.SetScale(1.0f);
    // The height comes from the terrain under the placement, so it is read back instead of being
    // written as a number.
    const float fZ = kNpc.GetPos().z;
    kManager.SetTarget(&kNpc);
    kManager.SetWindowType(132);
    kManager.RenderCloseUp(kFrame);

    ASSERT_EQ(kView.kSlotPlaces.size(), 1u);
    EXPECT_FLOAT_EQ(kView.kSlotTurns.back().fYaw, 0.5f - 0.7f);
    EXPECT_EQ(kView.kSlotPlaces[0].fDistance, 130.0f - 20.0f);
    const float fSize = kNpc.m_fModelScale * kNpc.GetScale();
    // The back-off is worked out from the row's full 130, not from the corrected 110: the distance
    // correction moves the camera without changing the sideways framing.
    const float fBackOff = (std::tan(0.27f) * 130.0f + 0.55f * fSize) * (1024.0f / 768.0f * 0.625f);
    // The back-off correction of 5 is taken from y on top of the computed back-off, and the height
    // correction of 4 is taken from z: 30 + 10 - 4 leaves 36 above the NPC's feet.
    ExpectPoint(kView.kSlotPlaces[0].kTarget, NiPoint3(200.0f, 100.0f - fBackOff - 5.0f, fZ + 30.0f + 10.0f - 4.0f),
                "corrected target");

    // In card event mode the 0.7 turn, the back-off and the distance correction fall away and the
    // distance is a fixed 500. The height correction still counts, and 25 more come off: 36 - 25 =
    // 11 above the feet.
    kManager.SetCardEventMode(true);
    kManager.RenderCloseUp(kFrame);
    ASSERT_EQ(kView.kSlotPlaces.size(), 2u);
    EXPECT_FLOAT_EQ(kView.kSlotTurns.back().fYaw, 0.5f) << "facing the NPC";
    EXPECT_EQ(kView.kSlotPlaces[1].fDistance, 500.0f);
    ExpectPoint(kView.kSlotPlaces[1].kTarget, NiPoint3(200.0f, 100.0f, fZ + 30.0f + 10.0f - 4.0f - 25.0f), "card target");
    EXPECT_TRUE(kManager.IsCardEventAniStarted());
    ASSERT_NE(kNpc.GetAniProp(), nullptr);
    EXPECT_EQ(kNpc.GetAniProp()->GetAniID(), CNpc::ANI_TALK_3);
    // Another animation is set by hand so that a restart in the next frame would show as
    // ANI_TALK_3 again.
    kNpc.SetAnimation(CNpc::ANI_TALK_1, 1.0f);
    kManager.RenderCloseUp(kFrame);
    EXPECT_EQ(kNpc.GetAniProp()->GetAniID(), CNpc::ANI_TALK_1) << "started once";
    // The NPC is a local that dies before TearDown runs, so the manager has to drop it here.
    kManager.ResetInteraction();
}

// --- the event NPC ---

TEST_F(NpcCloseUpTest, TheEventNpcFollowsTheTamerTypeIsMadeOnceAndGoesWithTheInteraction)
{
    sNPC_ROW kRow = NpcRow(94001, 0);
    // Unlike a map NPC, whose m_nIDX is its slot, the event NPC has its model there; a number
    // unlike any id in the test makes a mix-up visible.
    kRow.kRecord.nModelID = 12345;
    ScopedNpcTable kTable({ kRow });
    EXPECT_EQ(kManager.GetEventNpc(), nullptr) << "no tamer: NPC 94000 has no record";

    // The tamer type picks the record: type 80001 leads to NPC 94001, the one row in the table.
    kSeam.nMyTamerTypeID = 80001;
    CNpc* pEvent = kManager.GetEventNpc();
    ASSERT_NE(pEvent, nullptr);
    EXPECT_EQ(pEvent->GetNpcID(), 94001u);
    EXPECT_EQ(pEvent->m_nIDX, 12345u) << "the model of the record";
    EXPECT_EQ(pEvent->GetStandalone(), CNpc::EVENT_NPC);
    EXPECT_EQ(pEvent->m_kCreate.dwPropFlags, 1u);
    EXPECT_EQ(pEvent->m_kCreate.dwNodeOption, 0u);
    ASSERT_NE(pEvent->GetAlphaProp(), nullptr);
    EXPECT_EQ(pEvent->GetAlphaProp()->m_bDistanceFade, 0);
    EXPECT_EQ(kManager.GetEventNpc(), pEvent);

    kManager.ResetInteraction();
    // The pointer is just compared with the host's list of deletions and not followed, as the NPC
    // may be gone by now.
    EXPECT_NE(std::find(kHooks.kDeleted.begin(), kHooks.kDeleted.end(), pEvent), kHooks.kDeleted.end());
}

// --- the capsule machine ---

TEST_F(NpcCloseUpTest, TheCapsuleMachinesLastAnimationAnswersTheRewardBoxsNpcRequest)
{
    ScopedNpcTable kTable({ NpcRow(90003, 10) });
    kPlacements.Place(90003, kMap, 10, 10);
    kManager.LoadMapNpcs(kMap);
    CNpc* pNpc = kManager.GetNpc(90003);
    ASSERT_NE(pNpc, nullptr);
    // The request has to be pending first, or its absence at the end would prove nothing.
    kData.GetServerSync().SimulateRequest(cData_ServerSync::REWARD_NPC, 0);
    ASSERT_TRUE(kData.GetServerSync().IsPending(cData_ServerSync::REWARD_NPC));

    // Both ends are reported as handled, so the return value can't tell them apart; the pending
    // request can.
    EXPECT_TRUE(pNpc->OnAniEnd(CNpc::ANI_TALK_2));
    EXPECT_TRUE(kData.GetServerSync().IsPending(cData_ServerSync::REWARD_NPC)) << "not before the last animation";
    EXPECT_TRUE(pNpc->OnAniEnd(CNpc::ANI_TALK_3));
    EXPECT_FALSE(kData.GetServerSync().IsPending(cData_ServerSync::REWARD_NPC));
}

// --- the award override ---

namespace {

// "InfiniteWar.bin" with one award: group = server, key = NPC id, value = model.
class ScopedAwards
{
public:
    ScopedAwards(int32_t nServer, int32_t nNpcID, uint32_t nModel, const std::wstring& kName, const std::wstring& kTitle,
                 const std::wstring& kLabel, const std::wstring& kTalk)
        : m_pPrevious(g_pInfiniteWarMng)
    {
        test::TableFileWriter kFile;
        // Four empty sections come before the awards. The awards are then grouped: number of
        // servers, server, number of its NPCs, and for each the NPC id, the model and four texts.
        kFile.Count(0).Count(0).Count(0).Count(0);
        kFile.Count(1).I32(nServer).Count(1).I32(nNpcID).U32(nModel);
        kFile.WideText(kName).WideText(kTitle).WideText(kLabel).WideText(kTalk);
        test::TableFileSet().Add("Bin\\InfiniteWar.bin", kFile.Str()).WriteLoose(m_kDir.Path());
        // A constructor has no result to return, so the outcome is kept in bLoaded for the test to
        // assert before it relies on the table.
        bLoaded = kTable.Load((m_kDir.Path() / "Bin").string().c_str(), FT_FILE);
        g_pInfiniteWarMng = &kTable;
    }
    ~ScopedAwards()
    {
        // The global is put back before the table is emptied, so it doesn't point to a deleted
        // table in between.
        g_pInfiniteWarMng = m_pPrevious;
        kTable.Delete();
    }
    // A copy would restore the previous pointer and delete the table a second time.
    ScopedAwards(const ScopedAwards&) = delete;
    ScopedAwards& operator=(const ScopedAwards&) = delete;

    CsInfiniteWarMng kTable;
    bool bLoaded = false;

private:
    test::TempDir m_kDir;
    CsInfiniteWarMng* m_pPrevious;
};

} // namespace

TEST_F(NpcCloseUpTest, AnAwardReplacesTheNpcsLookOnItsServerAndAnotherServerGetsTheTableBack)
{
    sNPC_ROW kRow = NpcRow(90005, 0, L"Original");
    std::wcsncpy(kRow.kRecord.szTitle, L"Keeper", 31);
    std::wcsncpy(kRow.kRecord.szTalk, L"Hello", 511);
    ScopedNpcTable kTable({ kRow });
    kPlacements.Place(90005, kMap, 10, 10);
    // 40 characters of name, the 31st the first half of a surrogate pair.
    std::wstring kLongName(30, L'a');
    // With 16-bit wide characters this adds two units, the 31st and 32nd, for a length of 30 + 2 +
    // 8 = 40. A plain cut after 31 would leave half a pair, so 30 characters are expected.
    kLongName += L"\U0001F600";
    kLongName += std::wstring(8, L'b');
    ScopedAwards kAwards(3, 90005, 555, kLongName, L"Champion", L"Hall", L"Well met");
    ASSERT_TRUE(kAwards.bLoaded);
    CServiceConfig kConfig;
    // Server 3 is the group the award was written under; server 4, used further down, has no group
    // in the file.
    kConfig.SetCurrentServer(3, L"third");

    kManager.LoadMapNpcs(kMap);
    // Taken once and read again after every reload: the override is written into the table's own
    // record, which stays in place while the NPCs are made anew.
    const CsNpcMng::sNPC* pRecord = kManager.GetNpc(90005)->GetNpcRecord();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->nModelID, 555);
    EXPECT_EQ(std::wstring(pRecord->szName), std::wstring(30, L'a')) << "cut before the split pair";
    EXPECT_STREQ(pRecord->szTitle, L"Champion");
    EXPECT_STREQ(pRecord->szTalk, L"Well met");
    EXPECT_STREQ(kManager.GetNpc(90005)->GetLabel()->GetGuildName(), L"Hall");

    kConfig.SetCurrentServer(4, L"fourth");
    ReloadMap();
    EXPECT_EQ(pRecord->nModelID, 77);
    EXPECT_STREQ(pRecord->szName, L"Original");
    EXPECT_STREQ(pRecord->szTitle, L"Keeper");
    EXPECT_STREQ(pRecord->szTalk, L"Hello");
    EXPECT_STREQ(kManager.GetNpc(90005)->GetLabel()->GetGuildName(), L"");

    // Going to server 3 and back a second time catches a manager that saves the texts at each
    // override: it would save the award's own texts and later restore those.
    kConfig.SetCurrentServer(3, L"third");
    ReloadMap();
    EXPECT_EQ(pRecord->nModelID, 555) << "the override again";
    kConfig.SetCurrentServer(4, L"fourth");
    ReloadMap();
    EXPECT_STREQ(pRecord->szName, L"Original") << "the first texts are kept, not the override's";
}

// --- walking NPCs ---

TEST_F(NpcCloseUpTest, AWalkingNpcFollowsItsPathOfTheMovementTableAndAStandingOneHasNone)
{
    CsMoveObjectMng kMoves;
    CsMoveObjectMng* pPrevious = g_pMoveObjectMng;
    g_pMoveObjectMng = &kMoves;
    ScopedNpcTable kTable({ NpcRow(90001, 0, L"still", 3, 0), NpcRow(90002, 0, L"walker", 3, 1) });
    kPlacements.Place(90001, kMap, 1, 1);
    kPlacements.Place(90002, kMap, 2, 2);
    kManager.LoadMapNpcs(kMap);

    auto* pMove = dynamic_cast<CsC_MoveControlProp*>(kManager.GetNpc(90002)->GetProp(CsC_Property::MOVE_CONTROL));
    ASSERT_NE(pMove, nullptr);
    // Checked before the comparison below, which two null pointers would also satisfy.
    EXPECT_NE(pMove->GetMoveObject(), nullptr);
    // The path is looked up under the NPC's id plus 100000: NPC 90002 walks path 190002.
    EXPECT_EQ(pMove->GetMoveObject(), kMoves.FindMoveObject(190002));
    EXPECT_EQ(kManager.GetNpc(90001)->GetProp(CsC_Property::MOVE_CONTROL), nullptr);

    // The walker holds a path that belongs to the local table, so the map is left before the
    // global is put back and the table deleted.
    kManager.LoadMapNpcs(kMap + 1);
    g_pMoveObjectMng = pPrevious;
    kMoves.Delete();
}
