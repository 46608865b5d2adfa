// The partner creature: requests that arrive while its model loads, its battle states, the evolution
// timeline, the decoration effect bands, riding and the evolution limit areas.
#include "CharMngTestSupport.h"
#include "PelkoTestSupport.h"
#include "WorldTestSupport.h"

#include "client/object/CsC_EffectProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/ICharacters.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeWorld.h"

#include "engine/main/object/NiSharedString.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

using namespace pelko_test;
using world_test::EventRecorder;
using world_test::ScopedCharMng;

namespace {

int Count(const std::vector<int>& kIDs, int nID)
{
    return static_cast<int>(std::count(kIDs.begin(), kIDs.end(), nID));
}

bool HasSlot(CPelko& kPelko, int32_t nSlot)
{
    return kPelko.GetEffectProp()->GetSlotEffect(nSlot) != nullptr;
}

// The partner in the manager's partner table while it lives (the manager's model changes reach it).
class TableEntry
{
public:
    // Registers the partner under its m_nIDX, which must not change while the entry lives, because
    // the destructor reads it again to remove the same slot. Declare the entry after the manager
    // and the partner, so that it is destroyed before either of them.
    TableEntry(CCharMng& kManager, CPelko& kPelko) : m_kManager(kManager), m_kPelko(kPelko)
    {
        kManager.AddPelko(kPelko.m_nIDX, &kPelko);
    }
    ~TableEntry() { m_kManager.Pelkos().Remove(m_kPelko.m_nIDX); }
    // A copy would remove the same index a second time.
    TableEntry(const TableEntry&) = delete;
    TableEntry& operator=(const TableEntry&) = delete;

private:
    CCharMng& m_kManager;
    CPelko& m_kPelko;
};

// Answers the team question: team 1 is the player's.
struct TeamAnswer
{
    int nQuestions = 0;
    // The answer travels back inside the payload: nResult becomes 1 for team 1 and 0 for any other
    // team.
    void OnQuery(void* pPayload)
    {
        auto* pQuery = static_cast<CPelko::sTEAM_QUERY*>(pPayload);
        pQuery->nResult = pQuery->nTeam == 1 ? 1 : 0;
        ++nQuestions;
    }
};

// A model root with named bones at their translations.
NiPointer<NiNode> Skeleton(const std::vector<std::pair<const char*, NiPoint3>>& kBones)
{
    NiPointer<NiNode> spRoot = new NiNode;
    for (const auto& [szName, kAt] : kBones) {
        NiNode* pBone = new NiNode;
        pBone->SetName(NiSharedString(szName));
        pBone->SetTranslate(kAt);
        spRoot->AttachChild(pBone);
    }
    // Computes the world transforms from the translations set above; until then they do not
    // reflect them.
    spRoot->Update(0.0f, true);
    return spRoot;
}

// The slot must already hold an effect, since the pointer is dereferenced without a check.
NiPoint3 SlotPos(CPelko& kPelko, int32_t nSlot)
{
    return kPelko.GetEffectProp()->GetSlotEffect(nSlot)->GetPos();
}

// The tables and the fake world are built anew for each test and exist before the partners in its
// body, which they also outlive.
class PelkoTest : public testing::Test
{
protected:
    PelkoTables m_kTables;
    test::FakeWorld m_kWorld;
};

} // namespace

// --- requests while loading ---

TEST_F(PelkoTest, TwoEvolutionsReceivedWhileLoadingAreReplayedOnePerCompletedLoadInOrder)
{
    ScopedCharMng kScope;
    TestPelko kPelko;
    TableEntry kEntry(kScope.kManager, kPelko);

    // False means the request was queued rather than started: the partner has not been marked
    // loaded yet.
    EXPECT_FALSE(kPelko.StartEvolution(kEvolved, 0));
    EXPECT_FALSE(kPelko.StartEvolution(kSecondEvolved, 0));
    ASSERT_EQ(kPelko.GetRequestCount(), 2u);
    EXPECT_EQ(kPelko.GetBattleState(), CPelko::BS_IDLE) << "nothing starts before the model is there";

    EXPECT_EQ(kPelko.CompleteLoad(), 0) << "a replay skips the post-load work of its frame";
    EXPECT_EQ(kPelko.GetBattleState(), CPelko::BS_EVOLUTION);
    EXPECT_EQ(kPelko.GetPendingModelId(), kEvolved);
    EXPECT_EQ(kPelko.GetRequestCount(), 1u) << "the second waits for the reload the first causes";

    // At 0.1 per frame the timeline takes about 3.4, so 60 frames are ample; the limit only stops
    // a stuck evolution from looping forever.
    for (int i = 0; i < 60 && kPelko.GetBattleState() == CPelko::BS_EVOLUTION; ++i)
        kPelko.UpdateEvolution(0.1f);
    EXPECT_EQ(kPelko.kModelChanges, (std::vector<uint32_t>{ kEvolved }));

    // Stands for the reload caused by the model change just recorded, and it releases the second
    // request.
    EXPECT_EQ(kPelko.CompleteLoad(), 0);
    EXPECT_EQ(kPelko.GetPendingModelId(), kSecondEvolved);
    EXPECT_EQ(kPelko.GetBattleState(), CPelko::BS_EVOLUTION);
    EXPECT_EQ(kPelko.GetRequestCount(), 0u);
}

