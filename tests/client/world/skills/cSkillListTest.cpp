// The skill lists: the tamer's basic actions and learned skills, a partner's form skills, cooldowns
// from the server's end times, look-ups, removal with the quick-slot repair, and the partner's per-form
// evolution skill records.
#include "CharacterFakes.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/world/skills/cSkillList.h"

#include "support/net/game/FixedServerClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace world_test;

namespace {

constexpr int32_t kLearnedA = 2001; // tamer skill 1, cooldown 5000 ms
constexpr int32_t kLearnedB = 2002; // tamer skill 2
constexpr int32_t kLearnedC = 2003; // tamer skill 3
constexpr int32_t kLearnedD = 2004; // tamer skill 4
constexpr int32_t kLearnedE = 2005; // tamer skill 5

// The third argument of Skill separates active from passive skills in the look-up test: 1 and 2 (A
// and C) count as active, 4 (B and D) as passive. The second is the cooldown in milliseconds,
// which the lists turn into seconds, so 5000 becomes 5.0 before the margin is added.
std::vector<CsSkillMng::sINFO> AllSkills()
{
    std::vector<CsSkillMng::sINFO> kSkills;
    for (int32_t nCode = 1000001; nCode <= 1000008; ++nCode)
        kSkills.push_back(Skill(nCode, 0.0f, 0));
    kSkills.push_back(Skill(kLearnedA, 5000.0f, 2));
    kSkills.push_back(Skill(kLearnedB, 3000.0f, 4));
    kSkills.push_back(Skill(kLearnedC, 1000.0f, 1));
    kSkills.push_back(Skill(kLearnedD, 1000.0f, 4));
    kSkills.push_back(Skill(kLearnedE, 1000.0f, 2));
    for (int32_t nCode = 3001; nCode <= 3004; ++nCode)
        kSkills.push_back(Skill(nCode, 2000.0f, 2));
    return kSkills;
}

// The fixture fills the game tables that the lists read, and its fake seam answers what the lists
// ask about characters. Tests build a list, set up a quick-slot page or evolution records, and
// compare both after each change.
class SkillListTest : public testing::Test
{
protected:
    // Tamer skill 9 names code 9999, which AllSkills does not contain, so tests can reach the case
    // of a record whose skill is missing.
    SkillListTest()
        : m_kTables(AllSkills(),
                    { TamerSkill(1, kLearnedA), TamerSkill(2, kLearnedB), TamerSkill(3, kLearnedC),
                      TamerSkill(4, kLearnedD), TamerSkill(5, kLearnedE), TamerSkill(9, 9999) },
                    {}, { Creature(31001, { 3001, 3002, 3003, 3004 }) }),
          m_kTamer(kTamerRTTI, 2, 5, L"Tamer", m_kSeam.kCalls), m_kPartner(kPartnerRTTI, 1, 6, L"Partner", m_kSeam.kCalls),
          m_dSavedGameTime(g_dGameTime)
    {
        // The fake hands out this fixture's own array, so a test can prepare the records and read
        // back what AssignEvolutionSkill and RemovePartnerSkill did to them.
        m_kSeam.pEvolutionSkills = m_aEvolutionSkills;
    }
    // Tests move the global game time, so the value found at construction is put back for whatever
    // runs next.
    ~SkillListTest() override { g_dGameTime = m_dSavedGameTime; }

    // Lists the codes in index order. The order matters as much as the content, because quick
    // slots refer to a skill by its index in the list.
    std::vector<int32_t> Codes(const cSkillList& kList) const
    {
        std::vector<int32_t> kCodes;
        for (int32_t i = 0; i < kList.GetCount(); ++i)
            kCodes.push_back(kList.GetSkillData(i)->nCode);
        return kCodes;
    }
    // The owner's quick-slot page with skill entries pointing at the given indexes (item entries: -id).
    sQUICKSLOT& QuickSlots(const wchar_t* szOwner, int nPage, const std::vector<int>& kSlots)
    {
        auto pSet = std::make_unique<cResist::sCHAR_QUICKSLOT>();
        // Defaults come first, so slots beyond the given ones stay empty instead of holding stray
        // values.
        cResist::SetQuickSlotDefaults(*pSet);
        // The set is handed over to m_kResist, and the returned reference points into it, so a
        // test can read the page after the list has repaired it.
        sQUICKSLOT& kPage = m_kResist.SetQuickSlots(szOwner, std::move(pSet))->aPage[nPage];
        for (size_t i = 0; i < kSlots.size(); ++i) {
            // A negative number becomes an item entry (kind 1) with the sign dropped, anything
            // else a skill entry (kind 2). Index 0 is therefore a skill, and -3 an item with id 3.
            kPage.aSlot[i].nKind = kSlots[i] < 0 ? 1u : 2u;
            kPage.aSlot[i].nID = static_cast<uint32_t>(kSlots[i] < 0 ? -kSlots[i] : kSlots[i]);
        }
        return kPage;
    }

