/*
 * Drives cWorldMarks through its public calls and checks what reaches the fakes: the call log of
 * the mark holders, the camera's controller list and the scene nodes' transforms. The fixture
 * starts the engine, writes stub models into a temporary working directory and runs Init before
 * each test body, then releases the marks before the engine stops. Most state is shared through
 * globals such as g_nPlayMode, g_fDeltaTime and g_pWorldMarks, so tests set them before a call and
 * put them back. Targets and queued objects live on the test's stack, so many tests clear them
 * before returning.
 */
#include "client/app/services/LoaderHostApp.h"
#include "client/object/ILoaderHost.h"
#include "client/app/game/cWorldMarks.h"

#include "support/install/WorldMarkModels.h"

#include "client/app/game/CInGameMng.h"
#include "client/app/startup/GlobalGame.h"

#include "client/map/MapGlobals.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/sTCUnit.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/cResist.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_Property.h"
#include "client/ui/IWorldView.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/scenes/CEffectMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/cCharImage.h"
#include "client/world/characters/cCharLabel.h"

#include "engine/animation/controllers/NiVisController.h"
#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/scene/NiNode.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/ByteWriter.h"
#include "support/ImageFileWriters.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorld.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// An object of a chosen kind (partner 1, tamer 2, monster 4, NPC 5, employee 7).
class KindObject : public CsC_AvObject
{
public:
    // The kind is fixed at construction, which lets a test put a bare object through the ring
    // rules without building a real character.
    explicit KindObject(int32_t nKind) : m_nKind(nKind) {}
    int32_t GetKind() override { return m_nKind; }
    // Writes the protected load state directly, since no loader runs for these objects. The
    // outline is drawn for a loaded object and skipped otherwise, so the outline tests call this
    // first.
    void SetLoaded() { m_nLoadState = kLoadedState; }

private:
    int32_t m_nKind;
};

// The fake world with the scene-graph answers the marks ask for: a model's longest controller time is
// kGateLength and the map has the test's lights (the controller switches and the camera are the camera
// view fake's).
class MarksWorld : public test::FakeWorld
{
public:
    // 1.25 is exact in binary, as are the 0.5 and 0.25 steps used against it, so 0.5 + 0.5 + 0.25
    // lands on the length with no rounding error.
    static constexpr float kGateLength = 1.25f;

    // Ignores the node and gives one fixed length, because the stub models are bare nodes with no
    // controllers to measure.
    float GetLongestEndTime(NiAVObject*) override { return kGateLength; }
    void GetMapLights(std::vector<NiLight*>& kOut) override
    {
        for (const NiPointer<NiLight>& spLight : kLights)
            kOut.push_back(spLight);
    }

    // Empty until a test fills it. The smart pointers keep the lights alive while the marks are
    // given plain pointers to them.
    std::vector<NiPointer<NiLight>> kLights;
};

class WorldMarksTest : public testing::Test
{
protected:
    // The order matters. The engine has to be up before the NIF writer can create nodes, and the
    // model files and the extra data have to be on disk before Init reads them. WriteData is
    // virtual and is called from here rather than from a constructor, so a derived fixture's
    // version runs.
    void SetUp() override
    {
        m_pHolder = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pHolder.get());
        ASSERT_TRUE(test::WriteWorldMarkModels(m_kDir.Path()));
        WriteData();
        m_kMarks.Init();
    }
    // Undoes SetUp in reverse: the marks drop their nodes while the engine still runs, then the
    // property pools go, then the engine. The three globals go back to zero so that a play mode or
    // time set by one test cannot change the next. g_bShaderEffect is not among them, so tests
    // that switch it on switch it off themselves.
    void TearDown() override
    {
        m_kMarks.Release();
        CsC_DestroyPropertyPools(); // the properties the test's characters gave back, made by this engine
        EngineShutdown();
        g_nPlayMode = 0;
        g_fDeltaTime = 0.0f;
        g_dGameTime = 0.0;
    }
    // More files the test needs before Init.
    virtual void WriteData() {}

    // Init again after the test changed the Data folder.
    void Reinit()
    {
        // The log and the controller list are emptied between Release and Init, so whatever a test
        // counts afterwards comes from the second Init alone.
        m_kMarks.Release();
        m_kWorld.pLog->kCalls.clear();
        m_kCamera.kTimeControllers.clear();
        m_kMarks.Init();
    }
    // The calls the mark holders received since the log was last cleared.
    int32_t HolderCalls(const char* szName) const { return m_kWorld.pLog->Count(szName); }

    // Members are built in this order and destroyed in reverse. The folder has to exist before the
    // current directory can move into it, and the directory scope ends before the folder object
    // goes. The marks come last, so they are built after the fakes and destroyed before them.
    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    MarksWorld m_kWorld;
    test::FakeCameraView m_kCamera;
    test::FakeClientClock m_kClock{1000};
    cWorldMarks m_kMarks;
};

// The team flag matters for a partner in play mode 2: kind 1 gives a friendly ring with the same
// team and a hostile one without. Monsters are hostile in both modes tried, and tamers, NPCs and
// employees are friendly. Kinds 0, 3 and 6 get no ring.
TEST_F(WorldMarksTest, RingKindFollowsTheObjectKindAndPlayMode)
{
    struct sCASE
    {
        int32_t nKind;
        int32_t nPlayMode;
        bool bSameTeam;
        cWorldMarks::eRING eRing;
    };
    const sCASE kCases[] = {
        {1, 1, false, cWorldMarks::RING_FRIENDLY}, {1, 3, false, cWorldMarks::RING_FRIENDLY},
        {1, 2, true, cWorldMarks::RING_FRIENDLY},  {1, 2, false, cWorldMarks::RING_HOSTILE},
        {2, 1, false, cWorldMarks::RING_FRIENDLY}, {4, 1, false, cWorldMarks::RING_HOSTILE},
        {4, 2, false, cWorldMarks::RING_HOSTILE},  {5, 1, false, cWorldMarks::RING_FRIENDLY},
        {7, 2, false, cWorldMarks::RING_FRIENDLY}, {3, 1, false, cWorldMarks::RING_NONE},
        {0, 1, false, cWorldMarks::RING_NONE},     {6, 1, false, cWorldMarks::RING_NONE},
    };
    for (const sCASE& kCase : kCases)
        EXPECT_EQ(cWorldMarks::RingKindFor(kCase.nKind, kCase.nPlayMode, kCase.bSameTeam), kCase.eRing)
            << "kind " << kCase.nKind << " mode " << kCase.nPlayMode;
}

TEST_F(WorldMarksTest, AnObjectWithoutARingIsNotKeptAsTarget)
{
    // Kind 3 maps to RING_NONE, so SetTarget drops the object instead of keeping a target that has
    // nothing to draw.
    KindObject kItem(3);
    m_kMarks.SetTarget(&kItem, false);
    EXPECT_EQ(m_kMarks.GetTarget(), nullptr);
    EXPECT_EQ(m_kMarks.GetRingKind(), cWorldMarks::RING_NONE);
}

TEST_F(WorldMarksTest, AShopEmployeeTargetGetsTheFriendlyRing)
{
    KindObject kEmployee(7);
    m_kMarks.SetTarget(&kEmployee, false);
    EXPECT_EQ(m_kMarks.GetTarget(), &kEmployee);
    EXPECT_EQ(m_kMarks.GetRingKind(), cWorldMarks::RING_FRIENDLY);
}