TEST_F(PelkoTest, WithNothingQueuedTheFirstCompletedLoadShowsEveryDecorationOnce)
{
    EventRecorder kEvents({ GE_TEAM_QUERY });
    TeamAnswer kAnswer;
    g_pGameEventMng->AddEvent(GE_TEAM_QUERY, &kAnswer, &TeamAnswer::OnQuery);
    // The play mode is a global shared with other tests, so it is put back at the end, after the
    // inner block has destroyed the partner.
    const int32_t nSavedMode = g_nPlayMode;
    g_nPlayMode = 2;
    {
        TestPelko kPelko(kAuraType);
        // Gives each decoration its own reason to appear: level 50 is above the last bare level
        // 45, one enchant word is 12, the scale is 1.2, and the team is 1. The aura comes from the
        // partner's type.
        kPelko.GetBaseStat()->m_nLevel = 50;
        kPelko.GetEnchantStat()->anWord[1] = 12;
        kPelko.m_fUserScale = 1.2f;
        kPelko.SetTeam(1);

        // Returns 1 here because no request was replayed, unlike the 0 of a load that starts a
        // queued evolution.
        EXPECT_EQ(kPelko.CompleteLoad(), 1);
        for (int32_t nSlot : { CPelko::SLOT_LEVEL, CPelko::SLOT_ENCHANT, CPelko::SLOT_SIZE, CPelko::SLOT_TEAM, CPelko::SLOT_AURA })
            EXPECT_TRUE(HasSlot(kPelko, nSlot)) << nSlot;
        // Counts the questions over the whole block, so one asked by SetTeam before the load would
        // show up as a second.
        EXPECT_EQ(Count(kEvents.kFired, GE_TEAM_QUERY), 1);
        EXPECT_EQ(kPelko.GetAuraBoneName(), "Bip01 L Toe0");
    }
    g_nPlayMode = nSavedMode;
}

// --- battle states ---

TEST_F(PelkoTest, BattleDuringAnEvolutionWaitsForItsEndAndFiresOnce)
{
    EventRecorder kEvents({ GE_PARTNER_BATTLE_START, GE_PARTNER_BATTLE_END });
    ScopedCharMng kScope;
    TestPelko kPelko;
    TableEntry kEntry(kScope.kManager, kPelko);
    kPelko.MarkLoaded();

    ASSERT_TRUE(kPelko.StartEvolution(kEvolved, 0));
    // The evolution keeps the current state; the battle is only noted as the state to restore when
    // the timeline ends.
    kPelko.SetBattle();
    EXPECT_EQ(kPelko.GetBattleState(), CPelko::BS_EVOLUTION);
    EXPECT_EQ(kPelko.GetRestoreState(), CPelko::BS_BATTLE);

    bool bEnded = false;
    for (int i = 0; i < 60 && !bEnded; ++i)
        bEnded = kPelko.UpdateEvolution(0.1f);
    ASSERT_TRUE(bEnded);
    EXPECT_EQ(kPelko.GetBattleState(), CPelko::BS_BATTLE);
    // Both battle events are recorded, so this also proves that the evolution neither announced
    // the start twice nor fired an end.
    EXPECT_EQ(kEvents.kFired, (std::vector<int>{ GE_PARTNER_BATTLE_START }));
}

TEST_F(PelkoTest, AnEvolutionDuringADegenerationKeepsItButTakesTheNewModelAndRestarts)
{
    TestPelko kPelko;
    kPelko.MarkLoaded();
    ASSERT_TRUE(kPelko.StartDegeneration(kEvolved));
    // Moves the timer off zero; otherwise the reset checked below would pass without anything
    // having been reset.
    kPelko.UpdateDegeneration(0.1f);
    ASSERT_GT(kPelko.GetStepTimer(), 0.0f);

    // Accepted, although the state stays BS_DEGENERATION: only the target model is replaced, and
    // the steps begin again from 0.
    EXPECT_TRUE(kPelko.StartEvolution(kSecondEvolved, 0));
    EXPECT_EQ(kPelko.GetBattleState(), CPelko::BS_DEGENERATION);
    EXPECT_EQ(kPelko.GetPendingModelId(), kSecondEvolved);
    EXPECT_EQ(kPelko.GetStepIndex(), 0);
    EXPECT_EQ(kPelko.GetStepTimer(), 0.0f);
}