    // Declared before the two characters because their constructors take its call log; members are
    // built in the order of declaration.
    test::FakeCharacters m_kSeam;
    sEVOLUTION_SKILL_SLOT m_aEvolutionSkills[sEVOLUTION_SKILL_SLOT::kCount] = {}; // the start data's records
    test::FixedServerClock m_kClock{0};
    GameTables m_kTables;
    FakeCharacter m_kTamer;
    FakeCharacter m_kPartner;
    cResist m_kResist;
    double m_dSavedGameTime;
};

// With three open slots 1000008 goes in before 1000007, so the rest action stays last, at index 7
// instead of 6. Two or no open slots give the same seven actions.
TEST_F(SkillListTest, TheTamerListsItsBasicActionsWithTheThirdMercenaryOnlyForExactlyThreeOpenSlots)
{
    struct sCASE
    {
        int32_t nOpenSlots;
        std::vector<int32_t> kCodes;
    };
    const sCASE kCases[] = {
        { 3, { 1000001, 1000002, 1000003, 1000004, 1000005, 1000006, 1000008, 1000007 } },
        { 2, { 1000001, 1000002, 1000003, 1000004, 1000005, 1000006, 1000007 } },
        { 0, { 1000001, 1000002, 1000003, 1000004, 1000005, 1000006, 1000007 } },
    };
    for (const sCASE& kCase : kCases) {
        cSkillList kList;
        kList.BuildTamerList(&m_kTamer, nullptr, kCase.nOpenSlots);
        EXPECT_EQ(Codes(kList), kCase.kCodes) << kCase.nOpenSlots << " open slots";
        EXPECT_EQ(kList.GetSkill(0)->nAniID, cSkillList::kBasicAni);
        EXPECT_EQ(kList.GetSkill(0)->nAction, cSkillList::ACTION_CALL_PARTNER);
        EXPECT_EQ(kList.GetSkill(kList.GetCount() - 1)->nAction, cSkillList::ACTION_REST);
        EXPECT_DOUBLE_EQ(kList.GetSkill(kList.GetCount() - 1)->dCoolLength, 10.0);
        EXPECT_EQ(kList.GetOwner(), &m_kTamer);
        EXPECT_EQ(kList.GetLastOpened(), -1);
    }
}

TEST_F(SkillListTest, LearnedTamerSkillsFollowWithTheirPositionsAnimationAndTheCooldownMargin)
{
    // Each number is a tamer skill index and 0 an empty place. Empty places and the unknown code
    // are skipped without leaving a gap, so seven basic actions plus skills 1 and 3 make nine
    // entries.
    const int32_t anLearned[5] = { 1, 0, 3, 9, 0 }; // 9: its code is not a skill
    cSkillList kList;
    kList.BuildTamerList(&m_kTamer, anLearned, 0);

    ASSERT_EQ(kList.GetCount(), 9);
    EXPECT_EQ(kList.GetSkillData(7)->nCode, kLearnedA);
    EXPECT_EQ(kList.GetSkill(7)->nAniID, 901311);
    EXPECT_DOUBLE_EQ(kList.GetSkill(7)->dCoolLength, 5.0 + 0.15);
    EXPECT_EQ(kList.GetSkillData(8)->nCode, kLearnedC);
    // Skill 3 is the second one listed but gets 901313, not 901312: the skipped place leaves a gap
    // in the animation numbers though not in the list.
    EXPECT_EQ(kList.GetSkill(8)->nAniID, 901313);
    EXPECT_DOUBLE_EQ(kList.GetSkill(8)->dCoolStart, cSkillList::kNeverUsed);
    // The look-up goes from tamer skill index to list index: 3 is found at 8, while 2 was not
    // learned and gives -1.
    EXPECT_EQ(kList.FindTamerSkillIndex(3), 8);
    EXPECT_EQ(kList.FindTamerSkillIndex(2), -1);
}

TEST_F(SkillListTest, APartnerListsTheFourSkillsOfItsForm)
{
    cSkillList kList;
    kList.BuildPartnerList(&m_kPartner, FindRecord(g_pPelkoMng->GetPelkoMap(), 31001));

    EXPECT_EQ(Codes(kList), (std::vector<int32_t>{ 3001, 3002, 3003, 3004 }));
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(kList.GetSkill(i)->nAniID, 901311 + i);
    EXPECT_DOUBLE_EQ(kList.GetSkill(3)->dCoolLength, 2.15);
    // Positions count from 0, so 2 is the third skill and 4 is one past the last. A creature
    // missing from the table gives null as well.
    EXPECT_EQ(GetCreatureSkill(31001, 2)->nCode, 3003);
    EXPECT_EQ(GetCreatureSkill(31001, 4), nullptr);
    EXPECT_EQ(GetCreatureSkill(31002, 0), nullptr);
}

TEST_F(SkillListTest, ATamerSkillEndingOneSecondAfterNowCoolsDownButASkillAddedByCodeDoesNot)
{
    // The server clock reads 1000 and the game clock 500, so an end time of 1001 has to be carried
    // over from one clock to the other.
    m_kClock.now = 1000;
    g_dGameTime = 500.0;
    cSkillList kList;
    kList.AddTamerSkill(1, 1001, 7);
    kList.AddSkill(kLearnedA, 1001);

    ASSERT_EQ(kList.GetCount(), 2);
    const cSkillList::sSKILL& kTamerSkill = *kList.GetSkill(0);
    EXPECT_EQ(kTamerSkill.nAniID, 901311);
    EXPECT_EQ(kTamerSkill.nExtra, 7);
    EXPECT_NEAR(kTamerSkill.dCoolLength, 5.15, 1e-9);
    // The start is moved back so that start plus length falls at 502: 500 - 3.15 = 496.85, and
    // 496.85 + 5.15 = 502.
    EXPECT_NEAR(kTamerSkill.dCoolStart, 500.0 - 3.15, 1e-9);
    EXPECT_TRUE(kTamerSkill.IsCooling(500.0));

    const cSkillList::sSKILL& kCodeSkill = *kList.GetSkill(1);
    EXPECT_EQ(kCodeSkill.nAniID, 901101);
    EXPECT_EQ(kCodeSkill.nExtra, 0);
    // AddSkill is given the same end time, yet its entry has no cooldown length, so it cannot be
    // cooling.
    EXPECT_EQ(kCodeSkill.dCoolLength, 0.0);
    EXPECT_FALSE(kCodeSkill.IsCooling(500.0));
    EXPECT_EQ(kList.CountValued(), 1);

    kList.AddTamerSkill(9, 5000, 1); // its code is not in the skill table
    kList.AddSkill(12345, 5000);
    EXPECT_EQ(kList.GetCount(), 2);
}

TEST_F(SkillListTest, LookUpsAnswerAbsentForIndexesOutsideTheListAndCodesNotInIt)
{
    cSkillList kList;
    kList.AddSkill(kLearnedA, 0); // active
    kList.AddSkill(kLearnedB, 0); // passive
    kList.AddSkill(kLearnedC, 0); // active
    kList.AddSkill(kLearnedD, 0); // passive

    // 4 equals the count, one past the last index. The low 16 bits of -65536 are all zero, so an
    // index cut to 16 bits would wrongly pass as 0.
    for (int32_t nIndex : { -1, -65536, 4 }) {
        EXPECT_EQ(kList.GetSkill(nIndex), nullptr) << nIndex;
        EXPECT_EQ(kList.GetSkillData(nIndex), nullptr) << nIndex;
        EXPECT_FALSE(kList.IsValidIndex(nIndex)) << nIndex;
    }
    EXPECT_EQ(kList.FindSkillCode(kLearnedC), 2);
    // Just the low 16 bits are compared, so both -1 and 65535 count as the answer for an absent
    // code.
    EXPECT_EQ(kList.FindSkillCode(4242) & 0xFFFF, 0xFFFF);
    // The argument counts within one sort, not over the whole list. Actives stand at 0 and 2 and
    // passives at 1 and 3, so number 1 is index 2 for actives and 3 for passives; number 2 exists
    // in neither.
    EXPECT_EQ(kList.FindActiveIndex(1), 2);
    EXPECT_EQ(kList.FindPassiveIndex(1), 3);
    EXPECT_EQ(kList.FindPassive(0), kList.GetSkill(1));
    EXPECT_EQ(kList.FindActive(2), nullptr);
    EXPECT_EQ(kList.FindPassiveIndex(2), -1);

    kList.Clear();
    EXPECT_EQ(kList.GetCount(), 0);
}

TEST_F(SkillListTest, AKeyedSkillIsFoundUnderItsKindUntilRemovedAndOtherKindsStayApart)
{
    cSkillList kList;
    // A value no skill has, so a write to the output on a failed look-up would show.
    int32_t nCode = -7;
    EXPECT_FALSE(kList.FindKeyedSkill(2, nCode));
    EXPECT_EQ(nCode, -7) << "untouched when absent";

    kList.SetKeyedSkill(2, kLearnedA);
    kList.SetKeyedSkill(1, kLearnedB);
    kList.SetKeyedSkill(2, kLearnedC);  // a kind holds one code: the later one
    ASSERT_TRUE(kList.FindKeyedSkill(2, nCode));
    EXPECT_EQ(nCode, kLearnedC);
    EXPECT_EQ(kList.GetCount(), 0) << "the entries are not touched";

    kList.RemoveKeyedSkill(2);
    kList.RemoveKeyedSkill(5);  // nothing under it
    EXPECT_FALSE(kList.FindKeyedSkill(2, nCode));
    ASSERT_TRUE(kList.FindKeyedSkill(1, nCode));
    EXPECT_EQ(nCode, kLearnedB);
}

TEST_F(SkillListTest, RemovingAPartnerSkillClearsTheSlotsOfItsIndexAndMovesEveryLaterSkillDown)
{
    // The partner's evolution slot selects the quick-slot page to repair, hence page 3 here.
    m_kSeam.kEvolutionSlot.kOther = 3;
    // Skill 3003 has index 2. Slots holding 2 are cleared, those holding 3 drop to 2, and 1 stays.
    // The item with id 3 must survive, which shows that the repair looks at the kind before the
    // number.
    sQUICKSLOT& kPage = QuickSlots(L"Partner", 3, { 2, 3, -3, 3, 1, 2 });
    cSkillList kList;
    kList.BuildPartnerList(&m_kPartner, FindRecord(g_pPelkoMng->GetPelkoMap(), 31001));

    kList.RemovePartnerSkill(3003);

    EXPECT_EQ(Codes(kList), (std::vector<int32_t>{ 3001, 3002, 3004 }));
    const uint32_t anKinds[6] = { 0, 2, 1, 2, 2, 0 };
    const uint32_t anIDs[6] = { sQUICKSLOT::kEmptyID, 2, 3, 2, 1, sQUICKSLOT::kEmptyID };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(kPage.aSlot[i].nKind, anKinds[i]) << "slot " << i;
        EXPECT_EQ(kPage.aSlot[i].nID, anIDs[i]) << "slot " << i;
    }
}

