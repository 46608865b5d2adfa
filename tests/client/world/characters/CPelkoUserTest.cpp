// The player's partner: its stat block, evolution slots and their states, level up, skill use and its
// time-out, the low-gauge and target speech, and the manager's own partners.
#include "CharMngTestSupport.h"
#include "PelkoUserTestSupport.h"
#include "WorldTestSupport.h"

#include "client/object/CsC_AttackProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

using namespace user_test;
using world_test::EventRecorder;
using world_test::ScopedCharMng;
using world_test::ScopedPlayMode;

namespace {

// Shared by the probe's registration and the recorder's list, so both listen to the same event.
constexpr int kEventPartnerCheck = 311;

// Records the three values of every partner check (event 311).
struct CheckProbe
{
    // One entry for each event, in firing order. Tests clear it after their preparation so that
    // just the step under test is counted.
    std::vector<std::array<uint32_t, 3>> kChecks;
    void OnEvent(void* pPayload)
    {
        // The payload is read as three 32-bit values in a row and copied at once, so the probe
        // needs the pointer only during the call.
        const uint32_t* pValues = static_cast<const uint32_t*>(pPayload);
        kChecks.push_back({ pValues[0], pValues[1], pValues[2] });
    }
};

// Runs the partner with a real data manager and the real event manager, while the world, clock,
// message boxes, speech and character lookup are fakes that record what they are asked. The
// fixture's data manager stands behind the global pointer during a test, so pending server answers
// and completed quests can be set up and read through m_kData. Typically a test prepares the level
// and slots, clears the recorders, makes one change and checks what was printed, spoken,
// highlighted or fired.
class PelkoUserTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_kHooks.KeepDeleted();
        m_pSavedData = g_pDataMng;
        g_pDataMng = &m_kData;
        g_pGameEventMng->AddEvent(kEventPartnerCheck, &m_kProbe, &CheckProbe::OnEvent);
    }
    // m_kData dies with the fixture, so the global has to point back to the former manager before
    // that.
    void TearDown() override { g_pDataMng = m_pSavedData; }

    // The partner at a level with the slot flag words given for slots 1..n.
    void Prepare(Partner& kPartner, int32_t nLevel, const std::vector<uint32_t>& kFlags)
    {
        // Written straight into the stat, which bypasses SetLevel and its announcements, and
        // before the records are handed over, so the slot states are worked out with this level.
        kPartner.GetBaseStat()->m_nLevel = nLevel;
        const std::vector<sEVOLUTION_SLOT> kRecords = SlotRecords(kFlags);
        // The count is the number of slots, not of records: record 0 is a filler in front, so two
        // flag words go with records 0, 1 and 2 and a count of 2.
        kPartner.SetSlots(static_cast<int32_t>(kFlags.size()), kRecords.data());
    }

    PartnerTables m_kTables;
    test::FakeWorld m_kWorld;
    test::FakeClientClock m_kClock{ 1000 };
    test::FakeMessageBoxes m_kMessages;
    test::FakeWorldHost m_kHooks; // keeps the objects that leave the world
    test::FakePelkoTalk m_kSpeech; // what the partner says
    test::FakeCharacters m_kSeam; // knows no character: the partner answers for itself
    EventRecorder m_kEvents{ { kEventPartnerCheck } };
    CheckProbe m_kProbe;
    CDataMng m_kData;
    CDataMng* m_pSavedData = nullptr;
    ScopedPlayMode m_kMode{ 1 };
};

} // namespace

TEST_F(PelkoUserTest, TheStatBlockStartsFullAndClampsItsGauges)
{
    Partner kPartner;
    CPelkoUser::sUSER_STAT* pStat = kPartner.GetUserStat();
    ASSERT_NE(pStat, nullptr);
    // The starting maximum is the largest 32-bit signed value, so any HP set before the real
    // maximum arrives fits below it; the gauge, by contrast, starts empty.
    EXPECT_EQ(pStat->GetMaxHP(), 2147483647);
    EXPECT_EQ(pStat->GetKV(), 2147483647);
    EXPECT_EQ(pStat->GetExp(), 2147483647);
    EXPECT_FLOAT_EQ(pStat->GetGauge(), 0.0f);
    pStat->SetMaxHP(100);
    pStat->SetHP(50);
    // 50 + 80 would be 130 and is cut to the maximum of 100; the -500 that follows would give -400
    // and stops at 0.
    pStat->AddHP(80);
    EXPECT_EQ(pStat->GetHP(), 100) << "not above the maximum";
    pStat->AddHP(-500);
    EXPECT_EQ(pStat->GetHP(), 0);
    // 100 - 1000 is cut to 0 as well, which makes a maximum of 0 a reachable state that the rate
    // has to handle.
    pStat->AddMaxHP(-1000);
    EXPECT_EQ(pStat->GetMaxHP(), 0);
    EXPECT_FLOAT_EQ(pStat->GetHPRate(), 0.0f) << "no division by a maximum of 0";
    EXPECT_EQ(kPartner.GetClassID(), 11);
    EXPECT_EQ(kPartner.GetBaseCreatureId(), kBase);
}