TEST_F(PelkoTest, ADeadPartnerIgnoresBattleEndAndDyingFromBattleEndsTheBattle)
{
    EventRecorder kEvents({ GE_PARTNER_BATTLE_END });
    TestPelko kPelko;
    kPelko.SetBattle();
    kPelko.SetDieStat();
    // The end event comes from dying itself, as SetBattleEnd has not been called yet.
    EXPECT_EQ(kEvents.kFired, (std::vector<int>{ GE_PARTNER_BATTLE_END }));
    EXPECT_TRUE(kPelko.IsDead());
    EXPECT_EQ(kPelko.GetBaseStat()->GetHP(), 0);
    EXPECT_EQ(kPelko.kAnimations.back(), 901509);

    // Emptied so that any animation started by SetBattleEnd would be noticed.
    kPelko.kAnimations.clear();
    kPelko.SetBattleEnd();
    EXPECT_TRUE(kPelko.IsDead());
    EXPECT_EQ(kPelko.GetRestoreState(), CPelko::BS_DEAD);
    EXPECT_TRUE(kPelko.kAnimations.empty());
    EXPECT_EQ(kEvents.kFired.size(), 1u);
}

// --- the evolution timeline ---

TEST_F(PelkoTest, EvolutionStepsFollowTheTimerAndChangeTheModelOnce)
{
    ScopedCharMng kScope;
    TestPelko kPelko;
    TableEntry kEntry(kScope.kManager, kPelko);
    kPelko.MarkLoaded();
    ASSERT_TRUE(kPelko.StartEvolution(kEvolved, 0));
    EXPECT_EQ(kPelko.kAnimations.back(), 901701);
    // The opening animation runs at half speed.
    EXPECT_FLOAT_EQ(kPelko.kSpeeds.back(), 0.5f);

    // The expected frames from the same float sums: step 0 ends at the first t > 1.0; the next frame
    // ends step 1 (t was not reduced); then t > 0.8 and t > 1.6, each after a subtraction.
    float t = 0.0f;
    int nStep0End = 0;
    // Counts frames by repeating the same additions instead of dividing, because 0.1f is inexact
    // and rounding decides whether a sum passes its limit. In plain float arithmetic ten additions
    // give slightly more than 1.0, so step 0 ends at frame 10, step 1 at 11, step 2 at 18 and the
    // whole evolution at 34.
    while (!(t > 1.0f)) {
        t += 0.1f;
        ++nStep0End;
    }
    const int nStep1End = nStep0End + 1;
    // Repeats the frame that ends step 1: the timer still holds step 0's time, grows by one more
    // tick to about 1.1, and only then loses 1.0, leaving about 0.1 for step 2.
    t += 0.1f;
    t -= 1.0f;
    int nStep2End = nStep1End;
    while (!(t > 0.8f)) {
        t += 0.1f;
        ++nStep2End;
    }
    t -= 0.8f;
    int nEnd = nStep2End;
    while (!(t > 1.6f)) {
        t += 0.1f;
        ++nEnd;
    }

    for (int nFrame = 1; nFrame <= nEnd; ++nFrame) {
        const bool bEnded = kPelko.UpdateEvolution(0.1f);
        // Each end frame already belongs to the following step: with ends at 10, 11 and 18, frame
        // 9 is step 0, frame 10 is step 1, frames 11 to 17 are step 2 and frame 18 is step 3.
        const int nExpectedStep = nFrame < nStep0End ? 0 : nFrame < nStep1End ? 1 : nFrame < nStep2End ? 2 : 3;
        // The last frame is left out because the evolution is over by then and its step index is
        // not part of what is checked.
        if (nFrame < nEnd) {
            EXPECT_EQ(kPelko.GetStepIndex(), nExpectedStep) << "frame " << nFrame;
        }
        EXPECT_EQ(bEnded, nFrame == nEnd) << "frame " << nFrame;
        // The model changes when step 2 ends, not when the evolution ends, and the count must stay
        // at 1 through all of step 3.
        EXPECT_EQ(kPelko.kModelChanges.size(), nFrame >= nStep2End ? 1u : 0u) << "frame " << nFrame;
    }
    EXPECT_EQ(kPelko.kModelChanges, (std::vector<uint32_t>{ kEvolved }));
    EXPECT_EQ(kPelko.GetBattleState(), CPelko::BS_IDLE);
    EXPECT_EQ(kPelko.kAnimations.back(), 901104) << "standing";
}