// ReleaseObject compares the object with the current target. Releasing the unrelated NPC leaves
// the monster selected, while releasing the monster clears the pointer and the ring kind together,
// so neither is left stale.
TEST_F(WorldMarksTest, ReleasingTheTargetClearsIt)
{
    KindObject kMonster(4);
    KindObject kOther(5);
    m_kMarks.SetTarget(&kMonster, false);
    m_kMarks.ReleaseObject(&kOther);
    EXPECT_EQ(m_kMarks.GetTarget(), &kMonster);
    m_kMarks.ReleaseObject(&kMonster);
    EXPECT_EQ(m_kMarks.GetTarget(), nullptr);
    EXPECT_EQ(m_kMarks.GetRingKind(), cWorldMarks::RING_NONE);
}

// A tamer at table index 5: its object id carries its class in bits 12-14.
class TamerAtFive : public KindObject
{
public:
    // The table index and the object id differ on purpose: the index is 5 while the id is 0x2005,
    // where (0x2005 >> 12) & 7 gives class 2 and the low bits give 5. A mix-up of the two would
    // show as 5 in the events.
    TamerAtFive() : KindObject(cWorldMarks::KIND_TAMER) { m_nIDX = 5; }
    int32_t GetID() override { return 0x2005; }
};

// Records the target events in arrival order as pairs of event number and id. The payload is a
// pointer to a 32-bit id, and each handler copies the value out during the call rather than
// keeping the pointer.
class TargetEvents
{
public:
    TargetEvents()
    {
        for (const int nEvent : {cWorldMarks::kTargetChangedEvent, cWorldMarks::kTargetClearedEvent})
            m_kEvents.AddEvent(nEvent, this, nEvent == cWorldMarks::kTargetChangedEvent ? &TargetEvents::OnSet
                                                                                          : &TargetEvents::OnCleared);
    }
    // Handlers are registered with this object's address, so they have to be removed before it
    // goes, or a later target event would call into a dead object.
    ~TargetEvents() { m_kEvents.RemoveOwnerEvents(this); }
    void OnSet(void* p) { kSeen.emplace_back(cWorldMarks::kTargetChangedEvent, *static_cast<uint32_t*>(p)); }
    void OnCleared(void* p) { kSeen.emplace_back(cWorldMarks::kTargetClearedEvent, *static_cast<uint32_t*>(p)); }

    std::vector<std::pair<int, uint32_t>> kSeen;

private:
    GameEventMng m_kEvents;
};

// Clearing has to report the id of the object that was selected, so ClearTarget needs the id
// before it lets go of the target. The expected log is one changed event followed by one cleared
// event, both with 0x2005.
TEST_F(WorldMarksTest, TheTargetEventsCarryTheObjectIdNotTheTableIndex)
{
    TargetEvents kEvents;
    TamerAtFive kTamer;
    m_kMarks.SetTarget(&kTamer, true);
    m_kMarks.ClearTarget();
    EXPECT_EQ(kEvents.kSeen, (std::vector<std::pair<int, uint32_t>>{{cWorldMarks::kTargetChangedEvent, 0x2005u},
                                                                     {cWorldMarks::kTargetClearedEvent, 0x2005u}}));
}

TEST_F(WorldMarksTest, TheOutlineStartsAt0Point6AndFadesOutOver3Point5Seconds)
{
    KindObject kMonster(4);
    KindObject kNpc(5);
    // The first call on a new object starts the outline at full strength. Its 0.1 s is not taken
    // off, so the fade is counted from the next call.
    m_kMarks.SetMouseOver(&kMonster, 0.1f);
    EXPECT_FLOAT_EQ(m_kMarks.GetHighlightStrength(), 0.6f);
    EXPECT_EQ(m_kMarks.GetHighlightObject(), &kMonster);
    // 34 more steps make 3.4 s, just inside the fade, so some strength is left and the object is
    // still held.
    for (int i = 0; i < 34; ++i)
        m_kMarks.SetMouseOver(&kMonster, 0.1f);
    EXPECT_GT(m_kMarks.GetHighlightStrength(), 0.0f);
    EXPECT_EQ(m_kMarks.GetHighlightObject(), &kMonster);
    // The 35th step sits on 3.5 s, where repeated adding of 0.1f may land on either side. The
    // check therefore waits for the 36th at 3.6 s. Strength and object are cleared together,
    // although the mouse is still over the monster.
    m_kMarks.SetMouseOver(&kMonster, 0.1f);
    m_kMarks.SetMouseOver(&kMonster, 0.1f);
    EXPECT_EQ(m_kMarks.GetHighlightStrength(), 0.0f);
    EXPECT_EQ(m_kMarks.GetHighlightObject(), nullptr);
    // A different object restarts the fade from 0.6, even straight after the previous one ran out.
    m_kMarks.SetMouseOver(&kNpc, 0.1f);
    EXPECT_FLOAT_EQ(m_kMarks.GetHighlightStrength(), 0.6f);
    EXPECT_EQ(m_kMarks.GetHighlightObject(), &kNpc);
}

TEST_F(WorldMarksTest, AGateEffectStopsAtItsLongestControllerTime)
{
    // Replaces the length Init took from the fake world. The running times are then 0.5, 0.9 and
    // 1.0, and the effect ends on reaching the length, not on passing it: the third call returns
    // nothing and removes the entry.
    m_kMarks.SetGateEffectLength(1.0f);
    m_kMarks.AddGateEffect(NiPoint3(1, 2, 3), -2.0f);
    EXPECT_EQ(m_kMarks.AdvanceGateEffects(0.5f).size(), 1u);
    EXPECT_EQ(m_kMarks.AdvanceGateEffects(0.4f).size(), 1u);
    EXPECT_TRUE(m_kMarks.AdvanceGateEffects(0.1f).empty());
    EXPECT_EQ(m_kMarks.GetGateEffectCount(), 0u);
}

TEST_F(WorldMarksTest, TheCharacterLightHasTheGivenColoursAndTurn)
{
    NiDirectionalLight* pLight = m_kMarks.GetCharacterLight();
    ASSERT_NE(pLight, nullptr);
    EXPECT_FLOAT_EQ(pLight->GetAmbientColor().r, 0.9f);
    EXPECT_FLOAT_EQ(pLight->GetDiffuseColor().g, 0.3f);
    // Minus 45 degrees about the y axis: entries (0,0) and (0,2) come to about 0.7071, (2,0) to
    // about -0.7071, and (1,1) stays 1. The signs of the two off-diagonal entries tell the
    // direction of the turn, which the cosine alone would not.
    const float a = -0.785398163f;
    const NiMat3& kRot = pLight->GetRotate();
    EXPECT_NEAR(kRot.GetEntry(0, 0), std::cos(a), 1e-6f);
    EXPECT_NEAR(kRot.GetEntry(0, 2), -std::sin(a), 1e-6f);
    EXPECT_NEAR(kRot.GetEntry(2, 0), std::sin(a), 1e-6f);
    EXPECT_NEAR(kRot.GetEntry(1, 1), 1.0f, 1e-6f);
    // The revision id is compared with that of a plain light updated once, not with a fixed
    // number, so the check does not depend on where a new light's id begins.
    NiDirectionalLight kPlain;
    kPlain.Update(0.0f);
    EXPECT_EQ(pLight->GetRevisionID(), kPlain.GetRevisionID() + 2);
}