TEST_F(PelkoUserTest, AttributeCapsByCreatureType)
{
    // The caps do not follow the order of the type numbers: 9 and 10 have none although 8 and 11
    // do, and 17 lies below 16. Types without a cap, such as 0 and 18, give 0.
    const struct
    {
        int32_t nType, nCap;
    } kCases[] = { { 1, 1500 }, { 2, 2500 }, { 3, 3500 }, { 11, 3500 }, { 8, 10000 }, { 16, 10000 }, { 17, 7500 },
                   { 9, 0 },    { 10, 0 },   { 0, 0 },    { 18, 0 } };
    for (const auto& kCase : kCases)
        EXPECT_EQ(CPelkoUser::GetAttributeCap(kCase.nType), kCase.nCap) << "type " << kCase.nType;
}

TEST_F(PelkoUserTest, ElementAndAttributeValuesOutsideTheirRangesAreZero)
{
    Partner kPartner;
    // Ten values fill indexes 0 to 9, so 10 is the first index past the end and -1 the first
    // before the start.
    uint16_t anElements[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    kPartner.SetElementValues(anElements);
    EXPECT_EQ(kPartner.GetElementValue(0), 1);
    EXPECT_EQ(kPartner.GetElementValue(9), 10);
    EXPECT_EQ(kPartner.GetElementValue(10), 0);
    EXPECT_EQ(kPartner.GetElementValue(11), 0);
    EXPECT_EQ(kPartner.GetElementValue(-1), 0);
    // Three 16-bit values with the low byte first, for attributes 2, 3 and 4. The middle pair
    // 0x20, 0x01 therefore reads as 0x120.
    const uint8_t abStart[6] = { 0x10, 0x00, 0x20, 0x01, 0x30, 0x00 };
    kPartner.SetStartValues(abStart);
    EXPECT_EQ(kPartner.GetAttributeValue(2), 0x10);
    EXPECT_EQ(kPartner.GetAttributeValue(3), 0x120);
    EXPECT_EQ(kPartner.GetAttributeValue(4), 0x30);
    EXPECT_EQ(kPartner.GetAttributeValue(6), 0);
}

TEST_F(PelkoUserTest, SlotNumbersOutsideTheSlotsGiveNothing)
{
    Partner kPartner;
    EXPECT_EQ(kPartner.GetEvolSlot(17), nullptr);
    EXPECT_EQ(kPartner.GetEvolSlot(-1), nullptr);
    EXPECT_FALSE(kPartner.IsSlotOpened(17));
    EXPECT_EQ(kPartner.GetSlotState(17), 0u);
    kPartner.SetSlotSkill(1, 1, 1, 40); // nothing to write
    // Slot 16 is the last valid number and its record exists even before the server has sent any
    // slots.
    EXPECT_NE(kPartner.GetEvolSlot(16), nullptr);
}

TEST_F(PelkoUserTest, SkillLevelsZeroToFourAreTheRecordsBytesAndTheSixthHasItsOwn)
{
    Partner kPartner;
    std::vector<sEVOLUTION_SLOT> kRecords = SlotRecords({1, 1});
    // The packed word keeps the mastery level in the top 6 bits and the experience in the low 26,
    // so this one reads back as level 20 and experience 12345.
    kRecords[2].nPacked = (20u << 26) | 12345u;
    // Byte 0 holds the skill points, which moves the skill levels up by one: skill index i is at
    // byte 1 + i.
    kRecords[2].aBytes[0] = 9;
    for (int i = 0; i < 5; ++i)
        kRecords[2].aBytes[1 + i] = static_cast<uint8_t>(10 + i);
    kPartner.SetSlots(2, kRecords.data());
    // This points into the partner's own record, not to a copy, so the later SetSkillLevel calls
    // show up through it.
    const sEVOLUTION_SLOT* pSlot = kPartner.GetEvolSlot(2);
    EXPECT_EQ(pSlot->GetMasteryLevel(), 20);
    EXPECT_EQ(pSlot->GetMasteryExp(), 12345);
    EXPECT_EQ(pSlot->GetSkillPoints(), 9);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kPartner.GetSkillLevel(2, i), 10 + i);
    // The sixth level has no byte in the record, so taking over the records leaves it at 0.
    EXPECT_EQ(kPartner.GetSkillLevel(2, 5), 0);

    kPartner.SetSkillLevel(2, 5, 7);
    EXPECT_EQ(kPartner.GetSkillLevel(2, 5), 7);
    EXPECT_EQ(kPartner.GetSkillLevel(1, 5), 0) << "each slot keeps its own sixth level";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pSlot->aBytes[1 + i], 10 + i) << "the record's bytes are untouched";
    // Byte 0 sits right before the skill levels, so a write with a wrong index could end up in the
    // points.
    EXPECT_EQ(pSlot->GetSkillPoints(), 9);

    // Index 0 does go to the record, at byte 1, unlike index 5 above.
    kPartner.SetSkillLevel(2, 0, 11);
    EXPECT_EQ(pSlot->aBytes[1], 11);
    // Outside the slots or the indexes nothing is read or written.
    kPartner.SetSkillLevel(2, 6, 3);
    // Slot 17 is one past the last slot and index 6 one past the sixth level; both writes are
    // dropped without any effect on a neighbour.
    kPartner.SetSkillLevel(17, 0, 3);
    EXPECT_EQ(kPartner.GetSkillLevel(2, 6), 0);
    EXPECT_EQ(kPartner.GetSkillLevel(17, 0), 0);
    EXPECT_EQ(kPartner.GetSkillLevel(2, -1), 0);
}