TEST_F(PelkoTest, TheJointFormFollowsTheJointFlagWithAPartnerOrKindTwo)
{
    struct sCASE
    {
        uint32_t nTarget;
        int32_t nState;
        int32_t nAniID;
    };
    // kJointFlagOnly has the flag but neither a partner nor kind two, so it falls back to the
    // ordinary evolution, just like kEvolved, the plain target.
    const sCASE kCases[] = {
        { kJointByPartner, CPelko::BS_JOINT_EVOLUTION, 901703 },
        { kJointByKind, CPelko::BS_JOINT_EVOLUTION, 901703 },
        { kJointFlagOnly, CPelko::BS_EVOLUTION, 901701 },
        { kEvolved, CPelko::BS_EVOLUTION, 901701 },
    };
    for (const sCASE& kCase : kCases) {
        // A new partner for each case, since an evolution already under way would change how the
        // next one is handled.
        TestPelko kPelko;
        kPelko.MarkLoaded();
        ASSERT_TRUE(kPelko.StartEvolution(kCase.nTarget, 0));
        EXPECT_EQ(kPelko.GetBattleState(), kCase.nState) << kCase.nTarget;
        EXPECT_EQ(kPelko.kAnimations.back(), kCase.nAniID) << kCase.nTarget;
    }
}

TEST_F(PelkoTest, TheEvolutionEffectIsTheCapsulesTheBurstOrThePlainOne)
{
    EXPECT_EQ(CPelko::EvolutionEffectFile(kEvolved), "System/Pelko_Evo.nif");
    // The model number appears twice in the path, as the folder and as the file name.
    EXPECT_EQ(CPelko::EvolutionEffectFile(71016), "System\\CapsuleEvo\\Burst_71016\\Burst_71016.nif");
    EXPECT_EQ(CPelko::EvolutionEffectFile(kCapsule), "System/Pelko_Evo.nif") << "no item table: the plain one";
}

// --- decoration effects ---

TEST_F(PelkoTest, EffectBandsChooseTheirFiles)
{
    struct sCASE
    {
        const char* szWhat;
        const char* szFile; // null: the slot is cleared
    };
    // Runs the four words through CountEnchant on a temporary partner. The returned file name is
    // read after that partner is gone, so it must not point into it.
    auto Enchant = [](int32_t a, int32_t b, int32_t c, int32_t d) {
        TestPelko kPelko;
        kPelko.GetEnchantStat()->anWord[1] = a;
        kPelko.GetEnchantStat()->anWord[2] = b;
        kPelko.GetEnchantStat()->anWord[3] = c;
        kPelko.GetEnchantStat()->anWord[4] = d;
        return CPelko::EnchantEffectFile(kPelko.CountEnchant());
    };
    // The first string is a part of the expected file name or, if it contains a space, a label for
    // a case with no file. Levels 45 and 46 lie on either side of the lowest band, and 80 and 99
    // share one. Four words of 3 add up to 12 but show nothing, while a single 12 gets Pupple_K12,
    // so the plain sum does not decide.
    const std::pair<const char*, const char*> kCases[] = {
        { "level 45", CPelko::LevelEffectFile(45, 0) },
        { "Green_L02", CPelko::LevelEffectFile(46, 0) },
        { "Red_L01", CPelko::LevelEffectFile(80, 0) },
        { "Red_L01", CPelko::LevelEffectFile(99, 0) },
        { "type 7", CPelko::LevelEffectFile(80, 7) },
        { "Red_K16", Enchant(15, 15, 0, 0) },
        { "Enchant_K60", Enchant(15, 15, 15, 15) },
        { "Pupple_K12", Enchant(12, 0, 0, 0) },
        { "enchant 3", Enchant(3, 3, 3, 3) },
        { "Pupple_D03", CPelko::SizeEffectFile(1.1999999f) },
        { "scale 1.09", CPelko::SizeEffectFile(1.09f) },
    };
    for (const auto& [szExpected, szFile] : kCases) {
        const bool bCleared = std::strchr(szExpected, ' ') != nullptr;
        if (bCleared) {
            EXPECT_EQ(szFile, nullptr) << szExpected;
        } else {
            // Stops the test on null, because strstr below needs a real string.
            ASSERT_NE(szFile, nullptr) << szExpected;
            EXPECT_NE(std::strstr(szFile, szExpected), nullptr) << szFile;
        }
    }
}