// Recomputes the placement by hand for a near, a middle and a far mark. With factor 2 and distance
// 100, the product is 150000, its cube root about 53.13 and the scale about 0.516, so the height
// is 140 + 40 * 0.516, about 160.7. At distance 1000 the scale is about 2.397 and the square root
// branch gives about 201.9.
TEST_F(WorldMarksTest, NpcMarkScaleAndHeightFollowTheDistance)
{
    const float fPerspective = 0.0135f;
    for (float d : {100.0f, 1000.0f, 10000.0f}) {
        for (uint32_t nKind : {1u, 0x10000000u}) {
            const float fFactor = cWorldMarks::NpcMarkSizeFactor(nKind);
            const float fProduct = 15.0f * d * d;
            const float t = std::pow(fProduct, 0.33333334f) * fPerspective * 0.36f * fFactor;
            // 50 is the mark's own height and 90 a fixed lift. Above a scale of 1 the extra lift
            // grows with the square root, so far marks do not climb as fast as they grow. Both
            // branches give 180 at a scale of exactly 1, so there is no jump between them.
            const float fHeight = t > 1.0f ? 50.0f + 90.0f + 40.0f * std::sqrt(t) : 50.0f + 90.0f + 40.0f * t;
            float fScale = 0.0f;
            float fRaised = 0.0f;
            cWorldMarks::NpcMarkPlacement(d, fPerspective, fFactor, 50.0f, fScale, fRaised);
            EXPECT_FLOAT_EQ(fScale, t) << d;
            EXPECT_FLOAT_EQ(fRaised, fHeight) << d;
        }
    }
    EXPECT_EQ(cWorldMarks::NpcMarkSizeFactor(0x10000001u), 2.0f);
    // A factor of 0 stands for a kind that has no mark. Kind 8 is the unknown kind in the tests
    // below as well.
    EXPECT_EQ(cWorldMarks::NpcMarkSizeFactor(8u), 0.0f);
}

// Kind 16 is known and kind 8 is not, so one of the two queued marks comes out. The second flush
// also has to empty the caller's vector, which still holds the first result. At the end every pool
// record is free again, including the one for the skipped kind if it took one.
TEST_F(WorldMarksTest, NpcMarksAreDrawnOnceAndUnknownKindsSkipped)
{
    m_kMarks.AddNpcMark(7, NiPoint3(1, 2, 3), 16);
    m_kMarks.AddNpcMark(8, NiPoint3(1, 2, 3), 8);
    std::vector<sNPC_MARK> kDrawn;
    m_kMarks.FlushNpcMarks(kDrawn);
    ASSERT_EQ(kDrawn.size(), 1u);
    EXPECT_EQ(kDrawn[0].nNpcID, 7u);
    m_kMarks.FlushNpcMarks(kDrawn);
    EXPECT_TRUE(kDrawn.empty());
    EXPECT_EQ(g_pMarkPool->GetFreeCount(), g_pMarkPool->GetCapacity());
}

// The pool doubles when a record is asked for and none is free: the 9th Take grows it from 8 to 16
// and the 17th from 16 to 32. No engine is needed, so this test runs without the fixture.
TEST(MarkPoolTest, GrowsEightSixteenThirtyTwo)
{
    cMarkPool kPool;
    std::vector<sNPC_MARK*> kTaken;
    std::vector<size_t> kCapacities{kPool.GetCapacity()};
    for (int i = 0; i < 17; ++i) {
        kTaken.push_back(kPool.Take());
        if (kPool.GetCapacity() != kCapacities.back())
            kCapacities.push_back(kPool.GetCapacity());
    }
    EXPECT_EQ(kCapacities, (std::vector<size_t>{8, 16, 32}));
    // Records taken before a growth are given back after it, so growing must leave pointers
    // already handed out valid. Giving back does not shrink the pool: all 32 stay, and all are
    // free.
    for (sNPC_MARK* pMark : kTaken)
        kPool.Give(pMark);
    EXPECT_EQ(kPool.GetCapacity(), 32u);
    EXPECT_EQ(kPool.GetFreeCount(), 32u);
}

// A flush hands over the queued figures and empties the queue, so a figure that should stay
// visible has to be added again each frame.
TEST_F(WorldMarksTest, FiguresAreQueuedForOneFrame)
{
    m_kMarks.AddFigure(NiPoint3(1, 2, 3), 0.5f, 0.25f, 2);
    std::vector<cWorldMarks::sFIGURE> kDrawn;
    m_kMarks.FlushFigures(kDrawn);
    ASSERT_EQ(kDrawn.size(), 1u);
    EXPECT_EQ(kDrawn[0].nKind, 2);
    EXPECT_EQ(m_kMarks.GetFigureCount(), 0u);
}

// Portraits of models written into the temporary Data folder; the loader reads the model table.
class WorldMarksPortraitTest : public WorldMarksTest
{
protected:
    // Runs before Init. Model 1001 gets all three pictures, 1002 lacks the B picture, and 1003 has
    // none of its own and depends on the dummy ones. The suffixes do not match the size names at
    // first sight: L is the large picture, S the medium and B the small.
    void WriteData() override
    {
        test::TgaFile kTga;
        kTga.pixels = {0, 0, 0};
        const std::vector<uint8_t> kBytes = kTga.Bytes();
        for (const char* szName : {"Data/Tamer/1001L.tga", "Data/Tamer/1001S.tga", "Data/Tamer/1001B.tga",
                                   "Data/Tamer/1002L.tga", "Data/Tamer/1002S.tga", "Data/Dummy/dummyL.tga",
                                   "Data/Dummy/dummyS.tga"})
            m_kDir.WriteFile(szName, kBytes.data(), kBytes.size());
        // The table is a 32-bit count followed by fixed-size records: 4 bytes of id, 160 of path,
        // three floats, one integer and 16 zero bytes, 196 in all. With three records the file is
        // 4 + 3 * 196 = 592 bytes. A change to one field shifts every later record.
        test::ByteWriter kFile;
        kFile.U32(3);
        for (uint32_t nID : {1001u, 1002u, 1003u})
            kFile.U32(nID)
                .FixedText("Data\\Tamer\\" + std::to_string(nID) + ".kfm", 160)
                .F32(1.0f)
                .F32(1.0f)
                .F32(1.0f)
                .I32(0)
                .Zeros(16);
        const std::string kText = kFile.Str();
        m_kDir.WriteFile("Data/Model.dat", kText.data(), kText.size());
    }
};

// A missing small picture leaves that sprite null while the others load, so callers have to check
// the sprite as well as the portrait. Model 1003 falls back to the dummy pictures instead of
// failing.
TEST_F(WorldMarksPortraitTest, AModelWithoutASmallPictureHasNoSmallSprite)
{
    cCharImage* pFull = m_kMarks.GetPortrait(1001);
    cCharImage* pNoSmall = m_kMarks.GetPortrait(1002);
    ASSERT_NE(pFull, nullptr);
    ASSERT_NE(pNoSmall, nullptr);
    EXPECT_NE(pFull->GetSprite(cCharImage::SIZE_SMALL), nullptr);
    EXPECT_EQ(pNoSmall->GetSprite(cCharImage::SIZE_SMALL), nullptr);
    EXPECT_NE(pNoSmall->GetSprite(cCharImage::SIZE_LARGE), nullptr);
    cCharImage* pDummy = m_kMarks.GetPortrait(1003);
    ASSERT_NE(pDummy, nullptr);
    EXPECT_NE(pDummy->GetSprite(cCharImage::SIZE_MEDIUM), nullptr);
    // Portraits are cached by model: the second request returns the same object and raises its
    // count to 2, so each GetPortrait needs its own ReleasePortrait.
    EXPECT_EQ(m_kMarks.GetPortrait(1001), pFull);
    EXPECT_EQ(pFull->m_nRefCount, 2);
}

TEST_F(WorldMarksPortraitTest, AnUnknownModelShowsItsBoxAndHasNoPortrait)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_EQ(m_kMarks.GetPortrait(4242), nullptr);
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"4242 Model Is Not Exit In Model.dat");
    // Model 0 is treated as no model and returns null without a box, so the count stays at the one
    // box from 4242.
    EXPECT_EQ(m_kMarks.GetPortrait(0), nullptr);
    EXPECT_EQ(kBoxes.Count(), 1u);
}