TEST_F(PelkoUserTest, TheCurrentSlotNumberIsTheFormsTreeEntry)
{
    Partner kPartner;
    EXPECT_EQ(kPartner.GetCurEvolSlotNumber(), 1) << "the base form stands in slot 1";
    EXPECT_EQ(kPartner.GetCurEvolSlot(), kPartner.GetEvolSlot(1));
    // A partner whose form has no entry in its evolution tree has no current slot, so callers must
    // be ready for -1 and for a null record.
    Partner kStranger(0, kMonster);
    EXPECT_EQ(kStranger.GetCurEvolSlotNumber(), -1) << "a form outside its tree";
    EXPECT_EQ(kStranger.GetCurEvolSlot(), nullptr);
}

TEST_F(PelkoUserTest, TheSizeIsKeptAsGiven)
{
    Partner kPartner;
    EXPECT_EQ(kPartner.GetSizeRatio(), 1.0f);
    // Both values are compared exactly afterwards, because they are stored as they come, without
    // rounding or limits.
    kPartner.SetSize(123.7f, 0.95f);
    EXPECT_EQ(kPartner.GetSizeCm(), 123.7f);
    EXPECT_EQ(kPartner.GetSizeRatio(), 0.95f);
}

TEST_F(PelkoUserTest, AServerCountAboveSixteenSlotsCopiesSixteen)
{
    Partner kPartner;
    // Forty records are the filler plus 39 slots, so the count of 39 below matches the array and
    // the cut to 16 is the partner's own doing.
    std::vector<sEVOLUTION_SLOT> kRecords(40);
    for (sEVOLUTION_SLOT& kRecord : kRecords)
        kRecord.nFlags = 1;
    kPartner.SetSlots(39, kRecords.data());
    EXPECT_EQ(kPartner.GetSlotCount(), 16);
    EXPECT_TRUE(kPartner.IsSlotOpened(16));
    // Record 0 carries the opened flag in the source too, so a closed slot 0 shows that copying
    // begins at record 1.
    EXPECT_FALSE(kPartner.IsSlotOpened(0)) << "record 0 stays empty";
    // A negative count is treated as no slots at all.
    kPartner.SetSlots(-4, kRecords.data());
    EXPECT_EQ(kPartner.GetSlotCount(), 0);
}

TEST_F(PelkoUserTest, SlotStatesFollowOpeningJointQuestLevelItemAndRide)
{
    const uint32_t kOpened = sEVOLUTION_SLOT::FLAG_OPENED;
    const uint32_t kRide = 0x8;
    struct sCASE
    {
        const char* pcName;
        int32_t nSlot;
        uint32_t nFlags;
        int32_t nLevel;
        bool bQuestDone;
        uint32_t nState;
    };
    // State 1 is available, 2 means a condition is still unmet, 4 means closed or not enabled, and
    // the ride bit adds 0x100 on top. The opened flag does not replace other conditions: slot 2
    // asks for level 10, so at level 9 it stays at 2 even when opened.
    const sCASE kCases[] = {
        { "needs opening, closed", 3, 0, 50, false, 4 },
        { "needs opening, opened", 3, kOpened, 50, false, 1 },
        { "joint, closed", 4, 0, 50, false, 4 },
        { "joint, opened: its quest value is a partner", 4, kOpened, 50, false, 1 },
        { "quest not done", 5, 0, 50, false, 2 },
        { "quest done", 5, 0, 50, true, 1 },
        { "opened, quest not done", 5, kOpened, 50, false, 2 },
        { "level too low", 2, 0, 9, false, 2 },
        { "level reached", 2, 0, 10, false, 1 },
        { "opened, level too low", 2, kOpened, 9, false, 2 },
        { "item slot without the equipment", 6, 0, 50, false, 2 },
        { "ride bit", 2, kRide, 10, false, 0x101 },
        { "not enabled", 9, kOpened, 50, true, 4 },
    };
    for (const sCASE& kCase : kCases) {
        // A new partner for each case, so no slot state carries over from the case before.
        Partner kPartner;
        nQuest::cInfo& kQuests = m_kData.GetQuest().GetInfo();
        // The quest data belongs to the fixture and lives through all cases; without clearing the
        // bit, a quest done in one case would still count in the next.
        kQuests.ClearCompletedBit(kQuestID);
        if (kCase.bQuestDone) {
            ASSERT_TRUE(kQuests.MarkCompleted(kQuestID)) << kCase.pcName;
        }
        std::vector<uint32_t> kFlags(9, 0);
        // The flag list starts at slot 1, so slot n is at index n - 1. The other slots keep flags
        // of 0.
        kFlags[static_cast<size_t>(kCase.nSlot - 1)] = kCase.nFlags;
        Prepare(kPartner, kCase.nLevel, kFlags);
        EXPECT_EQ(kPartner.GetSlotState(kCase.nSlot), kCase.nState) << kCase.pcName;
    }
}