TEST_F(SkillListTest, RemovingALearnedTamerSkillRepairsTheTamersFirstPage)
{
    const int32_t anLearned[5] = { 1, 2, 3, 4, 0 };
    cSkillList kList;
    kList.BuildTamerList(&m_kTamer, anLearned, 3); // eight basic actions, learned at 8 to 11
    // Index 9 is removed, so slot 0 is cleared, 10 and 11 become 9 and 10, and 8 and 7 lie below
    // it and stay.
    sQUICKSLOT& kPage = QuickSlots(L"Tamer", 0, { 9, 10, 8, 7, 11 });

    kList.RemoveTamerSkill(2); // index 9

    EXPECT_EQ(kList.GetCount(), 11);
    EXPECT_EQ(kList.GetSkillData(9)->nCode, kLearnedC);
    const uint32_t anIDs[5] = { sQUICKSLOT::kEmptyID, 9, 8, 7, 10 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kPage.aSlot[i].nID, anIDs[i]) << "slot " << i;
    EXPECT_EQ(kPage.aSlot[0].nKind, 0u);
}

TEST_F(SkillListTest, AThirdMercenarySlotOpenedLaterPutsItsActionBeforeTheRestAndTheQuickSlotsFollow)
{
    const int32_t anLearned[5] = { 1, 2, 0, 0, 0 };
    cSkillList kList;
    kList.BuildTamerList(&m_kTamer, anLearned, 2); // seven basic actions, learned at 7 and 8
    sQUICKSLOT& kPage = QuickSlots(L"Tamer", 0, { 6, 7, 5, -4100 });

    // The new action takes index 6, so every skill entry from 6 up moves by one: 6 to 7 and 7 to
    // 8, while 5 lies below and stays.
    kList.AddThirdMercenaryAction();

    EXPECT_EQ(Codes(kList), (std::vector<int32_t>{ 1000001, 1000002, 1000003, 1000004, 1000005, 1000006, 1000008,
                                                   1000007, kLearnedA, kLearnedB }));
    EXPECT_EQ(kList.GetSkill(6)->nAction, cSkillList::ACTION_MERCENARY_3);
    EXPECT_EQ(kList.GetSkill(6)->nAniID, cSkillList::kBasicAni);
    EXPECT_DOUBLE_EQ(kList.GetSkill(6)->dCoolLength, 1.0);
    const uint32_t anIDs[4] = { 7, 8, 5, 4100 }; // the rest action and the first learned skill move up
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kPage.aSlot[i].nID, anIDs[i]) << "slot " << i;
    EXPECT_EQ(kPage.aSlot[3].nKind, 1u) << "an item entry keeps its id";

    // A second call must change neither the list nor the slots; shifting again would turn the 7 in
    // slot 0 into 8.
    kList.AddThirdMercenaryAction();
    EXPECT_EQ(kList.GetCount(), 10) << "listed once";
    EXPECT_EQ(kPage.aSlot[0].nID, 7u);
}