TEST_F(PelkoTest, WithThePartnerEffectOptionAtZeroEveryDecorationIsCleared)
{
    cResist kSettings;
    // Fills the slots first; without that, finding them empty after the option drops to 0 would
    // prove nothing.
    kSettings.m_Global.nPartnerEffects = 2;
    TestPelko kPelko(kAuraType);
    kPelko.MarkLoaded();
    kPelko.GetBaseStat()->m_nLevel = 80;
    kPelko.GetEnchantStat()->anWord[1] = 15;
    kPelko.GetEnchantStat()->anWord[2] = 15;
    kPelko.m_fUserScale = 1.3f;
    kPelko.RefreshEffects();
    for (int32_t nSlot : { CPelko::SLOT_LEVEL, CPelko::SLOT_ENCHANT, CPelko::SLOT_SIZE, CPelko::SLOT_AURA })
        EXPECT_TRUE(HasSlot(kPelko, nSlot)) << nSlot;

    kSettings.m_Global.nPartnerEffects = 0;
    kPelko.RefreshEffects();
    for (int32_t nSlot : { CPelko::SLOT_LEVEL, CPelko::SLOT_ENCHANT, CPelko::SLOT_SIZE, CPelko::SLOT_AURA })
        EXPECT_FALSE(HasSlot(kPelko, nSlot)) << nSlot;
}

TEST_F(PelkoTest, TheAuraBoneIsFiveCharactersFromBipAndTheLeftToe)
{
    // Takes \"Bip01\", the five characters starting at \"Bip\", and adds \" L Toe0\". What stands
    // before \"Bip\" is dropped, so the prefix may vary.
    EXPECT_EQ(CPelko::AuraBoneName("Pelko Bip01 Neck"), "Bip01 L Toe0");
    EXPECT_EQ(CPelko::AuraBoneName("Bip0"), "") << "fewer than five characters from Bip";
    EXPECT_EQ(CPelko::AuraBoneName("Head"), "");
    EXPECT_EQ(CPelko::AuraBoneName(nullptr), "");
}