TEST_F(PelkoUserTest, ANewlyAvailableSlotIsAnnouncedOnceAndANewRideBitFiresItsCheck)
{
    Partner kPartner;
    Prepare(kPartner, 0, std::vector<uint32_t>(9, 0));
    // Taking over the slots may already have fired checks; they are dropped so that the counts
    // below begin with the new level.
    m_kProbe.kChecks.clear();
    // Raising the level directly leaves the slot states as they were, so it is the next
    // ComputeSlotStates that finds slot 2 available.
    kPartner.GetBaseStat()->m_nLevel = 10;
    kPartner.ComputeSlotStates(false, 2, 3);
    // The same call again finds no state changed since the first one, so neither the message nor
    // the check is repeated.
    kPartner.ComputeSlotStates(false, 2, 3);
    EXPECT_EQ(std::count(m_kMessages.kPrinted.begin(), m_kMessages.kPrinted.end(), 30010), 1);
    ASSERT_EQ(m_kProbe.kChecks.size(), 1u);
    EXPECT_EQ(m_kProbe.kChecks[0], (std::array<uint32_t, 3>{ 205, kBase, 2 }));

    // The flag goes into the partner's live record, and the next computation notices the ride bit
    // as new. It fires check 201, whose other two values are 0.
    kPartner.GetEvolSlot(2)->nFlags |= 0x8;
    kPartner.ComputeSlotStates(false, 2, 3);
    ASSERT_EQ(m_kProbe.kChecks.size(), 2u);
    EXPECT_EQ(m_kProbe.kChecks[1], (std::array<uint32_t, 3>{ 201, 0, 0 }));
}

TEST_F(PelkoUserTest, LevelUpToASlotsLevelOpensItAndHighlightsItsQuickEvolutionButton)
{
    Partner kPartner;
    Prepare(kPartner, 9, std::vector<uint32_t>(9, 0));
    // One level short of slot 2's level 10, so the single level up below is what makes the slot
    // available.
    ASSERT_EQ(kPartner.GetSlotState(2), 2u);
    m_kMessages.kPrinted.clear();
    m_kProbe.kChecks.clear();

    // SetLevel works out the slot states by itself; no separate ComputeSlotStates is needed here.
    kPartner.SetLevel(10);
    EXPECT_EQ(kPartner.GetSlotState(2), 1u);
    EXPECT_EQ(std::count(m_kMessages.kPrinted.begin(), m_kMessages.kPrinted.end(), 30010), 1);
    EXPECT_EQ(m_kHooks.kHighlights, std::vector<int32_t>{ 0 });
    ASSERT_FALSE(m_kProbe.kChecks.empty());
    // The last entry is looked at because the newly available slot may fire its own check first.
    // The level check carries the new level, 10.
    EXPECT_EQ(m_kProbe.kChecks.back(), (std::array<uint32_t, 3>{ 200, 10, 0 }));

    // Level 20 opens slot 7 (button 1, a type-7 form: no highlight) and slot 8 (button 2): only the
    // first slot found counts.
    m_kHooks.kHighlights.clear();
    kPartner.SetLevel(20);
    EXPECT_EQ(kPartner.GetSlotState(7), 1u);
    EXPECT_EQ(kPartner.GetSlotState(8), 1u);
    EXPECT_TRUE(m_kHooks.kHighlights.empty());
}

