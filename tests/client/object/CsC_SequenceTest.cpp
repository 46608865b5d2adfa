// The sequence table of a KFM actor written by the test (lengths, cycle types, the engine's text keys
// dropped), the model table's events attached to it, and the sequence player stepping through them:
// events in time order, once-flags, repeats, the carried time and unknown animations.
#include "EntryWorld.h"
#include "LoaderTestSupport.h"
#include "ObjectTestSupport.h"

#include "client/object/CsC_LoadSequence.h"
#include "client/object/CsC_ModelTable.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_SequencePlayer.h"
#include "client/object/sLOAD_RESULT.h"

#include "engine/animation/sequences/NiKfmActor.h"
#include "support/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace object_test;
using Event = CsC_LoadSequence::sTEXTKEY_EVENT;

namespace {

constexpr uint32_t kModel = 12345;

std::vector<uint8_t> ModelDat(const std::vector<GroupSpec>& kGroups)
{
    return ModelDatFile(kModel, kGroups);
}

// Writes the player's callbacks as text lines into one log, so a test can check their order as
// well as their number.
class Owner : public TestObject {
public:
    void OnAniStart(int32_t nAniID) override { kLog.push_back("start " + std::to_string(nAniID)); }
    bool OnAniEnd(int32_t nAniID) override
    {
        kLog.push_back("end " + std::to_string(nAniID));
        return false;
    }
    void OnAniEvent(int32_t nAniID, const Event* pEvent, CsC_SequencePlayer::sPLAY_STATE*) override
    {
        kLog.push_back("event " + std::to_string(nAniID) + " " + std::to_string(pEvent->nValue));
    }
    // Compares whole entries, so "event 901301 1" does not also count an event whose value is 12.
    int32_t Count(const std::string& kEntry) const
    {
        int32_t n = 0;
        for (const std::string& k : kLog)
            n += k == kEntry ? 1 : 0;
        return n;
    }
    std::vector<std::string> kLog;
};

class SequenceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The file must exist before the actor is read from it. If that read fails, the fatal
        // assertion in SetUp keeps the test body from running with a null actor.
        m_kFolder.WriteActor("12345.kfm");
        m_spActor = NiKfmActor::CreateFromFile("12345.kfm", false, true);
        ASSERT_NE(m_spActor, nullptr);
        g_pModelTable = &m_kModels;
    }
    void TearDown() override
    {
        // The global pointer refers to a member of this fixture, so it is cleared before the model
        // table is emptied and well before the fixture is destroyed.
        g_pModelTable = nullptr;
        m_kTable.Clear();
        m_kModels.Clear();
        m_spActor = nullptr;
        CsC_LoadSequence::DestroyPools();
        CsC_DestroyLoadRecordPools();
        CsC_DestroyObjectPools();
        CsC_DestroyPropertyPools();
    }
    // The table from the actor, with the model table's groups attached.
    void Build(const std::vector<GroupSpec>& kGroups)
    {
        // The order matters: attaching needs both the loaded model table and the infos that
        // LoadFromActor creates. The player comes last and works on the finished table.
        ASSERT_TRUE(m_kModels.LoadFromBytes(ModelDat(kGroups)));
        m_kTable.LoadFromActor(m_spActor, static_cast<int32_t>(kModel));
        m_kTable.AttachModelEvents(kModel);
        m_kPlayer.Init(&m_kOwner, &m_kTable);
    }

    FakeWorld m_kWorld;
    SceneFolder m_kFolder;
    NiPointer<NiKfmActor> m_spActor;
    CsC_ModelTable m_kModels;
    CsC_LoadSequence m_kTable;
    Owner m_kOwner;
    CsC_SequencePlayer m_kPlayer;
};

} // namespace

TEST_F(SequenceTest, InfosCarryLengthAndCycleWithTheEnginesTextKeysDropped)
{
    Build({});
    ASSERT_EQ(m_kTable.GetCount(), 3u);
    const CsC_LoadSequence::sSEQUENCE_INFO* pWalk = m_kTable.GetSequenceInfo(901301);
    ASSERT_NE(pWalk, nullptr);
    EXPECT_FLOAT_EQ(pWalk->fEndTime, 2.0f);
    EXPECT_NE(pWalk->nCycleType, 0);
    EXPECT_EQ(pWalk->nRepeatCount, 0) << "no model-table entry";
    EXPECT_EQ(m_kTable.GetSequenceInfo(901101)->nCycleType, 0);
    // The keys are gone from the actor's own sequences, not just left out of the table, while the
    // length and cycle type survive in the infos.
    EXPECT_EQ(m_spActor->GetSequence(901301)->GetTextKeys(), nullptr);
    EXPECT_EQ(m_spActor->GetSequence(901101)->GetTextKeys(), nullptr);
}