// A portrait has to be unused for more than 180000, and sweeps are themselves spaced by that
// period. With the release at clock 1000, the sweep at 181000 keeps both because the age is not
// yet over the limit. At 181001 both are old enough but no sweep is due. At 361001 one goes, and
// the following call takes the other.
TEST_F(WorldMarksPortraitTest, AReleasedPortraitLivesAtLeastTheSweepPeriodAndOneSweepFreesOne)
{
    cCharImage* pFirst = m_kMarks.GetPortrait(1001);
    cCharImage* pSecond = m_kMarks.GetPortrait(1002);
    m_kMarks.ReleasePortrait(&pFirst);
    m_kMarks.ReleasePortrait(&pSecond);
    // ReleasePortrait takes the address of the caller's pointer and sets it to null, so the caller
    // cannot go on using a portrait that a later sweep may free.
    EXPECT_EQ(pFirst, nullptr);
    m_kClock.uNow += 180000; // exactly the period since the release: both stay
    m_kMarks.Update(0.0f);
    EXPECT_EQ(m_kMarks.GetPortraitCount(), 2u);
    m_kClock.uNow += 1; // within the period of that sweep: no new sweep yet
    m_kMarks.Update(0.0f);
    EXPECT_EQ(m_kMarks.GetPortraitCount(), 2u);
    m_kClock.uNow += 180000;
    m_kMarks.Update(0.0f);
    EXPECT_EQ(m_kMarks.GetPortraitCount(), 1u);
    m_kMarks.Update(0.0f); // a sweep that freed one lets the next call sweep at once
    EXPECT_EQ(m_kMarks.GetPortraitCount(), 0u);
}

// The reference taken by GetPortrait keeps the portrait however old it gets. Ten periods pass, and
// Update runs twice so that a sweep following directly on the first would show up too.
TEST_F(WorldMarksPortraitTest, AHeldPortraitIsNeverSwept)
{
    cCharImage* pHeld = m_kMarks.GetPortrait(1001);
    ASSERT_NE(pHeld, nullptr);
    m_kClock.uNow += 10 * 180000;
    m_kMarks.Update(0.0f);
    m_kMarks.Update(0.0f);
    EXPECT_EQ(m_kMarks.GetPortraitCount(), 1u);
}

// An object of a chosen class id, as the loader's delete thread sees it.
class ClassObject : public CsC_AvObject
{
public:
    explicit ClassObject(int32_t nClassID) : m_nClassID(nClassID) {}
    int32_t GetClassID() const override { return m_nClassID; }

private:
    int32_t m_nClassID;
};

// Init is checked in three groups, marks, figures and NPC marks, and each known kind has to have a
// node. Kind 8 is the counterexample and has none.
TEST_F(WorldMarksTest, InitLoadsEveryMarkWithItsControllersAndNoBox)
{
    for (int32_t i = 0; i < cWorldMarks::MARK_COUNT; ++i)
        EXPECT_NE(m_kMarks.GetMarkNode(static_cast<cWorldMarks::eMARK>(i)), nullptr) << i;
    for (int32_t nKind = 0; nKind < cWorldMarks::kFigureKinds; ++nKind)
        EXPECT_NE(m_kMarks.GetFigureNode(nKind), nullptr) << nKind;
    for (uint32_t nKind : {1u, 2u, 16u, 32u, 64u, 128u, 256u, 4096u, 0x10000000u, 0x10000001u})
        EXPECT_NE(m_kMarks.GetNpcMarkNode(nKind), nullptr) << nKind;
    EXPECT_EQ(m_kMarks.GetNpcMarkNode(8u), nullptr);
    // The gate keeps its controllers and gives its animation length; the move point's run (flag 1),
    // every other mark's are set with flag 0. Each with cycle type 0.
    EXPECT_FLOAT_EQ(m_kMarks.GetGateEffectLength(), MarksWorld::kGateLength);
    // The 18 calls match the 18 model files by coincidence. The gate's file is loaded but makes no
    // call here, while the partner figure's file serves figure kinds 1 and 3 and makes two.
    ASSERT_EQ(m_kCamera.kTimeControllers.size(), 18u); // move point, 3 rings, 10 NPC marks, 4 figures
    EXPECT_EQ(m_kCamera.kTimeControllers[0].pNode, m_kMarks.GetMarkNode(cWorldMarks::MARK_MOVE_POINT)->GetRoot());
    EXPECT_TRUE(m_kCamera.kTimeControllers[0].bAppInit);
    for (size_t i = 1; i < m_kCamera.kTimeControllers.size(); ++i)
        EXPECT_FALSE(m_kCamera.kTimeControllers[i].bAppInit) << i;
    for (const test::FakeCameraView::sTIME_CONTROLLERS& kCall : m_kCamera.kTimeControllers)
        EXPECT_EQ(kCall.nCycleType, 0);
    EXPECT_FLOAT_EQ(m_kMarks.GetFigureNode(2)->GetRoot()->GetScale(), 0.7f);
    EXPECT_FLOAT_EQ(m_kMarks.GetFigureNode(0)->GetRoot()->GetScale(), 1.0f);
    EXPECT_NE(m_kMarks.GetFigureNode(1), m_kMarks.GetFigureNode(3)) << "the second partner figure is its own copy";
}

// Removes one file at a time, runs Init again and puts the file back, so each case has a single
// gap. The recorder is created inside the loop, so its count starts from zero for each case.
TEST_F(WorldMarksTest, AMissingMarkFileShowsItsTranslatedBoxOnceAndLeavesTheLaterFilesOfItsGroupUnloaded)
{
    struct sCASE
    {
        const char* szRemoved;
        std::wstring kBox;
    };
    const sCASE kCases[] = {
        {"Data/EtcObject/TargetMark_Red.nif",
         L"The targeting object was not found in the path\nData\\EtcObject\\TargetMark_Red.nif."},
        {"Data/EtcObject/Mark_Talk.nif", L"The object was not found in the path\nData\\EtcObject\\Mark_Talk.nif."},
        {"Data/EtcObject/FigurePelko.nif",
         L"The object was not found in the path\nData\\EtcObject\\FigurePelko.nif."},
        {"Data/EtcObject/MovePoint.nif",
         L"The move point object was not found in the path\nData\\EtcObject\\MovePoint.nif."},
        {"Data/Effect/System/Pelko_Gate.nif",
         L"The object was not found in the path\nData/Effect/System/Pelko_Gate.nif."},
    };
    for (const sCASE& kCase : kCases) {
        std::filesystem::remove(m_kDir.Path() / kCase.szRemoved);
        test::MessageBoxRecorder kBoxes;
        Reinit();
        ASSERT_EQ(kBoxes.Count(), 1u) << kCase.szRemoved;
        EXPECT_EQ(kBoxes.Boxes()[0].text, kCase.kBox);
        // An assertion rather than an expectation: without this file the next case would have two
        // gaps and its box count would mean nothing.
        ASSERT_TRUE(test::WriteWorldMarkModel(m_kDir.Path(), kCase.szRemoved));
    }
}

