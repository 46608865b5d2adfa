// The buff lists: ordering by end time, permanent entries, holds from stunning debuffs, expiry on the
// server's clock, removal with its log lines, the timed keys, and the effect shown for each skill
// effect type.
#include "CharacterFakes.h"

#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/SEffectMgr.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/world/skills/cBuffList.h"

#include "support/net/game/FixedServerClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace world_test;

namespace {

// Buffs 21 and 23 use this skill with hold levels 1 and 3.
constexpr int32_t kHoldSkill = 3001;   // an effect entry of the hold class
constexpr int32_t kPlainSkill = 3002;  // no hold
// Left out of Skills() on purpose: buff 25 refers to it.
constexpr int32_t kMissingSkill = 9999;

// The system-log lines (event 35) while it lives, with their kind and code.
class ChatRecorder
{
public:
    // The result of new is not kept here: the manager is reached through g_pGameEventMng, as the
    // next line and the destructor do. It must exist before a list logs anything, so the fixture
    // declares its recorder ahead of the list.
    ChatRecorder()
    {
        new GameEventMng;
        g_pGameEventMng->AddEvent(GE_SYSTEM_MESSAGE, this, &ChatRecorder::OnLine);
    }
    ~ChatRecorder() { delete g_pGameEventMng; }
    // The manager holds this object's address as the event's receiver, so a copy would not be
    // registered.
    ChatRecorder(const ChatRecorder&) = delete;
    ChatRecorder& operator=(const ChatRecorder&) = delete;

    std::vector<std::wstring> kLines;

private:
    void OnLine(void* pPayload)
    {
        const sCHAT_MSG& kMessage = *static_cast<sCHAT_MSG*>(pPayload);
        // Other system messages are dropped. Tests can then compare the whole of kLines with the
        // lines they expect.
        if (kMessage.nKind == 0 && kMessage.nCode == 3339)
            kLines.push_back(kMessage.strText);
    }
};

// Each pair in braces is one effect entry, with the effect type first. In the skills from 4006 on,
// the last two digits of the id repeat the type that matters: 4033 has type 33.
std::vector<CsSkillMng::sINFO> Skills()
{
    return {
        Skill(kHoldSkill, 0.0f, 2, { { 1, 0 }, { 39, cBuffList::kHoldEffectClass } }),
        Skill(kPlainSkill, 0.0f, 2, { { 1, 0 }, { 6, 1 } }),
        Skill(4033, 0.0f, 2, { { 0, 0 }, { 33, 1 } }),
        Skill(4039, 0.0f, 2, { { 0, 0 }, { 39, 1 } }),
        Skill(4040, 0.0f, 2, { { 0, 0 }, { 40, 1 } }),
        Skill(4037, 0.0f, 2, { { 0, 0 }, { 37, 1 } }),
        Skill(4006, 0.0f, 2, { { 0, 0 }, { 6, 1 } }),
    };
}

// The second argument picks the list: 1 for buffs, 2 for debuffs, 3 for system effects, and 7 for
// a type without a list. The skill, the hold level and the effect name follow. Buffs 40165, 40167
// and 39 share skill 4039, so what they show can differ only by the buff itself.
std::vector<CsBuffMng::sBUFF_INFO> Buffs()
{
    return {
        Buff(1, 1), Buff(2, 1), Buff(3, 3), Buff(4, 7),
        Buff(11, 2), Buff(12, 2), Buff(13, 2),
        Buff(21, 2, kHoldSkill, 1), Buff(23, 2, kHoldSkill, 3), Buff(24, 2, kPlainSkill, 2),
        Buff(25, 2, kMissingSkill, 2),
        Buff(33, 1, 4033, 0, "Ting"), Buff(40165, 2, 4039, 0, "Stun"), Buff(40167, 2, 4039, 0, "Stone"),
        Buff(39, 2, 4039, 0, "Slow"), Buff(40, 1, 4040, 0, "Up"), Buff(37, 1, 4037, 0, "Once"),
        Buff(6, 1, 4006, 0, "Other"),
    };
}

// Gives a cBuffList an owner and a separate target, a clock the test sets by hand and its own
// shading manager. Times passed to AddBuff are end times on that clock, which starts at 10, so an
// end of 50 leaves 40 seconds.
class BuffListTest : public testing::Test
{
protected:
    BuffListTest()
        : m_kTables(Skills(), {}, Buffs()), m_kOwner(kPartnerRTTI, 1, 6, L"Owner", m_kSeam.kCalls),
          m_kTarget(kPartnerRTTI, 1, 7, L"Target", m_kSeam.kCalls), m_pSavedShading(g_pSEffectMgr)
    {
        // Placing the characters in the seam lets the list find them again from the plain ids it
        // is given.
        m_kSeam.Place(1, m_kOwner);
        m_kSeam.Place(1, m_kTarget);
        m_kList.Init(&m_kOwner);
        m_kClock.now = 10;
        // Replaces the global shading manager for the test. The destructor puts the saved one
        // back.
        g_pSEffectMgr = &m_kShading;
    }
    ~BuffListTest() override
    {
        // The target's shadings are taken off while both the target and this manager still exist.
        m_kShading.RemoveEffectsOf(&m_kTarget);
        g_pSEffectMgr = m_pSavedShading;
    }