TEST_F(SequenceTest, ModelEventsAttachInTimeOrderWithHitsAndTheHitSound)
{
    // An event is given as time, type, value and flags, here deliberately out of time order. The
    // pair at the end is a shader key: a node name and a type.
    Build({ { 901301, 2, { { 0.7f, 3, 5, 0 }, { 0.3f, 3, 1, 0 }, { 0.1f, 4, 9, 0 }, { 0.5f, 4, 3, 0 }, { 0.2f, 3, 0, 0 } },
              { { "Bip01", 2 } } } });
    const CsC_LoadSequence::sSEQUENCE_INFO* pWalk = m_kTable.GetSequenceInfo(901301);
    ASSERT_NE(pWalk, nullptr);
    EXPECT_EQ(pWalk->nRepeatCount, 2);
    ASSERT_EQ(pWalk->kEvents.size(), 5u);
    const float afTimes[] = { 0.1f, 0.2f, 0.3f, 0.5f, 0.7f };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(pWalk->kEvents[i]->fTime, afTimes[i]);
    // In time order the type-3 values are 0, 1 and 5. The 5 is outside the range, so two hits
    // remain.
    EXPECT_EQ(pWalk->nHitCount, 2) << "type-3 values 0 to 2 only";
    // These are positions in the sorted event list, not values: the hits at 0.2 s and 0.3 s stand
    // at index 1 and 2. Sorting after the hits were collected would make them point at the wrong
    // events.
    EXPECT_EQ(pWalk->kHitEvents, (std::vector<int32_t>{ 1, 2 }));
    // Of the two type-4 events the earlier one has the value 9 and is skipped, so the 3 at 0.5 s
    // is used.
    EXPECT_EQ(pWalk->nHitSoundIndex, 3) << "type 4 with a value of 0 to 7";
    ASSERT_EQ(pWalk->kShaderKeys.size(), 1u);
    EXPECT_STREQ(pWalk->kShaderKeys[0]->szNodeName, "Bip01");
    EXPECT_EQ(pWalk->kShaderKeys[0]->nType, 2);
    EXPECT_TRUE(m_kTable.GetSequenceInfo(901101)->kEvents.empty());

    // A second call must be harmless; without the check for an earlier attach the list would grow
    // to 10.
    m_kTable.AttachModelEvents(kModel);
    EXPECT_EQ(pWalk->kEvents.size(), 5u) << "attached once";
}

TEST_F(SequenceTest, ConcurrentAttachersSeeAFullTable)
{
    ASSERT_TRUE(m_kModels.LoadFromBytes(ModelDat({ { 901301, 1, { { 0.1f, 2, 1, 0 }, { 0.2f, 2, 2, 0 } }, {} } })));
    m_kTable.LoadFromActor(m_spActor, static_cast<int32_t>(kModel));
    size_t nSeen = 0;
    // Either thread may get to attach first. The count is read before the join on purpose: if the
    // main thread comes second, its call must have waited for the other one, or it could see none
    // or just one of the two events.
    std::thread kOther([&] { m_kTable.AttachModelEvents(kModel); });
    m_kTable.AttachModelEvents(kModel);
    nSeen = m_kTable.GetSequenceInfo(901301)->kEvents.size();
    kOther.join();
    EXPECT_EQ(nSeen, 2u) << "a second caller returns only once the table is complete";
}

TEST_F(SequenceTest, AnEventAtTimeZeroFiresInTheStartingUpdate)
{
    Build({ { 901301, 0, { { 0.0f, 2, 1, 0 }, { 0.5f, 2, 2, 0 } }, {} } });
    m_kPlayer.SetNext(901301);
    // Update returns true when it starts an animation and false while one merely goes on. The
    // start is reported before the event at time zero.
    EXPECT_TRUE(m_kPlayer.Update(0.1f));
    EXPECT_EQ(m_kOwner.kLog, (std::vector<std::string>{ "start 901301", "event 901301 1" }));
    EXPECT_FALSE(m_kPlayer.Update(0.1f));
    EXPECT_EQ(m_kOwner.kLog.size(), 2u);
    // The play time is now 0.1 + 0.1 + 0.4 = 0.6 s, past the second event at 0.5 s.
    m_kPlayer.Update(0.4f);
    EXPECT_EQ(m_kOwner.Count("event 901301 2"), 1);
}