TEST_F(PelkoUserTest, LowGaugeTalksComeOnceAndAgainAfterRising)
{
    Partner kPartner;
    CPelkoUser::sUSER_STAT* pStat = kPartner.GetUserStat();
    pStat->SetMaxHP(100);
    pStat->SetMaxKV(100);
    // KV at 50 of 100 is well above its own limit, so until it is lowered further down only HP can
    // cause speech.
    pStat->SetKV(50);
    // One frame with no time passed: the gauges are checked on each Update, however short.
    const auto Frame = [&kPartner] { kPartner.Update(0.0f); };
    // 29 of 100 is just under the HP limit and the 31 used later just above it. The second frame
    // at 29 must stay silent.
    pStat->SetHP(29);
    Frame();
    Frame();
    const std::vector<int32_t> kOnce = m_kSpeech.TalkIDs();
    EXPECT_EQ(std::count(kOnce.begin(), kOnce.end(), 13000), 1);
    // Rising above the limit for one frame arms the talk again, so the next fall to 29 is spoken
    // of a second time.
    pStat->SetHP(31);
    Frame();
    pStat->SetHP(29);
    Frame();
    const std::vector<int32_t> kCodes = m_kSpeech.TalkIDs();
    EXPECT_EQ(std::count(kCodes.begin(), kCodes.end(), 13000), 2);
    EXPECT_EQ(std::count(kCodes.begin(), kCodes.end(), 13005), 0);
    // 9 of 100 is below the KV limit, and its talk 13005 comes separately from the HP talk.
    pStat->SetKV(9);
    Frame();
    const std::vector<int32_t> kAfter = m_kSpeech.TalkIDs();
    EXPECT_EQ(std::count(kAfter.begin(), kAfter.end(), 13005), 1);
}

TEST_F(PelkoUserTest, ASkillAnswerThatNeverComesFailsAfterThreeSeconds)
{
    Partner kPartner;
    kPartner.SetBehaviour(CPelkoUser::BH_STAND, nullptr);
    // An accepted use marks the skill as pending and puts the partner into the waiting state until
    // the server answers or the time runs out.
    ASSERT_TRUE(kPartner.UseSkill(0, 0));
    cData_ServerSync& kSync = m_kData.GetServerSync();
    EXPECT_TRUE(kSync.IsPending(cData_ServerSync::PARTNER_SKILL));
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_SKILL_WAIT);
    // Set by hand so that the time-out has a lock to clear.
    kPartner.SetControlLock(1, 1);

    // 2999 ms is still in time, and the 1 ms added after it makes exactly 3000, at which the wait
    // already fails.
    m_kClock.uNow += 2999;
    kPartner.Update(0.0f);
    EXPECT_TRUE(kSync.IsPending(cData_ServerSync::PARTNER_SKILL)) << "still waiting";
    m_kClock.uNow += 1;
    kPartner.Update(0.0f);
    EXPECT_FALSE(kSync.IsPending(cData_ServerSync::PARTNER_SKILL));
    EXPECT_EQ(std::count(m_kMessages.kPrinted.begin(), m_kMessages.kPrinted.end(), 30015), 1);
    EXPECT_FALSE(kPartner.IsControlLocked(1)) << "the locks are cleared";
    EXPECT_EQ(kPartner.GetSkillWait().bRunning, 0);
    // The behaviour goes on: the next use is accepted.
    EXPECT_TRUE(kPartner.UseSkill(0, 0));
}

TEST_F(PelkoUserTest, ASkillUseWhileAnEvolutionOrChangeWaitsIsRefused)
{
    for (int32_t nKind : { 29, 30, 31, 32 }) {
        // Each kind gets its own data manager; a wait left over from the previous kind would
        // refuse the skill as well and hide a kind that does not.
        CDataMng kData;
        g_pDataMng = &kData;
        {
            // The battle mode lasts just for adding the wait. It ends with this block, so the
            // skill itself is tried in ordinary play.
            ScopedPlayMode kBattle(2); // no distance check for the evolution kinds
            int32_t nValue = 0;
            kData.GetServerSync().AddWait(nKind, 0, &nValue, &nValue, &nValue);
        }
        ASSERT_TRUE(kData.GetServerSync().IsPending(nKind)) << "kind " << nKind;
        Partner kPartner;
        EXPECT_FALSE(kPartner.UseSkill(0, 0)) << "kind " << nKind;
        // A refused use must not leave a pending entry behind, or the partner would wait for an
        // answer to a request it never made.
        EXPECT_FALSE(kData.GetServerSync().IsPending(cData_ServerSync::PARTNER_SKILL));
        // The global goes back before kData is destroyed at the end of the pass.
        g_pDataMng = &m_kData;
    }
}

TEST_F(PelkoUserTest, SlotSkillValuesArePackedAndAHighValueIsSpokenOf)
{
    Partner kPartner;
    CsC_AvObject::sEVENT_MESSAGE kMessage;
    // For kind 1 the values are the mastery level, the skill points, the experience and the slot
    // number, in that order.
    kMessage.nKind = 1;
    kMessage.anValue[0] = 3;
    kMessage.anValue[1] = 4;
    // This has 27 bits set, one more than the field for the experience holds. It ends up as
    // 0x3FFFFFF, and the level of 3 above it stays untouched.
    kMessage.anValue[2] = 0x7FFFFFF;
    kMessage.anValue[3] = 5;
    kPartner.OnEventMessage(kMessage);
    const sEVOLUTION_SLOT* pSlot = kPartner.GetEvolSlot(5);
    EXPECT_EQ(pSlot->nPacked, (3u << 26) | 0x3FFFFFFu);
    EXPECT_EQ(pSlot->aBytes[0], 4);
    EXPECT_EQ(m_kSpeech.TalkIDs(), std::vector<int32_t>{ 13004 });
    EXPECT_EQ(std::count(m_kMessages.kPrinted.begin(), m_kMessages.kPrinted.end(), 19006), 1);
}