TEST_F(PelkoTest, DecorationsFollowTheirBonesAndStayWhereABoneIsMissing)
{
    // Only the enchant effect's bone exists; the level effect's bone is left out on purpose.
    NiPointer<NiNode> spRoot = Skeleton({ { "Bip01 Head", NiPoint3(1.0f, 2.0f, 3.0f) } });
    TestPelko kPelko(kPlain);
    kPelko.MarkLoaded(spRoot);
    kPelko.GetBaseStat()->m_nLevel = 50;
    kPelko.GetEnchantStat()->anWord[1] = 5;
    kPelko.ShowLevelEffect();
    kPelko.ShowEnchantEffect();
    // Taken after the effect is shown and before PreUpdate, so that only PreUpdate could move it.
    const NiPoint3 kLevelBefore = SlotPos(kPelko, CPelko::SLOT_LEVEL);

    kPelko.PreUpdate();
    EXPECT_EQ(SlotPos(kPelko, CPelko::SLOT_ENCHANT), NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(SlotPos(kPelko, CPelko::SLOT_LEVEL), kLevelBefore) << "its bone \"Bip01 Spine\" is missing";
}

TEST_F(PelkoTest, TheAuraTakesXAndYFromTheEnchantBoneAndZFromTheToe)
{
    NiPointer<NiNode> spRoot =
        Skeleton({ { "Pelko Bip01 Neck", NiPoint3(4.0f, 5.0f, 6.0f) }, { "Bip01 L Toe0", NiPoint3(7.0f, 8.0f, 9.0f) } });
    TestPelko kPelko(kAuraType);
    kPelko.MarkLoaded(spRoot);
    kPelko.ShowQuorelAura();
    kPelko.PreUpdate();
    // x 4 and y 5 come from the neck bone and z 9 from the toe; the neck's own z of 6 is not used.
    EXPECT_EQ(SlotPos(kPelko, CPelko::SLOT_AURA), NiPoint3(4.0f, 5.0f, 9.0f));

    TestPelko kToeless(kAuraType);
    kToeless.MarkLoaded(Skeleton({ { "Pelko Bip01 Neck", NiPoint3(4.0f, 5.0f, 6.0f) } }));
    kToeless.ShowQuorelAura();
    kToeless.PreUpdate();
    // Without a toe bone z is 0, not the neck's 6, while x and y still follow the neck.
    EXPECT_EQ(SlotPos(kToeless, CPelko::SLOT_AURA), NiPoint3(4.0f, 5.0f, 0.0f));
}

// --- riding ---

TEST_F(PelkoTest, ARideIsRefusedWhenDeadRidingOrWithoutARideRecord)
{
    TestPelko kPlainPelko(kPlain);
    EXPECT_FALSE(kPlainPelko.StartRide()) << "no ride record";

    TestPelko kRider(kTiltRide);
    EXPECT_TRUE(kRider.StartRide());
    EXPECT_TRUE(kRider.IsRide());
    EXPECT_FALSE(kRider.StartRide()) << "already riding";

    // Uses the type that could ride above, so being dead is the only reason left for the refusal.
    TestPelko kDead(kTiltRide);
    kDead.SetDieStat();
    EXPECT_FALSE(kDead.StartRide());
    EXPECT_FALSE(kDead.IsRide());
}

TEST_F(PelkoTest, RideKindFiveTiltsPartnerAndTamerWithTheGround)
{
    ScopedCharMng kScope;
    world_test::TestCharacter* pTamer = kScope.Make(14, 2, 9);
    kScope.kManager.AddTamer(9, pTamer);
    TestPelko kPelko(kTiltRide);
    // Links the partner to the tamer by index: 9 is also the key under which the tamer was added
    // to the manager.
    kPelko.SetOwnerTamerIDX(9);
    kPelko.SetPos(100.0f, 40.0f, 0.0f);
    ASSERT_TRUE(kPelko.StartRide());
    EXPECT_FLOAT_EQ(kPelko.GetPos().x, pTamer->GetPos().x) << "placed at the tamer";
    // StartRide has moved the partner to the tamer, so the position has to be set again before the
    // slope is measured.
    kPelko.SetPos(100.0f, 40.0f, 0.0f);
    kPelko.SetRotation(0.0f); // facing (0, -1)

    kPelko.UpdateRideTilt();
    // Samples the ground 101 ahead and 101 behind along the facing. With y at 40 and facing (0,
    // -1) that is y -61 and y 141, 202 apart, and the pitch is the arctangent of the height
    // difference over that distance.
    const float fFront = m_kWorld.GetHeight(100.0f, 40.0f - 101.0f);
    const float fBack = m_kWorld.GetHeight(100.0f, 40.0f + 101.0f);
    const float fPitch = std::atan((fFront - fBack) / 202.0f);
    EXPECT_FLOAT_EQ(kPelko.m_fPitch, fPitch);
    EXPECT_FLOAT_EQ(pTamer->m_fPitch, fPitch);
    // Rules out flat ground, where a pitch that was never set could also match.
    EXPECT_NE(fPitch, 0.0f);
}

TEST_F(PelkoTest, EndingARideWithoutARideModelKeepsTheModel)
{
    TestPelko kPelko(kTiltRide);
    kPelko.MarkLoaded();
    ASSERT_TRUE(kPelko.StartRide());
    EXPECT_EQ(kPelko.kAnimations.back(), 901211) << "ridden idle";
    EXPECT_TRUE(kPelko.EndRide());
    EXPECT_FALSE(kPelko.IsRide());
    // This type rides on its own model, so ending the ride has nothing to change back and must not
    // cause a reload.
    EXPECT_EQ(kPelko.m_nModelID, kTiltRide);
    EXPECT_TRUE(kPelko.IsLoaded()) << "no model change";
    EXPECT_EQ(kPelko.GetRideRecord(), nullptr);
    EXPECT_FALSE(kPelko.EndRide()) << "no longer riding";
}

TEST_F(PelkoTest, ARideModelIsShownAndItsChangeQueuedWhileLoading)
{
    TestPelko kLoaded(kModelRide);
    kLoaded.MarkLoaded();
    ASSERT_TRUE(kLoaded.StartRide());
    EXPECT_FALSE(kLoaded.IsLoaded()) << "the ride model loads";
    // The ride replaces only the model on display; m_nModelID keeps naming the partner's own
    // record.
    EXPECT_EQ(kLoaded.m_nModelID, kModelRide) << "the table binding stays";

    TestPelko kLoading(kModelRide);
    // The ride itself begins at once even though the partner is not loaded; only the change of the
    // displayed model waits in the queue.
    ASSERT_TRUE(kLoading.StartRide());
    ASSERT_EQ(kLoading.GetRequestCount(), 1u);
    EXPECT_EQ(kLoading.GetRequest(0)->nKind, CPelko::REQ_DISPLAY_MODEL);
    EXPECT_EQ(kLoading.GetRequest(0)->nDisplayFlag, 31030u);
}

// --- evolution limit areas ---

TEST_F(PelkoTest, InsideALimitAreaThePartnerHoldsTheBuffOnceAndLosesItOutside)
{
    test::FakeMessageBoxes kMessages;
    TestPelko kPelko;
    kPelko.SetPos(10.0f, 10.0f, 0.0f);
    kPelko.CheckEvolutionLimitArea(kLimitMap);
    // The second check at the same place must not add the buff again.
    kPelko.CheckEvolutionLimitArea(kLimitMap);
    ASSERT_TRUE(kPelko.GetBuffList()->HasBuff(CPelko::kLimitAreaBuff));
    // Adds up all three lists, so a duplicate is caught whichever list it lands in.
    EXPECT_EQ(kPelko.GetBuffList()->GetBuffs().size() + kPelko.GetBuffList()->GetDebuffs().size() +
                  kPelko.GetBuffList()->GetSystemEffects().size(),
              1u);
    EXPECT_TRUE(kMessages.kPrinted.empty()) << "only the player's riding partner is told";

    kPelko.SetPos(900.0f, 0.0f, 0.0f);
    kPelko.CheckEvolutionLimitArea(kLimitMap);
    EXPECT_FALSE(kPelko.GetBuffList()->HasBuff(CPelko::kLimitAreaBuff));

    kPelko.SetPos(10.0f, 10.0f, 0.0f);
    // The position is one that gave the buff on kLimitMap, so only the map number 0 can keep it
    // away.
    kPelko.CheckEvolutionLimitArea(0);
    EXPECT_FALSE(kPelko.GetBuffList()->HasBuff(CPelko::kLimitAreaBuff)) << "no map loaded";
}

TEST_F(PelkoTest, ThePlayersRidingPartnerIsToldOnceInALimitArea)
{
    test::FakeMessageBoxes kMessages;
    CDataMng kData;
    CDataMng* pSaved = std::exchange(g_pDataMng, &kData);
    // Unlike TestPelko, this one counts as the player's own partner, and it must be riding for the
    // message to be sent.
    TestPelkoUser kPelko(kTiltRide);
    ASSERT_TRUE(kPelko.StartRide());
    // The partner stays inside the area for all three checks, yet only one message and one pending
    // request may result.
    for (int i = 0; i < 3; ++i)
        kPelko.CheckEvolutionLimitArea(kLimitMap);
    g_pDataMng = pSaved;
    EXPECT_EQ(kMessages.kPrinted, (std::vector<int>{ CPelko::kLimitAreaMessage }));
    EXPECT_EQ(kData.GetServerSync().GetPendingCount(CPelko::kLimitAreaRequest), 1) << "one ride-off request waits";
}

// --- the manager's partners ---

TEST_F(PelkoTest, TheCharactersAnswersForPartners)
{
    ScopedCharMng kScope;
    world_test::TestCharacter* pTamer = kScope.Make(14, 2, 9);
    kScope.kManager.AddTamer(9, pTamer);
    TestPelko kPelko(kTiltRide);
    kPelko.SetOwnerTamerIDX(9);
    ICharacters& kSeam = GetCharacters();

    // Found through the owner index 9, which leads to the tamer registered in the manager.
    EXPECT_EQ(kSeam.GetTamerOfPartner(&kPelko), pTamer);
    EXPECT_EQ(kSeam.GetBuffList(&kPelko), kPelko.GetBuffList());
    EXPECT_EQ(kSeam.GetLabel(&kPelko), kPelko.GetLabel());
    kSeam.SetLabelAway(&kPelko, true);
    EXPECT_TRUE(kPelko.GetLabel()->HasFlag(cCharLabel::FLAG_AWAY));
    kSeam.SetLabelAway(&kPelko, false);
    EXPECT_FALSE(kPelko.GetLabel()->HasFlag(cCharLabel::FLAG_AWAY));
    kSeam.SetLabelAway(pTamer, true); // a class without a label is left alone
    EXPECT_EQ(kSeam.GetSkillList(&kPelko), nullptr) << "only the player's partner's skills";
    EXPECT_EQ(kSeam.GetBuffList(pTamer), nullptr);
    kSeam.StartRide(&kPelko);
    EXPECT_TRUE(kSeam.IsRiding(&kPelko));
    kSeam.EndRide(&kPelko);
    EXPECT_FALSE(kSeam.IsRiding(&kPelko));
}

TEST_F(PelkoTest, APartnerOfAPartyMemberIsNamedInBlue)
{
    // Plays the party: it remembers the last object ID asked about and says yes only to the
    // partner with index 5. The ID carries kind 1 above the twelve index bits, so index 5 is asked
    // about as 4096 + 5 = 4101.
    struct sPARTY
    {
        uint32_t nAsked = 0;
        void OnQuery(void* pPayload)
        {
            auto* pQuery = static_cast<CPelko::sNAME_COLOR_QUERY*>(pPayload);
            nAsked = pQuery->nObjectID;
            pQuery->nResult = pQuery->nObjectID == ((1u << 12) | 5u) ? 1 : 0;
        }
    } kParty;
    EventRecorder kEvents({});
    g_pGameEventMng->AddEvent(GE_PARTNER_NAME_COLOR, &kParty, &sPARTY::OnQuery);
    TestPelko kMember(kPlain, 5);
    TestPelko kStranger(kPlain, 6);
    EXPECT_EQ(kMember.GetNameColor(), NiColor(88.0f / 255.0f, 152.0f / 255.0f, 231.0f / 255.0f));
    EXPECT_EQ(kStranger.GetNameColor(), NiColor(166.0f / 255.0f, 232.0f / 255.0f, 151.0f / 255.0f));
    // The last question was about the stranger, 4096 + 6 = 4102, which shows that the full ID is
    // sent and not the bare index.
    EXPECT_EQ(kParty.nAsked, (1u << 12) | 6u);
}

TEST_F(PelkoTest, TheManagerCreatesPartnersOnTheGroundAndChangesTheirModels)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    EXPECT_EQ(kScope.kManager.GetPelko(12), pPelko);
    // No height is passed to CreatePelko; z is taken from the ground at (100, 20).
    EXPECT_FLOAT_EQ(pPelko->GetPos().z, m_kWorld.GetHeight(100.0f, 20.0f));
    EXPECT_STREQ(pPelko->GetName(), L"Gabu");
    EXPECT_EQ(pPelko->GetID(), (1 << 12) | 12);
    // Index 12 is taken, so the existing partner comes back and the new position and name are
    // ignored.
    EXPECT_EQ(kScope.kManager.CreatePelko(12, kPlain, 0, 0, 0.0f, L"Again"), pPelko) << "the one in use";
    EXPECT_STREQ(pPelko->GetName(), L"Gabu") << "a repeated create changes nothing";
    EXPECT_EQ(kScope.kManager.Pelkos().GetCount(), 1);

    // Changes the partner in place: the pointer obtained from CreatePelko stays valid and shows
    // the new model, name and scale.
    kScope.kManager.ChangePelkoModelEx(12, kEvolved, L"Garu", 1.25f, nullptr);
    EXPECT_EQ(pPelko->m_nModelID, kEvolved);
    EXPECT_STREQ(pPelko->GetName(), L"Garu");
    EXPECT_FLOAT_EQ(pPelko->m_fUserScale, 1.25f);
}