TEST_F(SequenceTest, RepeatCountThreePlaysThreeTimesBeforeTheEnd)
{
    Build({ { 901301, 3, { { 0.0f, 2, 7, 0 } }, {} } });
    m_kPlayer.SetNext(901301);
    // The limit of 200 steps, 50 s of play time, keeps a player that never ends from hanging the
    // test. Three playings of a 2 s animation need far less.
    for (int i = 0; i < 200 && m_kOwner.Count("end 901301") == 0; ++i)
        m_kPlayer.Update(0.25f);
    // The event at time zero marks the start of a playing, so its count is the number of playings.
    // The end is reported once, after the last of them.
    EXPECT_EQ(m_kOwner.Count("event 901301 7"), 3);
    EXPECT_EQ(m_kOwner.Count("end 901301"), 1);
}

TEST_F(SequenceTest, RepeatCountsZeroAndOneEndAfterTheFirstPlaying)
{
    for (int32_t nRepeat : { 0, 1 }) {
        SCOPED_TRACE(nRepeat);
        // Both rounds share the fixture, so the table, the model data, the log and the player are
        // all emptied before Build fills them again.
        m_kTable.Clear();
        m_kModels.Clear();
        m_kOwner.kLog.clear();
        m_kPlayer.Reset();
        Build({ { 901301, nRepeat, { { 0.0f, 2, 7, 0 } }, {} } });
        m_kPlayer.SetNext(901301);
        for (int i = 0; i < 200 && m_kOwner.Count("end 901301") == 0; ++i)
            m_kPlayer.Update(0.25f);
        EXPECT_EQ(m_kOwner.Count("event 901301 7"), 1);
    }
}

TEST_F(SequenceTest, TheLeftOverTimeTimesOnePointOneStartsTheNextAnimation)
{
    Build({});
    m_kPlayer.SetNext(901301);
    m_kPlayer.Update(0.5f); // ends at 2.0 + 0.5 - 0.01
    m_kPlayer.Update(1.0f);
    // The updates add up to 0.5 + 1.0 + 1.3 = 2.8 s and the end lies at 2.49 s, so about 0.31 s is
    // left over.
    m_kPlayer.Update(1.3f); // play time 2.8
    ASSERT_EQ(m_kOwner.Count("end 901301"), 1);
    const float fCarry = m_kPlayer.GetCarry();
    EXPECT_NEAR(fCarry, 2.8f - 2.49f, 1e-4f);
    m_kPlayer.SetNext(901101);
    m_kPlayer.Update(0.2f);
    EXPECT_EQ(m_kPlayer.GetCurAni(), 901101);
    // The next animation begins at 0.31 * 1.1 = 0.341 s and the update adds 0.2, which gives about
    // 0.541 s.
    EXPECT_NEAR(m_kPlayer.GetTime(), fCarry * 1.1f + 0.2f, 1e-4f);
}

TEST_F(SequenceTest, OncePerPlayingAndOncePerPlayerEvents)
{
    const uint32_t kPlaying = Event::ONCE_PER_PLAYING;
    const uint32_t kPlayer = Event::ONCE_PER_PLAYER;
    Build({ { 901101, 0, { { 0.1f, 2, 1, kPlaying }, { 0.2f, 2, 2, kPlayer }, { 0.3f, 2, 3, 0 } }, {} } });
    m_kPlayer.SetNext(901101); // loops, 1 s
    // Forty steps of 0.1 s are 4 s, several rounds of the 1 s loop. The unflagged event comes back
    // in each full round, while the two flagged ones stay at a count of 1.
    for (int i = 0; i < 40; ++i)
        m_kPlayer.Update(0.1f);
    EXPECT_EQ(m_kOwner.Count("event 901101 1"), 1) << "first playing only";
    EXPECT_EQ(m_kOwner.Count("event 901101 2"), 1) << "once per player";
    EXPECT_GE(m_kOwner.Count("event 901101 3"), 3);

    // The marks of events already fired belong to the player and go with Reset. Init then connects
    // the owner and the table again.
    m_kPlayer.Reset();
    m_kPlayer.Init(&m_kOwner, &m_kTable);
    m_kOwner.kLog.clear();
    m_kPlayer.SetNext(-1);
    m_kPlayer.Update(0.1f);
    m_kPlayer.SetNext(901101);
    // These 0.5 s pass the event at 0.2 s once and stay inside the first round.
    for (int i = 0; i < 5; ++i)
        m_kPlayer.Update(0.1f);
    EXPECT_EQ(m_kOwner.Count("event 901101 2"), 1) << "fires again after a reset";
}