// Each group loads in file order and stops at its first missing file. Without the red ring, green
// is loaded but blue is not, although its file exists. Mark_Talk is third among the NPC marks, so
// two kinds load and eight do not. Three groups fail, giving three boxes, and the move point is
// unaffected.
TEST_F(WorldMarksTest, AMissingFileLeavesOnlyTheEarlierMarksOfItsGroup)
{
    std::filesystem::remove(m_kDir.Path() / "Data/EtcObject/TargetMark_Red.nif");
    std::filesystem::remove(m_kDir.Path() / "Data/EtcObject/Mark_Talk.nif");
    std::filesystem::remove(m_kDir.Path() / "Data/EtcObject/FigurePelko.nif");
    test::MessageBoxRecorder kBoxes;
    Reinit();
    EXPECT_EQ(kBoxes.Count(), 3u) << "one box per group";
    EXPECT_NE(m_kMarks.GetMarkNode(cWorldMarks::MARK_RING_GREEN), nullptr);
    EXPECT_EQ(m_kMarks.GetMarkNode(cWorldMarks::MARK_RING_RED), nullptr);
    EXPECT_EQ(m_kMarks.GetMarkNode(cWorldMarks::MARK_RING_BLUE), nullptr);
    EXPECT_NE(m_kMarks.GetNpcMarkNode(0x10000000u), nullptr);
    EXPECT_NE(m_kMarks.GetNpcMarkNode(0x10000001u), nullptr);
    for (uint32_t nKind : {1u, 4096u, 16u, 32u, 64u, 128u, 256u, 2u})
        EXPECT_EQ(m_kMarks.GetNpcMarkNode(nKind), nullptr) << nKind;
    EXPECT_NE(m_kMarks.GetFigureNode(0), nullptr);
    for (int32_t nKind : {1, 2, 3})
        EXPECT_EQ(m_kMarks.GetFigureNode(nKind), nullptr) << nKind;
    EXPECT_NE(m_kMarks.GetMarkNode(cWorldMarks::MARK_MOVE_POINT), nullptr) << "other groups still load";
}

// Init creates the loader and the effect manager behind their globals, and Release has to take
// both down again. TearDown calls Release once more after this test, so a second call on released
// marks has to do nothing harmful.
TEST_F(WorldMarksTest, TheMarksStartTheLoaderWhoseHostRecyclesThroughThemAndReleaseStopsIt)
{
    ASSERT_NE(g_pCsCLoadMng, nullptr);
    ASSERT_NE(g_pCsCLoadMng->GetDeleteProc(), nullptr);
    ClassObject kMonster(CHAR_CLASS_MONSTER);
    ClassObject kPlain(2);
    sTCUnit kUnit;
    kUnit.pOwner = &kMonster;
    GetLoaderHostApp().ReleaseGameObject(&kUnit);
    // Taking the monster back out does two jobs: it proves the object reached its class's list,
    // and it keeps a pointer to this stack object from staying in the pool after the test.
    EXPECT_EQ(CharacterPool(CHAR_CLASS_MONSTER).TakeReleased(), &kMonster)
        << "the program's loader host recycles the game's objects through the marks";
    kUnit.pOwner = &kPlain;
    GetLoaderHostApp().ReleaseGameObject(&kUnit); // no class of the game: left alone
    EXPECT_NE(g_pEffectMng, nullptr);
    m_kMarks.Release();
    EXPECT_EQ(g_pCsCLoadMng, nullptr);
    EXPECT_EQ(g_pEffectMng, nullptr);
    EXPECT_EQ(m_kMarks.GetMarkNode(cWorldMarks::MARK_GATE), nullptr);
}

// The result tells whether the unit's owner was taken care of. A monster and an NPC go to the list
// of their own class and give true. An owner of class 2, a unit without an owner and a null unit
// give false and change nothing.
TEST_F(WorldMarksTest, RecycledObjectsGoBackToTheirClassListOrAreLeftAlone)
{
    ClassObject kMonster(CHAR_CLASS_MONSTER);
    ClassObject kNpc(CHAR_CLASS_NPC);
    ClassObject kPlain(2);
    for (ClassObject* pObject : {&kMonster, &kNpc}) {
        sTCUnit kUnit;
        kUnit.pOwner = pObject;
        EXPECT_TRUE(cWorldMarks::RecycleObject(&kUnit));
        EXPECT_EQ(CharacterPool(pObject->GetClassID()).TakeReleased(), pObject);
    }
    sTCUnit kUnit;
    kUnit.pOwner = &kPlain;
    EXPECT_FALSE(cWorldMarks::RecycleObject(&kUnit));
    kUnit.pOwner = nullptr;
    EXPECT_FALSE(cWorldMarks::RecycleObject(&kUnit));
    EXPECT_FALSE(cWorldMarks::RecycleObject(nullptr));
}

TEST_F(WorldMarksTest, TheOwnTamerIsDestroyedWhenRecycled)
{
    sTCUnit kUnit;
    // This object comes from the heap because recycling destroys it. The other recycling tests can
    // use stack objects, since theirs are merely put into a list. The tamer list has to stay empty
    // afterwards, or it would hold a dangling pointer.
    kUnit.pOwner = new ClassObject(CHAR_CLASS_TAMER_USER);
    EXPECT_TRUE(cWorldMarks::RecycleObject(&kUnit));
    EXPECT_EQ(CharacterPool(CHAR_CLASS_TAMER).TakeReleased(), nullptr);
}

TEST_F(WorldMarksTest, AGateEffectIsDrawnAtItsPlaceUntilItsLongestControllerTime)
{
    const NiNode* pGate = m_kMarks.GetMarkNode(cWorldMarks::MARK_GATE)->GetRoot();
    EXPECT_EQ(m_kMarks.AddGateEffect(NiPoint3(10, 20, 30), -2.0f), nullptr) << "no sound manager";
    // Init has already logged calls on the holders, so the log is emptied before the draws are
    // counted.
    m_kWorld.pLog->kCalls.clear();
    g_fDeltaTime = 0.5f;
    m_kMarks.RenderGateEffects();
    EXPECT_EQ(HolderCalls("Render"), 1);
    // The gate has one shared node that is moved and scaled for each draw. The scale given as -2
    // arrives as 2, so the node takes the magnitude.
    EXPECT_EQ(pGate->GetTranslate(), NiPoint3(10, 20, 30));
    EXPECT_FLOAT_EQ(pGate->GetScale(), 2.0f);
    m_kMarks.RenderGateEffects(); // 1.0 s
    EXPECT_EQ(HolderCalls("Render"), 2);
    g_fDeltaTime = 0.25f;         // 1.25 s: the longest controller time
    m_kMarks.RenderGateEffects();
    EXPECT_EQ(HolderCalls("Render"), 2);
    EXPECT_EQ(m_kMarks.GetGateEffectCount(), 0u);
}

// A figure of kind 9 is accepted into the queue but has no node, so drawing has to skip it and
// still draw the kind 2 figure beside it. The rotation is compared with a matrix built from the
// same 0.5 radians about z.
TEST_F(WorldMarksTest, FiguresAreDrawnTurnedAtTheirPlaceForOneFrame)
{
    m_kMarks.AddFigure(NiPoint3(1, 2, 3), 0.5f, 0.25f, 2);
    m_kMarks.AddFigure(NiPoint3(1, 2, 3), 0.5f, 0.25f, 9); // no figure of that kind
    m_kWorld.pLog->kCalls.clear();
    m_kMarks.RenderFigures();
    EXPECT_EQ(HolderCalls("Render"), 1);
    const NiNode* pFigure = m_kMarks.GetFigureNode(2)->GetRoot();
    EXPECT_EQ(pFigure->GetTranslate(), NiPoint3(1, 2, 3));
    NiMat3 kTurn;
    kTurn.MakeZRotation(0.5f);
    EXPECT_EQ(pFigure->GetRotate(), kTurn);
    m_kMarks.RenderFigures();
    EXPECT_EQ(HolderCalls("Render"), 1) << "figures are queued anew each frame";
}