    static std::vector<uint16_t> Ids(const cBuffList::BuffList& kList)
    {
        std::vector<uint16_t> kIds;
        for (const cBuffList::sBUFF& kEntry : kList)
            kIds.push_back(kEntry.pBuff->nID);
        return kIds;
    }
    uint32_t TargetID() { return static_cast<uint32_t>(m_kTarget.GetID()); }

    // Declared first, because both characters are constructed with a reference to its call log.
    test::FakeCharacters m_kSeam;
    test::FixedServerClock m_kClock{0};
    ChatRecorder m_kChat;
    GameTables m_kTables;
    FakeCharacter m_kOwner;
    FakeCharacter m_kTarget;
    SEffectMgr m_kShading;
    SEffectMgr* m_pSavedShading;
    cBuffList m_kList;
};

TEST_F(BuffListTest, EntriesAreKeptByEndTimeWithEqualEndsInArrivalOrderAndPermanentOnesLast)
{
    // Debuff 11 ends at 50, and 12 and 13 both at 20, which gives 12, 13, 11. The permanent buff 1
    // arrives before buff 2 and still sorts behind it.
    EXPECT_TRUE(m_kList.AddBuff(11, 0, 50, 1, 0));
    EXPECT_TRUE(m_kList.AddBuff(12, 0, 20, 1, 0));
    EXPECT_TRUE(m_kList.AddBuff(13, 0, 20, 1, 0));
    EXPECT_TRUE(m_kList.AddBuff(1, 0, cBuffList::kPermanent, 2, 9));
    EXPECT_TRUE(m_kList.AddBuff(2, 0, 30, 0, 0));

    EXPECT_EQ(Ids(m_kList.GetDebuffs()), (std::vector<uint16_t>{ 12, 13, 11 }));
    EXPECT_EQ(Ids(m_kList.GetBuffs()), (std::vector<uint16_t>{ 2, 1 }));
    // The end at 20 less the clock's 10. Remaining time and full duration are equal until an
    // update runs at a later time.
    EXPECT_EQ(m_kList.GetDebuffs().front().nRemain, 10);
    EXPECT_EQ(m_kList.GetDebuffs().front().nDuration, 10);
    EXPECT_FALSE(m_kList.AddBuff(999, 0, 50, 1, 0)) << "not in the buff table";
    EXPECT_TRUE(m_kList.AddBuff(4, 0, 50, 1, 0)) << "a type without a list is accepted";
    EXPECT_FALSE(m_kList.HasBuff(4)) << "but not kept";
}

TEST_F(BuffListTest, APermanentBuffHasRemainingMinusOneAndNeverCountsDown)
{
    m_kList.AddBuff(1, 0, cBuffList::kPermanent, 0, 0);
    // Far beyond any end time used here, so a permanent entry handled as an ordinary one would be
    // removed by this update.
    m_kClock.now = 100000;
    m_kList.Update();

    ASSERT_TRUE(m_kList.HasBuff(1));
    EXPECT_EQ(m_kList.FindBuff(1)->nRemain, -1);
}

TEST_F(BuffListTest, HoldDebuffsOfLevelsOneAndThreeHoldAtLevelThreeUntilTheyLeave)
{
    m_kList.AddBuff(21, 0, 100, 0, 0);
    m_kList.AddBuff(23, 0, 100, 0, 0);
    m_kList.AddBuff(24, 0, 100, 0, 0); // level 2, but its skill does not hold
    // The highest level among the debuffs that hold, not their sum or the latest one added.
    EXPECT_EQ(m_kList.GetHoldLevel(), 3);
    // With both levels the flags are 0x1111. After 23 leaves, 0x11 remains for level 1, so level 3
    // accounts for the 0x1100 part. Control stays locked until the last holding debuff is gone.
    EXPECT_EQ(m_kList.GetHoldFlags(), 0x1111u);
    EXPECT_TRUE(m_kOwner.IsControlLocked(0));

    m_kList.RemoveBuff(23);
    EXPECT_EQ(m_kList.GetHoldFlags(), 0x11u);
    EXPECT_TRUE(m_kOwner.IsControlLocked(0));

    m_kList.RemoveBuff(21);
    EXPECT_EQ(m_kList.GetHoldFlags(), 0u);
    EXPECT_FALSE(m_kOwner.IsControlLocked(0));
}

TEST_F(BuffListTest, ADebuffWhoseSkillTheTableLacksHoldsNothingAndQueuesNoReaction)
{
    // Buff 25 carries level 2, but without a skill entry there is no effect class to mark it as a
    // hold.
    m_kList.AddBuff(25, 0, 100, 0, 0);
    m_kList.Update();
    EXPECT_EQ(m_kList.GetHoldLevel(), 0);
    EXPECT_EQ(m_kList.GetHoldFlags(), 0u);
    EXPECT_EQ(CsC_GetAttackProp(&m_kOwner)->GetInfoCount(), 0u);

    m_kList.AddBuff(21, 0, 100, 0, 0);
    // The first update queues the reaction. The second finds it still pending and adds no other.
    m_kList.Update();
    m_kList.Update();
    EXPECT_EQ(CsC_GetAttackProp(&m_kOwner)->GetInfoCount(), 1u) << "one hold reaction while one is pending";
    EXPECT_TRUE(CsC_GetAttackProp(&m_kOwner)->HasDamageCode());
}

TEST_F(BuffListTest, TwoDebuffsEndingInTheSameSecondLeaveInConsecutiveUpdates)
{
    m_kList.AddBuff(11, 0, 15, 0, 0);
    m_kList.AddBuff(12, 0, 15, 0, 0);
    m_kList.AddBuff(13, 0, 40, 0, 0);
    m_kClock.now = 15;

    // An update that removes an expired entry does not go on to the later ones. Only 11 leaves,
    // although 12 is due as well, and 13 keeps its old remaining time of 40 - 10 = 30.
    m_kList.Update();
    EXPECT_EQ(Ids(m_kList.GetDebuffs()), (std::vector<uint16_t>{ 12, 13 }));
    m_kList.Update();
    EXPECT_EQ(Ids(m_kList.GetDebuffs()), (std::vector<uint16_t>{ 13 }));
    EXPECT_EQ(m_kList.GetDebuffs().front().nRemain, 30) << "waits for the next update";
    // Nothing expires now, so the update reaches 13 and sets it to 40 - 15 = 25.
    m_kList.Update();
    EXPECT_EQ(m_kList.GetDebuffs().front().nRemain, 25);
}

TEST_F(BuffListTest, ADebuffPastItsEndLeavesAtTheNextUpdate)
{
    m_kList.AddBuff(11, 0, 15, 0, 0);
    // The clock jumps over the end at 15, so removal cannot depend on hitting that second exactly.
    m_kClock.now = 22;
    m_kList.Update();
    EXPECT_FALSE(m_kList.HasBuff(11));
}

TEST_F(BuffListTest, LookUpsFindSystemEffectsAndRemovalOfAllLeavesThem)
{
    m_kList.AddBuff(3, 0, 50, 0, 0);
    m_kList.AddBuff(1, 0, 50, 0, 0);
    m_kList.AddBuff(11, 0, 50, 0, 0);
    EXPECT_TRUE(m_kList.HasBuff(3));
    // The pointer leads to the entry in the list itself and not to a copy.
    EXPECT_EQ(m_kList.FindBuff(3), &m_kList.GetSystemEffects().front());
    EXPECT_EQ(m_kList.FindBuff(2), nullptr);

    m_kList.RemoveAllBuffsAndDebuffs();
    EXPECT_TRUE(m_kList.GetBuffs().empty());
    EXPECT_TRUE(m_kList.GetDebuffs().empty());
    EXPECT_TRUE(m_kList.HasBuff(3));
    // Unlike RemoveAllBuffsAndDebuffs, Clear also empties the system effects.
    m_kList.Clear();
    EXPECT_FALSE(m_kList.HasBuff(3));
}

TEST_F(BuffListTest, OneDueTimedKeyLeavesPerUpdate)
{
    m_kList.SetTimedKey(1, 5);
    m_kList.SetTimedKey(2, 8);
    m_kList.SetTimedKey(3, 50);
    // Setting a key again changes its time in place, so three entries remain and the third is due
    // at 60.
    m_kList.SetTimedKey(3, 60);
    ASSERT_EQ(m_kList.GetTimedKeys().size(), 3u);
    EXPECT_EQ(m_kList.GetTimedKeys()[2].second, 60u);

    // Keys 1 and 2 are both due at clock 10, but each update takes off one. The third update finds
    // nothing due and leaves key 3.
    m_kList.Update();
    EXPECT_EQ(m_kList.GetTimedKeys().size(), 2u);
    m_kList.Update();
    ASSERT_EQ(m_kList.GetTimedKeys().size(), 1u);
    m_kList.Update();
    EXPECT_EQ(m_kList.GetTimedKeys().front().first, 3);
    m_kList.ClearTimedKeys();
    EXPECT_TRUE(m_kList.GetTimedKeys().empty());
}

TEST_F(BuffListTest, EachSkillEffectTypeShowsItsEffectShadingAndSound)
{
    struct sCASE
    {
        uint32_t nBuff;
        bool bLoop;
        // The attach flags expected of the loop effect. They are compared only when there is one,
        // so not for buffs 37 and 6.
        uint32_t dwFlags;
        bool bShading;
        const char* szSound; // null: none
    };
    const sCASE kCases[] = {
        { 33, true, 0x10011, false, "game\\ting~.wav" },
        { 40165, true, 0x30011, false, "game\\Stun.wav" },
        { 40167, true, 0x11, true, "game\\Petrify.wav" },
        { 39, true, 0x11, false, nullptr },
        { 40, true, 0x11, false, "Game\\Character_levelup_01.wav" },
        { 37, false, 16, false, nullptr },
        { 6, false, 16, false, "Game\\Character_levelup_01.wav" },
    };
    CsC_EffectProp* pEffects = m_kTarget.GetEffectProp();
    ASSERT_NE(pEffects, nullptr);
    // Every case runs silent first and then with sound, because the switch decides about the
    // one-shot effect as well as the sound.
    for (const bool bSound : { false, true }) {
        m_kList.SetEffectSound(bSound ? 1 : 0);
        for (const sCASE& kCase : kCases) {
            m_kSeam.kCalls.clear();
            const int32_t nFreeBefore = pEffects->GetFreeEffectCount();
            m_kList.ShowBuffEffect(g_pBuffMng->FindBuff(kCase.nBuff), kCase.nBuff, TargetID());

            const CsC_EffectObject* pLoop = pEffects->FindBuffEffect(static_cast<int32_t>(kCase.nBuff));
            EXPECT_EQ(pLoop != nullptr, kCase.bLoop) << kCase.nBuff;
            if (pLoop != nullptr) {
                EXPECT_EQ(pLoop->GetAttach(), kCase.dwFlags) << kCase.nBuff;
            }
            // The free effect count is allowed to grow by one for a looping buff. Growth beyond
            // that, or any growth without a loop, means that a one-shot effect was added.
            const bool bOneShot = pEffects->GetFreeEffectCount() > nFreeBefore + (kCase.bLoop ? 1 : 0);
            EXPECT_EQ(bOneShot, !kCase.bLoop && bSound) << kCase.nBuff;
            const SEffectMgr::CShaderEffect_Base* pShading = m_kShading.GetEffect(SEffectMgr::KIND_COLOR, &m_kTarget);
            // The null check comes first: most cases leave the target without a colour shading.
            EXPECT_EQ(pShading != nullptr && pShading->m_kDesc.nID == 40167, kCase.bShading) << kCase.nBuff;
            // The fake character logs each sound as its name, the word sound and the path, so a
            // silent case must leave the log empty.
            const std::vector<std::string> kSounds =
                bSound && kCase.szSound != nullptr ? std::vector<std::string>{ std::string("Target sound ") + kCase.szSound }
                                                   : std::vector<std::string>{};
            EXPECT_EQ(m_kSeam.kCalls, kSounds) << kCase.nBuff;

            // The loop and the shading are taken off after each case, so the next one cannot find
            // something left by this one.
            pEffects->RemoveBuffEffect(static_cast<int32_t>(kCase.nBuff));
            m_kShading.RemoveShaderEffect(&m_kTarget);
        }
    }
}

TEST_F(BuffListTest, AnEffectPathIsLoggedForPartnersAndMonstersOnly)
{
    FakeCharacter kTamer(kTamerRTTI, 2, 8, L"Tamer", m_kSeam.kCalls);
    m_kSeam.Place(2, kTamer);
    // Buff 33 has a skill and an effect, so only the target being a tamer keeps its path out of
    // the log.
    m_kList.ShowBuffEffect(g_pBuffMng->FindBuff(33), 33, static_cast<uint32_t>(kTamer.GetID()));
    m_kList.ShowBuffEffect(g_pBuffMng->FindBuff(40165), 40165, TargetID());
    m_kList.ShowBuffEffect(g_pBuffMng->FindBuff(1), 1, TargetID()); // no skill: nothing

    EXPECT_EQ(m_kChat.kLines, (std::vector<std::wstring>{ L"EffectPath : System\\DeBuff\\Stun.nif" }));
}

TEST_F(BuffListTest, RemovingABuffTakesItsLoopEffectAndShadingOffTheTargetAndLogsBoth)
{
    // With a target id given, the effect and the shading appear in AddBuff itself, without waiting
    // for an update.
    m_kList.AddBuff(40167, TargetID(), 100, 0, 0);
    ASSERT_NE(m_kTarget.GetEffectProp()->FindBuffEffect(40167), nullptr);
    ASSERT_NE(m_kShading.GetEffect(SEffectMgr::KIND_COLOR, &m_kTarget), nullptr);
    // Showing the effect on a partner has just logged its path. That line is dropped so that only
    // the removal's lines are compared.
    m_kChat.kLines.clear();

    m_kList.RemoveBuff(40167);

    EXPECT_EQ(m_kTarget.GetEffectProp()->FindBuffEffect(40167), nullptr);
    EXPECT_EQ(m_kShading.GetEffect(SEffectMgr::KIND_COLOR, &m_kTarget), nullptr);
    const std::wstring strTarget = std::to_wstring(TargetID());
    // The order is part of the check: the loop effect's line comes before the shading's.
    EXPECT_EQ(m_kChat.kLines, (std::vector<std::wstring>{
                                  L"Delete LoopEffect BuffID : 40167 / TargetID : " + strTarget,
                                  L"Delete SEffect Shading TargetID : " + strTarget }));
}

} // namespace