TEST_F(SequenceTest, AnIdWithoutSequenceLoopsForeverWithoutEvents)
{
    Build({});
    m_kPlayer.SetNext(555555);
    // An unknown ID still counts as started, so Update returns true, but the owner hears nothing
    // of it. The 1000 s that follow must not produce an end.
    EXPECT_TRUE(m_kPlayer.Update(0.1f));
    for (int i = 0; i < 100; ++i)
        m_kPlayer.Update(10.0f);
    EXPECT_TRUE(m_kPlayer.IsLoop());
    EXPECT_EQ(m_kPlayer.GetEventCursor(), -1);
    EXPECT_TRUE(m_kOwner.kLog.empty()) << "no start, no event, no end";
}

TEST_F(SequenceTest, PickAttackAni)
{
    Build({});
    EXPECT_EQ(m_kPlayer.PickAttackAni(12), 901505);
    // A fixed seed makes the picks repeatable, so the check that both animations turn up in 50
    // tries cannot fail by chance on some runs.
    std::srand(1);
    bool abSeen[2] = {};
    for (int i = 0; i < 50; ++i) {
        const int32_t nAni = m_kPlayer.PickAttackAni(14);
        ASSERT_TRUE(nAni == 901301 || nAni == 901302);
        // The assertion above limits the ID to two values, which keeps this index at 0 or 1.
        abSeen[nAni - 901301] = true;
    }
    EXPECT_TRUE(abSeen[0] && abSeen[1]);
}

TEST_F(SequenceTest, RestartPlaysTheSameAnimationAgain)
{
    Build({ { 901301, 0, { { 0.0f, 2, 4, 0 } }, {} } });
    m_kPlayer.SetNext(901301);
    m_kPlayer.Update(0.1f);
    // Restart only marks the start as pending. The next Update then begins the animation anew,
    // with a second start call and a second event at time zero, where a plain Update would just go
    // on.
    m_kPlayer.Restart();
    EXPECT_EQ(m_kPlayer.GetStartTime(), CsC_SequencePlayer::kPendingStart);
    EXPECT_TRUE(m_kPlayer.Update(0.1f));
    EXPECT_EQ(m_kOwner.Count("start 901301"), 2);
    EXPECT_EQ(m_kOwner.Count("event 901301 4"), 2);
}

TEST_F(SequenceTest, ShaderKeysReachTheLoadedOwnersEntries)
{
    Build({ { 901301, 0, {}, { { "Sword", 2 }, { "Nowhere", 2 } } }, { 901101, 0, {}, { { "", 1 } } } });
    EntryWorld kWorld;
    NiPointer<NiNode> spRoot = new NiNode;
    NiNode* pSword = new NiNode;
    pSword->SetName("Sword");
    spRoot->AttachChild(pSword);
    FakeEntry& kBody = kWorld.Add(2, spRoot);
    FakeEntry& kSword = kWorld.Add(3, pSword);
    Owner kOwner;
    kOwner.GetNodeHolder()->SetNode(spRoot, 0, true);
    // The player now serves the local owner, which has a model, in place of the fixture's owner.
    m_kPlayer.Init(&kOwner, &m_kTable);

    m_kPlayer.SetNext(901301);
    m_kPlayer.Update(0.1f);
    EXPECT_TRUE(kSword.kBlurs.empty()) << "an owner that is not loaded keeps its shaders";

    kOwner.m_nLoadState = CsC_AvObject::kLoadedState;
    // Shader keys are applied when an animation starts, so it has to start again now that the
    // owner is loaded.
    m_kPlayer.Restart();
    m_kPlayer.Update(0.1f);
    ASSERT_EQ(kSword.kBlurs.size(), 1u) << "the key of a node the model lacks changes nothing";
    EXPECT_EQ(kSword.kBlurs[0], (std::array<uint32_t, 4>{ 2, 3, 4, 1 }));
    EXPECT_EQ(kSword.dwFlags, CsC_SequencePlayer::kBlurFlag);
    EXPECT_EQ(kBody.dwFlags, 0u);
    // Two keys were handled, one of them without a matching node, and the shaders were applied a
    // single time.
    EXPECT_EQ(kWorld.pLog->Count("ApplyShaders"), 1);

    m_kPlayer.SetNext(901101);
    m_kPlayer.Update(0.1f);
    // The reset reaches the body as well, although the blur key concerned the sword alone.
    EXPECT_EQ(kBody.nShaderResets, 1) << "the previous keys are undone first";
    EXPECT_EQ(kSword.nShaderResets, 1);
    EXPECT_EQ(kBody.dwFlags, CsC_SequencePlayer::kOutlineFlag);
    EXPECT_EQ(kSword.dwFlags & CsC_SequencePlayer::kOutlineFlag, CsC_SequencePlayer::kOutlineFlag);
    EXPECT_EQ(kWorld.pLog->Count("ApplyShaders"), 2);
    // The owner and the world are locals and are destroyed before the fixture's player, so the
    // player has to let go of them here.
    m_kPlayer.Reset();
}