TEST_F(PelkoTest, PartnersOfTheSearchersTeamAreNeverItsTarget)
{
    ScopedCharMng kScope;
    TestPelko kSelf(kPlain, 1);
    TestPelko kFriend(kPlain, 2);
    TestPelko kFoe(kPlain, 3);
    kSelf.SetTeam(1);
    kFriend.SetTeam(1);
    kFoe.SetTeam(2);
    // The friend is placed nearer than the foe, so a search that ignored teams would pick the
    // friend.
    kFriend.SetPos(100.0f, 0.0f, 0.0f);
    kFoe.SetPos(300.0f, 0.0f, 0.0f);
    TableEntry kFriendEntry(kScope.kManager, kFriend);
    TableEntry kFoeEntry(kScope.kManager, kFoe);

    // The last argument is the team to leave out. With 1 the foe is found; with 2 it is the
    // friend, even though the friend shares the searcher's team, so the argument decides and not
    // the team of kSelf.
    EXPECT_EQ(kScope.kManager.FindNearestTarget(&kSelf, nullptr, CCharMng::TARGET_PARTNERS, 1), &kFoe);
    EXPECT_EQ(kScope.kManager.FindNearestTarget(&kSelf, nullptr, CCharMng::TARGET_PARTNERS, 2), &kFriend);

    const int32_t nSavedMode = g_nPlayMode;
    g_nPlayMode = 2;
    kScope.kManager.SetMyPelko(0, &kSelf);
    // No team is passed here; team 1 is taken from the partner set by SetMyPelko.
    kScope.kManager.SelectNextTarget();
    EXPECT_EQ(kScope.kHooks.pTarget, &kFoe) << "the own partner's team is skipped";
    // kSelf is a local destroyed before the manager, so the manager must not keep pointing to it.
    kScope.kManager.SetMyPelko(0, nullptr);
    g_nPlayMode = nSavedMode;
}