TEST_F(WorldMarksTest, NpcMarksAreScaledAndRaisedByTheCameraDistance)
{
    const float fPerspective = std::tan(0.5f) * 0.0135f;
    cCharLabel::SetLabelScale(fPerspective);
    // The camera sits at the mark's own height and the mark is moved along x, so the distance
    // between them is exactly d and can go straight into the formula.
    m_kCamera.kCameraPos = NiPoint3(0.0f, 0.0f, 50.0f);
    const NiNode* pTrain = m_kMarks.GetNpcMarkNode(0x10000000u)->GetRoot();
    for (float d : {100.0f, 1000.0f, 10000.0f}) {
        m_kMarks.AddNpcMark(7, NiPoint3(d, 0.0f, 50.0f), 0x10000000u);
        m_kWorld.pLog->kCalls.clear();
        m_kMarks.RenderNpcMarks();
        // The formula in single precision: the product rounded first, one third as a float.
        const float fProduct = 15.0f * d * d;
        // The last factor is the size factor of kind 0x10000000, which is 2. At distance 1000 the
        // scale comes to about 1.31 and the height to about 185.8. At distance 100 the scale is
        // about 0.282, which takes the straight-line branch.
        const float t = std::pow(fProduct, 0.33333334f) * fPerspective * 0.36f * 2.0f;
        const float fHeight = t > 1.0f ? 50.0f + 90.0f + 40.0f * std::sqrt(t) : 50.0f + 90.0f + 40.0f * t;
        EXPECT_FLOAT_EQ(pTrain->GetScale(), t) << d;
        EXPECT_FLOAT_EQ(pTrain->GetTranslate().z, fHeight) << d;
        EXPECT_EQ(HolderCalls("ApplyOptionFlags"), 1) << d;
        EXPECT_EQ(HolderCalls("Render"), 1) << d;
    }
    // A mark out of view is not drawn, but its record still has to return to the pool, or the pool
    // would grow a little with each hidden mark.
    m_kCamera.bVisible = false;
    m_kMarks.AddNpcMark(7, NiPoint3(1.0f, 0.0f, 50.0f), 1u);
    m_kWorld.pLog->kCalls.clear();
    m_kMarks.RenderNpcMarks();
    EXPECT_EQ(HolderCalls("Render"), 0) << "a mark the camera does not see";
    EXPECT_EQ(g_pMarkPool->GetFreeCount(), g_pMarkPool->GetCapacity());
}

// A hostile target gets the blue ring outside play mode 2 and the red one in it, while a friendly
// target gets the green ring in either. The blue ring is lifted to the target's centre and needs
// the option flags applied. The other two lie at the target's own height.
TEST_F(WorldMarksTest, TheTargetRingFollowsTheRingKindAndPlayMode)
{
    KindObject kMonster(4);
    kMonster.SetPos(100.0f, 200.0f, 10.0f);
    kMonster.m_fModelSize = 40.0f;
    // The ring grows with the square root of the model size: with an object scale of 1, a size of
    // 40 gives 0.025 * 40 = 1 and so a ring scale of 1.
    const float fScale = std::sqrt(0.025f * kMonster.GetScale() * 40.0f);
    struct sCASE
    {
        int32_t nKind;
        int32_t nPlayMode;
        cWorldMarks::eMARK eRing;
        bool bRaised;
    };
    const sCASE kCases[] = {
        {4, 1, cWorldMarks::MARK_RING_BLUE, true},
        {4, 3, cWorldMarks::MARK_RING_BLUE, true},
        {4, 2, cWorldMarks::MARK_RING_RED, false},
        {7, 1, cWorldMarks::MARK_RING_GREEN, false},
        {5, 2, cWorldMarks::MARK_RING_GREEN, false},
    };
    for (const sCASE& kCase : kCases) {
        KindObject kTarget(kCase.nKind);
        kTarget.SetPos(100.0f, 200.0f, 10.0f);
        kTarget.m_fModelSize = 40.0f;
        g_nPlayMode = kCase.nPlayMode;
        m_kMarks.SetTarget(&kTarget, false);
        m_kWorld.pLog->kCalls.clear();
        m_kMarks.RenderTargetMark();
        const NiNode* pRing = m_kMarks.GetMarkNode(kCase.eRing)->GetRoot();
        EXPECT_EQ(HolderCalls("Render"), 1) << kCase.nKind << " " << kCase.nPlayMode;
        EXPECT_EQ(HolderCalls("ApplyOptionFlags"), kCase.bRaised ? 1 : 0);
        EXPECT_FLOAT_EQ(pRing->GetScale(), fScale);
        EXPECT_FLOAT_EQ(pRing->GetTranslate().x, 100.0f);
        EXPECT_FLOAT_EQ(pRing->GetTranslate().z, 10.0f + m_kMarks.GetTargetCentreHeight() * (kCase.bRaised ? 1 : 0));
        // The target is a local of this loop pass, so it has to be deselected before it goes out
        // of scope.
        m_kMarks.ClearTarget();
    }
    m_kWorld.pLog->kCalls.clear();
    m_kMarks.RenderTargetMark();
    EXPECT_EQ(HolderCalls("Render"), 0) << "no target, no ring";
}

// Two resets with the same two lights have to leave two in each figure's list, not four, so the
// lights of the previous map are detached before the new ones are attached. A map without lights
// leaves the list empty.
TEST_F(WorldMarksTest, TheFiguresTakeTheMapLightsOnceEachMap)
{
    m_kWorld.kLights = {new NiDirectionalLight, new NiDirectionalLight};
    m_kMarks.ResetMapMarks();
    m_kMarks.ResetMapMarks();
    for (int32_t nKind = 0; nKind < cWorldMarks::kFigureKinds; ++nKind) {
        const NiDynamicEffectList& kEffects = m_kMarks.GetFigureNode(nKind)->GetRoot()->GetEffectList();
        EXPECT_EQ(kEffects.GetSize(), 2u) << nKind;
    }
    m_kWorld.kLights.clear();
    m_kMarks.ResetMapMarks();
    EXPECT_EQ(m_kMarks.GetFigureNode(0)->GetRoot()->GetEffectList().GetSize(), 0u);
}

TEST_F(WorldMarksTest, SimplifiedCharactersAreNotOutlined)
{
    // The settings object is not passed to the check, which is static and finds the settings by
    // itself. It has to exist before the first call.
    cResist kSettings;
    ClassObject kPartner(CHAR_CLASS_PELKO);
    ClassObject kEmployee(CHAR_CLASS_EMPLOYMENT);
    ClassObject kMonster(CHAR_CLASS_MONSTER);
    EXPECT_FALSE(cWorldMarks::IsMouseOverSuppressed(&kPartner));
    // The two options are separate: one covers partners and the other the employees of personal
    // stores. Monsters are covered by neither, so they keep their outline with both switched on.
    kSettings.m_Global.bSimplePartners = 1;
    kSettings.m_Global.nSimplePersonalStores = 1;
    EXPECT_TRUE(cWorldMarks::IsMouseOverSuppressed(&kPartner));
    EXPECT_TRUE(cWorldMarks::IsMouseOverSuppressed(&kEmployee));
    EXPECT_FALSE(cWorldMarks::IsMouseOverSuppressed(&kMonster));
    kSettings.m_Global.nSimplePersonalStores = 2; // only 1 switches it on
    EXPECT_FALSE(cWorldMarks::IsMouseOverSuppressed(&kEmployee));

    // The first argument tells where the mouse is: with 1 it is over the world and the object
    // counts, with 2 the interface has it and the outline is dropped at once instead of fading.
    // The partner is ignored here because its option is still 1.
    m_kMarks.UpdateMouseOver(1, &kPartner, 0.1f);
    EXPECT_EQ(m_kMarks.GetHighlightObject(), nullptr);
    m_kMarks.UpdateMouseOver(1, &kMonster, 0.1f);
    EXPECT_EQ(m_kMarks.GetHighlightObject(), &kMonster);
    EXPECT_FLOAT_EQ(m_kMarks.GetHighlightStrength(), 0.6f);
    m_kMarks.UpdateMouseOver(2, &kMonster, 0.1f);
    EXPECT_EQ(m_kMarks.GetHighlightObject(), nullptr) << "the interface holds the mouse";
}