TEST_F(PelkoUserTest, TargetSpeechByRelationThenLevelThenTheCreature)
{
    struct sCASE
    {
        uint32_t nCreature;
        int32_t nTargetLevel;
        int32_t nTalkID;
        int32_t nSpeciesID; // the creature the line names (0: no context)
    };
    // The relation decides first, and the levels count just for relation 2. With the partner at
    // level 3, a target of level 10 is far above and one of level 0 is 3 below; level 5 is only 2
    // above, so the line about the creature itself is used.
    const sCASE kCases[] = {
        { kMonster, 1, 50000, 0 },          // relation 1 with the neutral element answer
        { kMonster + 2, 1, 50002, 0 },      // relation 0
        { kMonster + 1, 10, 50004, 0 },     // relation 2: by level, 3 above
        { kMonster + 1, 0, 50005, 0 },      // 3 below
        { kMonster + 1, 5, 30005, static_cast<int32_t>(kMonster + 1) },
    };
    for (const sCASE& kCase : kCases) {
        Partner kPartner;
        kPartner.GetBaseStat()->m_nLevel = 3;
        world_test::TestCharacter kTarget(15, 4, 9, kCase.nCreature);
        // The stat block is a local lent to the target. It is destroyed before the target, so the
        // pointer is cleared at the end of each pass.
        CsC_AvObject::sBASE_STAT kTargetStat(&kTarget);
        kTargetStat.m_nLevel = kCase.nTargetLevel;
        kTarget.m_pBaseStat = &kTargetStat;
        // Cleared after the partner is built, so the single talk expected below comes from the
        // attack order.
        m_kSpeech.kTalks.clear();
        kPartner.SetBehaviour(CPelkoUser::BH_ATTACK, &kTarget);
        ASSERT_EQ(m_kSpeech.kTalks.size(), 1u) << kCase.nCreature;
        const test::FakePelkoTalk::sTALK& kTalk = m_kSpeech.kTalks[0];
        EXPECT_EQ(kTalk.nTalkID, kCase.nTalkID) << kCase.nCreature << " level " << kCase.nTargetLevel;
        EXPECT_EQ(kTalk.bContext, kCase.nSpeciesID != 0) << kCase.nCreature;
        EXPECT_EQ(kTalk.kContext.nSpeciesID, kCase.nSpeciesID) << kCase.nCreature;
        // The partner was declared first and so outlives the target; it has to drop the target
        // before that is destroyed.
        kPartner.OnTargetRemoved(&kTarget);
        kTarget.m_pBaseStat = nullptr;
    }
}

TEST_F(PelkoUserTest, TheGaugeDrainsInBattlePlayOnlyFromTheResumeTick)
{
    // The drain belongs to battle play, so the fixture's mode 1 is covered by mode 2 here.
    ScopedPlayMode kMode(2);
    Partner kPartner;
    kPartner.GetUserStat()->SetGauge(10.0f);
    kPartner.ArmDrain();
    // Armed but with the clock unchanged, a full second of drain takes nothing.
    kPartner.DrainGauge(1.0f);
    EXPECT_FLOAT_EQ(kPartner.GetUserStat()->GetGauge(), 10.0f) << "not before the resume tick";
    m_kClock.uNow += 5000;
    // 1.5 s at 2 a second takes 3, so 10 becomes 7. The next 100 s would take 200 and stop at 0.
    kPartner.DrainGauge(1.5f);
    EXPECT_FLOAT_EQ(kPartner.GetUserStat()->GetGauge(), 7.0f) << "2 a second for creature type 1";
    kPartner.DrainGauge(100.0f);
    EXPECT_FLOAT_EQ(kPartner.GetUserStat()->GetGauge(), 0.0f);
}