TEST_F(SkillListTest, RemovingTheSkillAtIndexEightMovesTheEntriesOfNineAndTenDown)
{
    const int32_t anLearned[5] = { 1, 2, 3, 4, 0 };
    cSkillList kList;
    kList.BuildTamerList(&m_kTamer, anLearned, 0); // seven basic actions, learned at 7 to 10
    // Slot 0 goes from 9 to 8, the very index being removed. Each slot has to be judged once by
    // its old number, or the moved entry would be cleared too.
    sQUICKSLOT& kPage = QuickSlots(L"Tamer", 0, { 9, 10, 8 });

    kList.RemoveTamerSkill(2); // index 8

    EXPECT_EQ(kPage.aSlot[0].nID, 8u);
    EXPECT_EQ(kPage.aSlot[1].nID, 9u);
    EXPECT_EQ(kPage.aSlot[2].nKind, 0u);
}

TEST_F(SkillListTest, AnEvolutionSkillFillsItsFormsRecordOrTheFirstFreeRecordAndNothingWhenAllAreTaken)
{
    m_kSeam.kFormKey.kOther = 5;
    sEVOLUTION_SKILL_SLOT* aRecords = m_aEvolutionSkills;
    // A record holds a form key, two skills and an extra value for each. Key 0 marks a free record
    // and skill 0 a free place, so form 5 has one place left here.
    aRecords[0] = { 4, { 100, 101 }, { 1, 1 } };
    aRecords[1] = { 5, { 200, 0 }, { 1, 1 } };

    AssignEvolutionSkill(201);
    // 200 is already in the record, and both places are full by now, so the repeat changes
    // nothing.
    AssignEvolutionSkill(200);
    EXPECT_EQ(aRecords[1].anSkill[0], 200u);
    EXPECT_EQ(aRecords[1].anSkill[1], 201u);

    // No record has key 6 yet, so the first one with key 0, record 2, is taken and given the key.
    m_kSeam.kFormKey.kOther = 6;
    AssignEvolutionSkill(300);
    EXPECT_EQ(aRecords[2].nKey, 6);
    EXPECT_EQ(aRecords[2].anSkill[0], 300u);
    EXPECT_EQ(aRecords[2].anExtra[0], 0u);

    // Every record belongs to form 4. Their second places are free, but form 6 may not use another
    // form's record, so 400 is dropped.
    for (sEVOLUTION_SKILL_SLOT& kRecord : m_aEvolutionSkills)
        kRecord = { 4, { 100, 0 }, { 0, 0 } };
    AssignEvolutionSkill(400);
    for (const sEVOLUTION_SKILL_SLOT& kRecord : m_aEvolutionSkills)
        EXPECT_TRUE(kRecord.nKey == 4 && kRecord.anSkill[1] == 0);
}

TEST_F(SkillListTest, RemovingAPartnerSkillFreesItsEvolutionRecordOnceBothSlotsAreFree)
{
    m_kSeam.kFormKey.kOther = 5;
    m_aEvolutionSkills[0] = { 5, { 3001, 3002 }, { 0, 0 } };
    cSkillList kList;
    kList.BuildPartnerList(&m_kPartner, FindRecord(g_pPelkoMng->GetPelkoMap(), 31001));

    // One skill is still left in the record, so it keeps its key; a cleared key would offer the
    // record to another form.
    kList.RemovePartnerSkill(3001);
    EXPECT_EQ(m_aEvolutionSkills[0].nKey, 5);
    EXPECT_EQ(m_aEvolutionSkills[0].anSkill[0], 0u);

    kList.RemovePartnerSkill(3002);
    EXPECT_EQ(m_aEvolutionSkills[0].nKey, 0);
    EXPECT_EQ(m_aEvolutionSkills[0].anSkill[1], 0u);
}

} // namespace