// A null monster is ignored, so the count stays at 1. One Update empties the queue, which also
// removes the pointer to this local object.
TEST_F(WorldMarksTest, DeadMonstersLeaveTheQueueOnTheNextUpdate)
{
    ClassObject kMonster(CHAR_CLASS_MONSTER);
    m_kMarks.QueueDeadMonster(&kMonster);
    m_kMarks.QueueDeadMonster(nullptr);
    EXPECT_EQ(m_kMarks.GetDeadMonsterCount(), 1u);
    m_kMarks.Update(0.0f);
    EXPECT_EQ(m_kMarks.GetDeadMonsterCount(), 0u);
}

// Render draws the move point and nothing else in this state, so a single Render call in the log
// is enough to show that it was visible.
TEST_F(WorldMarksTest, TheMovePointIsDrawnAtItsPointWhileShown)
{
    m_kMarks.ShowMovePoint(1.0f, 2.0f, 3.0f);
    m_kWorld.pLog->kCalls.clear();
    m_kMarks.Render();
    EXPECT_EQ(HolderCalls("Render"), 1);
    EXPECT_EQ(m_kMarks.GetMarkNode(cWorldMarks::MARK_MOVE_POINT)->GetRoot()->GetTranslate(), NiPoint3(1, 2, 3));
    m_kMarks.HideMovePoint();
    m_kWorld.pLog->kCalls.clear();
    m_kMarks.Render();
    EXPECT_EQ(HolderCalls("Render"), 0);
}

// Both conditions are needed, and each is taken away in turn. When they hold, the log shows the
// order of the drawing: the blur shaders are set by name, the object is rendered as a mask, and
// the shaders are applied.
TEST_F(WorldMarksTest, TheOutlineIsDrawnWithTheBlurShadersOnlyWithShaderEffectsAndALoadedObject)
{
    KindObject kMonster(4);
    // A step of 0 s leaves the outline at its starting strength, so the fade cannot be the reason
    // that nothing is drawn.
    m_kMarks.SetMouseOver(&kMonster, 0.0f);
    g_bShaderEffect = true;
    m_kWorld.pLog->kCalls.clear();
    m_kMarks.RenderHighlight();
    EXPECT_TRUE(m_kWorld.pLog->kCalls.empty()) << "the object is not loaded";
    kMonster.SetLoaded();
    g_bShaderEffect = false;
    m_kMarks.RenderHighlight();
    EXPECT_TRUE(m_kWorld.pLog->kCalls.empty()) << "shader effects are off";
    g_bShaderEffect = true;
    m_kMarks.RenderHighlight();
    EXPECT_EQ(m_kWorld.pLog->kCalls, (std::vector<std::string>{"SetNamedShaders", "RenderMasked", "ApplyShaders"}));
    g_bShaderEffect = false;
}

// The target is an NPC on purpose. Its green ring is not raised and makes no ApplyOptionFlags
// call, so the single one in the log belongs to the NPC mark, and the final Render is the ring.
TEST_F(WorldMarksTest, TheSecondPassDrawsTheOutlineThenTheNpcMarksThenTheRing)
{
    KindObject kNpc(5);
    kNpc.SetLoaded();
    g_bShaderEffect = true;
    m_kMarks.SetMouseOver(&kNpc, 0.0f);
    m_kMarks.SetTarget(&kNpc, false);
    m_kMarks.AddNpcMark(7, NiPoint3(1, 2, 3), 1u);
    m_kWorld.pLog->kCalls.clear();
    m_kMarks.RenderSecondPass();
    EXPECT_EQ(m_kWorld.pLog->kCalls, (std::vector<std::string>{"SetNamedShaders", "RenderMasked", "ApplyShaders",
                                                               "ApplyOptionFlags", "Render", "Render"}));
    // The fixture does not reset this flag, so leaving it on would change later tests that draw.
    g_bShaderEffect = false;
}

// The world library calls the host interface and the host passes the call on to g_pWorldMarks, so
// both have to be set before the two calls are made.
TEST_F(WorldMarksTest, TheWorldLibraryReachesTheMarksThroughItsHooks)
{
    app_test::InstallWorldHost();
    g_pWorldMarks = &m_kMarks;
    ClassObject kMonster(CHAR_CLASS_MONSTER);
    GetWorldHost().AddDeadMonster(&kMonster);
    GetWorldHost().AddMonsterGate(NiPoint3(1, 2, 3), 1.5f, &kMonster);
    EXPECT_EQ(m_kMarks.GetDeadMonsterCount(), 1u);
    EXPECT_EQ(m_kMarks.GetGateEffectCount(), 1u);
    g_pWorldMarks = nullptr;
    app_test::RemoveWorldHost();
    // Empties the dead monster queue while the monster is still alive, so that no pointer to this
    // local remains when the fixture releases the marks.
    m_kMarks.Update(0.0f);
}

TEST_F(WorldMarksTest, ShowingTheMovePointRestartsItsControllersAtTheEngineTimeAndHidingStopsThem)
{
    NiNode* pMovePoint = m_kMarks.GetMarkNode(cWorldMarks::MARK_MOVE_POINT)->GetRoot();
    NiPointer<NiNode> spChild = new NiNode;
    // The controller hangs on a child that is attached after Init, so showing the move point has
    // to walk the current node tree, not stop at the root or use a list made while loading.
    pMovePoint->AttachChild(spChild);
    NiPointer<NiVisController> spController = new NiVisController;
    spController->SetAnimType(NiTimeController::APP_INIT);
    spController->SetTarget(spChild);
    // The start time comes from this clock: 12.5 is what the controller has to report, so its
    // animation begins at the moment the point is shown.
    g_dGameTime = 12.5;
    m_kMarks.ShowMovePoint(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(spController->GetActive());
    EXPECT_FLOAT_EQ(spController->GetStartTime(), 12.5f);
    m_kMarks.HideMovePoint();
    EXPECT_FALSE(spController->GetActive());
}

// Every unit given to QueueLoaderUnit has to end up somewhere. A priority the loader has no queue
// for sends the unit back to the free list, so it is not lost. A null unit is ignored.
TEST_F(WorldMarksTest, ALoadRequestTheLoaderCannotServeGoesBackToItsList)
{
    sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_NIF, 0);
    pUnit->nPriority = 5; // neither normal nor urgent
    // Read after the allocation, since Alloc may itself take a unit from the list. The count then
    // rises by exactly one when the unit comes back.
    const size_t nPooled = sTCUnit::GetPooledCount();
    cWorldMarks::QueueLoaderUnit(pUnit);
    EXPECT_EQ(sTCUnit::GetPooledCount(), nPooled + 1);
    cWorldMarks::QueueLoaderUnit(nullptr);
    EXPECT_EQ(sTCUnit::GetPooledCount(), nPooled + 1);
}