TEST_F(PelkoUserTest, CharactersGivesTheOwnPartnersOrdersAndState)
{
    ScopedCharMng kScope;
    Partner kPartner;
    Partner kType7Partner(1, kType7, 4);
    world_test::TestCharacter* pMonster = kScope.Monster(6, 100.0f);
    // The manager's own answers: the fixture's fake steps aside for this test.
    ICharacters* pFixtureSeam = SetCharacters(nullptr);
    // Fetched after the fake is taken out, because the seam in place at this moment is the one
    // that answers.
    ICharacters& kSeam = GetCharacters();

    // Orders are the behaviour states.
    kSeam.SetPartnerOrder(&kPartner, CPelkoUser::BH_STAND, nullptr);
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_STAND);
    kSeam.SetPartnerOrder(&kPartner, CPelkoUser::BH_FOLLOW, nullptr);
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_FOLLOW);
    // The timer is the time of the last follow. A value this far in the past makes any follow
    // interval count as over.
    kSeam.SetOrderTimer(&kPartner, -100000000.0);
    EXPECT_EQ(kPartner.GetLastFollowTime(), -100000000.0);
    kSeam.SetPartnerOrder(pMonster, CPelkoUser::BH_STAND, nullptr); // not the player's partner: nothing

    EXPECT_EQ(kSeam.GetEvolutionType(&kPartner), 1);
    EXPECT_EQ(kSeam.GetEvolutionType(&kType7Partner), 7);
    EXPECT_EQ(kSeam.GetEvolutionType(pMonster), 0);
    EXPECT_EQ(kSeam.GetTableID(&kPartner), kBase) << "the creature the quest checks use";
    EXPECT_EQ(kSeam.GetFormKey(&kPartner), 1) << "slot 1's form";
    EXPECT_EQ(kSeam.GetFormKey(pMonster), 0);

    Prepare(kPartner, 5, std::vector<uint32_t>(9, 0));
    EXPECT_EQ(kSeam.GetSkillPoints(&kPartner), 0);
    // The arguments have the same order as the values of the slot skill message: mastery level,
    // points, experience, slot.
    kPartner.SetSlotSkill(1, 4, 100, 1); // the current form's slot record: 4 points unspent
    EXPECT_EQ(kSeam.GetSkillPoints(&kPartner), 4);
    EXPECT_EQ(kSeam.GetSkillPoints(pMonster), 0);
    // The fixture still owns its fake and expects it in place when the test ends.
    SetCharacters(pFixtureSeam);
}

TEST_F(PelkoUserTest, TheManagerKeepsItsOwnPartnersAndNeverDeletesTheMainOne)
{
    // Released as the delete thread would: deleted, reset, destroyed.
    struct sRELEASE
    {
        void operator()(CPelkoUser* pPartner) const
        {
            // The object is taken out of use and reset first, because after delete nothing could
            // do so any more.
            pPartner->PreDelete();
            pPartner->ResetObject();
            delete pPartner;
        }
    };
    // Both owners are declared before kScope. Locals are destroyed in reverse order, so the
    // manager goes first and does not see partners that are already freed.
    std::unique_ptr<CPelkoUser, sRELEASE> pOwnedMain;
    std::unique_ptr<CPelkoUser, sRELEASE> pOwnedSecond;
    ScopedCharMng kScope;
    CPelkoUser* pMain = kScope.kManager.CreatePelkoUser(0, 3, kBase, 100, 20, 0.0f, L"Main", kBase);
    ASSERT_NE(pMain, nullptr);
    CPelkoUser* pSecond = kScope.kManager.CreatePelkoUser(1, 4, kLevel10, 0, 0, 0.0f, L"Second", kBase);
    ASSERT_NE(pSecond, nullptr);
    // The manager never pools them: the test frees them once the manager let them go.
    pOwnedMain.reset(pMain);
    pOwnedSecond.reset(pSecond);
    EXPECT_EQ(kScope.kManager.GetMyPelko(0), pMain);
    EXPECT_EQ(kScope.kManager.GetPelko(3), pMain);
    EXPECT_TRUE(kScope.kManager.IsPelkoUser(3));
    EXPECT_EQ(pSecond->GetSlotIndex(), 1);
    // The same slot and index again hand back the partner that is already there, and the new name
    // and values do not lead to a second object.
    EXPECT_EQ(kScope.kManager.CreatePelkoUser(0, 3, kBase, 0, 0, 0.0f, L"Again", kBase), pMain);
    // The player's partner slots are 0 to 2, so slot 3 is refused; the next call is refused for
    // its index of 4096.
    EXPECT_EQ(kScope.kManager.CreatePelkoUser(3, 5, kBase, 0, 0, 0.0f, L"Slot 3", kBase), nullptr);
    EXPECT_EQ(kScope.kManager.CreatePelkoUser(0, 4096, kBase, 0, 0, 0.0f, L"Far", kBase), nullptr);

    kScope.kManager.DeletePelko(3);
    EXPECT_EQ(kScope.kManager.GetPelko(3), pMain) << "the main partner stays";
    EXPECT_TRUE(kScope.kManager.Fading().empty());
    kScope.kManager.DeletePelko(4);
    EXPECT_EQ(kScope.kManager.GetPelko(4), nullptr);
    // Asserted because front() on an empty list is undefined.
    ASSERT_EQ(kScope.kManager.Fading().size(), 1u);
    EXPECT_EQ(kScope.kManager.Fading().front(), pSecond) << "another partner fades out";
}

TEST_F(PelkoUserTest, AFallenPartnerIsToldToTheWindowsUntilItComesBack)
{
    Partner kPartner;
    kPartner.SetDie(1); // the killing blow marks it; the windows hear of the fall with the death state
    EXPECT_TRUE(m_kHooks.kPartnerDown.empty());
    kPartner.SetDieStat();
    EXPECT_EQ(m_kHooks.kPartnerDown, std::vector<bool>{ true });

    kPartner.SetDie(1);
    EXPECT_EQ(m_kHooks.kPartnerDown.size(), 1u) << "still down: nothing new to tell";
    kPartner.SetDie(0);
    // The list is a history of the calls, not the current state: one fall, then one return.
    EXPECT_EQ(m_kHooks.kPartnerDown, (std::vector<bool>{ true, false }));
    kPartner.SetDie(0);
    EXPECT_EQ(m_kHooks.kPartnerDown.size(), 2u) << "a living partner does not come back again";
}

TEST_F(PelkoUserTest, AFallClosesTheWindowsForDeathSpeaksAndInOrdinaryPlayPrintsTheBox)
{
    constexpr int32_t kDead = 12001;
    struct sCASE
    {
        const char* szWhat;
        int32_t nPlayMode;
        bool bBoxOpen;
        // Also the expected number of system lines, since closing the windows and the chat line go
        // together in these cases.
        int nCloses;
        std::vector<int32_t> kTalks;
        std::vector<int> kPrinted;
    };
    // An open box stops everything: no windows closed, no speech, no print. Battle play leaves out
    // just the box and still closes the windows and speaks.
    const sCASE aCases[] = {
        { "ordinary play", 1, false, 1, { kDead }, { kDead } },
        { "partner battle play: no box", 2, false, 1, { kDead }, {} },
        { "the box is already open: nothing", 1, true, 0, {}, {} },
    };
    struct sLINES
    {
        size_t nCount = 0;
        void OnEvent(void*) { ++nCount; }
    } kChat;
    // The counter is a local of this test, so its handler is removed at the end, before the
    // counter goes away.
    g_pGameEventMng->AddEvent(GE_SYSTEM_MESSAGE, &kChat, &sLINES::OnEvent);
    for (const sCASE& kCase : aCases) {
        SCOPED_TRACE(kCase.szWhat);
        ScopedPlayMode kMode(kCase.nPlayMode);
        Partner kPartner;
        // The recorders belong to the fixture and are shared by the cases. They are emptied after
        // the partner is built, so only SetDieStat can fill them.
        m_kHooks.kCalls.clear();
        m_kSpeech.kTalks.clear();
        m_kMessages.kPrinted.clear();
        m_kMessages.kOpenBoxes.clear();
        if (kCase.bBoxOpen)
            m_kMessages.kOpenBoxes.push_back(kDead);
        // Reset last, directly before the fall, so lines sent while the partner was built are not
        // counted.
        kChat.nCount = 0;

        kPartner.SetDieStat();
        EXPECT_EQ(m_kHooks.Count("CloseWindowsForDeath"), kCase.nCloses);
        EXPECT_EQ(m_kSpeech.TalkIDs(), kCase.kTalks);
        EXPECT_EQ(m_kMessages.kPrinted, kCase.kPrinted);
        EXPECT_EQ(kChat.nCount, static_cast<size_t>(kCase.nCloses)) << "the \"SetDie\" system line";
    }
    g_pGameEventMng->DeleteEventHandler(GE_SYSTEM_MESSAGE, &kChat);
}

TEST_F(PelkoUserTest, TheMainPartnerTakesThePlayersLinesOfItsSpecies)
{
    // The map gives out const records. The cast lets the test write the name under which the
    // species' lines are looked up, and it is blanked again at the end.
    auto* pSpecies = const_cast<CsPelkoMng::sINFO*>(FindRecord(g_pPelkoMng->GetPelkoMap(), kBase));
    ASSERT_NE(pSpecies, nullptr);
    std::strcpy(pSpecies->szCol5, "Agu");
    test::TempDir kHome;
    // Saving writes files relative to the current directory, so the test moves into a temporary
    // folder. Declared after kHome, it moves back before the folder is removed.
    test::ScopedCurrentDirectory kCwd(kHome.Path());
    cResist* const pSaved = g_pResist;
    cResist kSettings; // g_pResist while it lives
    kSettings.LoadAccount(L"tester");
    sPELKO_TALK kLines;
    kLines.SetDefaults();
    kLines.SetEntry(11012, L"mine", 7);
    ASSERT_TRUE(kSettings.SaveTalk(L"Agu", kLines));
    // The lines in memory go back to the defaults, so entry 11012 can only return by being loaded
    // from the saved file.
    kSettings.SetTalkDefaults();

    // Slot 1: building this partner must not load the lines, although its species is the same.
    Partner kSecond(1, kBase, 4);
    EXPECT_EQ(kSettings.FindTalkEntry(11012), nullptr) << "a second partner's lines are not the speech";
    // Slot 0: building the main partner loads them, which is why the entry appears without any
    // further call.
    Partner kMain;
    ASSERT_NE(kSettings.FindTalkEntry(11012), nullptr);
    // The chance of 7 has gone through saving and loading, so the entry is the player's and not a
    // default.
    EXPECT_EQ(kSettings.FindTalkEntry(11012)->nChance, 7);
    pSpecies->szCol5[0] = '\0';
    g_pResist = pSaved;
}