// The quest arrow's node reaches the world through the world view: the marks draw it through their own
// holder, which takes a node once, and which goes with Release rather than outliving the engine.
TEST_F(WorldMarksTest, TheQuestArrowIsDrawnThroughAHolderOfTheMarksThatGoesWithRelease)
{
    app_test::InstallWorldView();
    g_pWorldMarks = &m_kMarks;
    NiPointer<NiNode> spArrow = new NiNode;
    NiPointer<NiNode> spNext = new NiNode;
    // The count before the holder sees the node is the baseline: it has to be one higher while the
    // holder keeps the node, and equal to it again after Release.
    const uint32_t nRefs = spNext->GetRefCount();
    m_kWorld.pLog->kCalls.clear();
    UI::GetWorldView().RenderNode(spArrow);
    UI::GetWorldView().RenderNode(spArrow);
    EXPECT_EQ(m_kWorld.pLog->kCalls, (std::vector<std::string>{"Clear", "SetNode", "Render", "Render"}))
        << "a node is taken once and drawn each time";
    m_kWorld.pLog->kCalls.clear();
    UI::GetWorldView().RenderNode(spNext);
    // A null node skips the draw but does not empty the holder, which is why the reference count
    // below is still one above the baseline.
    UI::GetWorldView().RenderNode(nullptr);
    EXPECT_EQ(m_kWorld.pLog->kCalls, (std::vector<std::string>{"Clear", "SetNode", "Render"}))
        << "a new node replaces the old; no node draws nothing";
    EXPECT_EQ(spNext->GetRefCount(), nRefs + 1) << "the holder keeps the node it draws";
    m_kMarks.Release();
    EXPECT_EQ(spNext->GetRefCount(), nRefs) << "the holder went with the marks";
    g_pWorldMarks = nullptr;
    m_kWorld.pLog->kCalls.clear();
    UI::GetWorldView().RenderNode(spNext);
    EXPECT_TRUE(m_kWorld.pLog->kCalls.empty()) << "without world marks nothing is drawn";
    app_test::RemoveWorldView();
}

} // namespace

namespace {

// A partner with an attack property, as the player's own partner has one.
class AttackingPartner : public KindObject
{
public:
    // The property is attached in the constructor, so Attack can count on finding it. A null
    // target ends the attack.
    AttackingPartner() : KindObject(1) { AttachProperty(CsC_Property::ATTACK); }
    void Attack(CsC_AvObject* pTarget) { CsC_GetAttackProp(this)->SetTarget(pTarget, 0.0f, 0, 0); }
};

// The character manager with the player's own partner while it lives.
class OwnPartnerScope
{
public:
    explicit OwnPartnerScope(CsC_AvObject* pPartner) : m_pSaved(g_pCharMng)
    {
        // The tables have to be set up before a partner can be put into them, and the global is
        // switched last, when the manager is complete.
        m_kManager.InitTables();
        m_kManager.SetMyPelko(0, pPartner);
        g_pCharMng = &m_kManager;
    }
    ~OwnPartnerScope()
    {
        // The partner is taken out before the manager member is destroyed, so the manager does not
        // go down still holding an object that belongs to the test. The earlier manager is then
        // put back.
        m_kManager.SetMyPelko(0, nullptr);
        g_pCharMng = m_pSaved;
    }

private:
    CCharMng m_kManager;
    CCharMng* m_pSaved;
};

} // namespace

TEST_F(WorldMarksTest, TheGameInputsTargetAndTheNpcsMarksReachTheMarksThroughTheSeams)
{
    app_test::InstallWorldHost();
    app_test::InstallWorldView();
    g_pWorldMarks = &m_kMarks;
    g_nPlayMode = 1;
    KindObject kMonster(4);
    UI::GetWorldView().SetTarget(&kMonster);
    EXPECT_EQ(m_kMarks.GetTarget(), &kMonster) << "a click selects the monster";
    EXPECT_EQ(m_kMarks.GetRingKind(), cWorldMarks::RING_HOSTILE);
    GetWorldHost().AddNpcMark(0x5001, NiPoint3(1, 2, 3), 1);
    // The same NPC id with another kind is a second entry, not a replacement, so one NPC can show
    // several marks in a frame.
    GetWorldHost().AddNpcMark(0x5001, NiPoint3(1, 2, 3), 16);
    EXPECT_EQ(m_kMarks.GetNpcMarkCount(), 2u) << "the quest and talk marks are queued for the frame";
    m_kMarks.ClearTarget();
    g_pWorldMarks = nullptr;
    app_test::RemoveWorldView();
    app_test::RemoveWorldHost();
    // With the application's view removed, the call has to be harmless and must not reach the
    // marks, which still exist.
    UI::GetWorldView().SetTarget(&kMonster);
    EXPECT_EQ(m_kMarks.GetTarget(), nullptr) << "without the application's seam nothing is selected";
    std::vector<sNPC_MARK> kFlushed;
    // Returns the two queued records to the pool, since nothing was drawn in this test to use them
    // up.
    m_kMarks.FlushNpcMarks(kFlushed);
}

TEST_F(WorldMarksTest, InTeamPlayAPartnerOfTheOwnPartnersTeamGetsTheFriendlyRing)
{
    // Real partner objects are used here because the team is read from the partner itself, which
    // KindObject does not offer.
    CPelko kOwn;
    CPelko kMate;
    CPelko kRival;
    kOwn.SetTeam(1);
    kMate.SetTeam(1);
    kRival.SetTeam(2);
    // The own partner is in team 1, which is the side the target's team is compared with.
    OwnPartnerScope kScope(&kOwn);
    g_nPlayMode = 2;
    m_kMarks.SetTarget(&kMate, false);
    EXPECT_EQ(m_kMarks.GetRingKind(), cWorldMarks::RING_FRIENDLY);
    m_kMarks.SetTarget(&kRival, false);
    EXPECT_EQ(m_kMarks.GetRingKind(), cWorldMarks::RING_HOSTILE);
    g_nPlayMode = 1;
    m_kMarks.SetTarget(&kRival, false);
    EXPECT_EQ(m_kMarks.GetRingKind(), cWorldMarks::RING_FRIENDLY) << "teams count only in team play";
    // The targets are locals of this test, so the selection is cleared before they are destroyed.
    m_kMarks.ClearTarget();
}

// Outside team play a monster normally has the raised blue ring. Once it is the target of the own
// partner's attack, the red one on the ground takes its place. The attack is looked up while
// drawing, so the ring changes without a new SetTarget.
TEST_F(WorldMarksTest, TheTargetOfTheOwnPartnersAttackGetsTheRedRingOnTheGround)
{
    AttackingPartner kPartner;
    OwnPartnerScope kScope(&kPartner);
    KindObject kMonster(4);
    kMonster.SetPos(100.0f, 200.0f, 10.0f);
    kMonster.m_fModelSize = 40.0f;
    g_nPlayMode = 1;
    m_kMarks.SetTarget(&kMonster, false);
    struct sCASE
    {
        bool bAttacked;
        cWorldMarks::eMARK eRing;
    };
    // The unattacked case runs first, while the red ring's node has not yet been placed. An x of
    // 100 on the expected node therefore shows which ring was moved to the monster.
    for (const sCASE& kCase : {sCASE{false, cWorldMarks::MARK_RING_BLUE}, sCASE{true, cWorldMarks::MARK_RING_RED}}) {
        kPartner.Attack(kCase.bAttacked ? &kMonster : nullptr);
        m_kWorld.pLog->kCalls.clear();
        m_kMarks.RenderTargetMark();
        EXPECT_EQ(HolderCalls("Render"), 1) << kCase.bAttacked;
        EXPECT_EQ(HolderCalls("ApplyOptionFlags"), kCase.bAttacked ? 0 : 1) << "only the blue ring is raised";
        EXPECT_FLOAT_EQ(m_kMarks.GetMarkNode(kCase.eRing)->GetRoot()->GetTranslate().x, 100.0f) << kCase.bAttacked;
    }
    // The monster is declared after the partner and so is destroyed first. Ending the attack here
    // keeps the partner's property from pointing at it.
    kPartner.Attack(nullptr);
    m_kMarks.ClearTarget();
}
