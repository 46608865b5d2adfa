// The player's quest data: taking, counting, giving up and handing in quests, what the server is told
// and what the windows and the partner hear.
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cData_QuestList.h"
#include "client/world/quest/cQuestProcess.h"

#include "client/network/GameProtocol.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsItemMng_records.h"

#include "QuestTestSupport.h"
#include "TamerTestSupport.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using quest_test::sQUEST;
using test::PayloadBuilder;

constexpr uint32_t kHerb = 700;      // an ordinary item
constexpr uint32_t kToken = 701;     // a supply item
constexpr uint32_t kTimer = 702;     // a countdown item (class 173, time kind 3)
constexpr uint32_t kReward = 703;
constexpr uint32_t kNpcNear = 90011;
constexpr uint32_t kNpcFar = 90012;
constexpr int32_t kTamerLevel = 20;

enum eQUEST : uint32_t {
    Q_ITEMS = 100,     // kind 1: 10 herbs, handed in anywhere
    Q_SUPPLY = 101,    // hands out two tokens
    Q_USE_ON_NPC = 102,
    Q_REPEAT = 103,    // type 4, from the near NPC
    Q_MENTOR = 525,
    Q_COUNTED = 104,   // a server-counted condition
    Q_STALE = 105,     // dropped at login
    Q_OTHER_NPC = 106, // on offer at the far NPC
    Q_DAILY = 107,     // type 2, at the far NPC
};

// A condition starts with its kind, the item and the need, here kind 1 with 10 herbs. The quest
// has no NPC, so the tests accept and complete it without an NPC list.
sQUEST Items()
{
    sQUEST k;
    k.nID = Q_ITEMS;
    k.nGiverKind = 1;
    k.nTurnIn = 2;
    k.kConditions = { { 1, static_cast<int32_t>(kHerb), 10, 0, 0, 0 } };
    return k;
}

// The two supply entries name the same item on purpose. Together they are 3 tokens and would fit
// one stack, but an empty slot is asked for each entry.
sQUEST Supply()
{
    sQUEST k;
    k.nID = Q_SUPPLY;
    k.nGiverKind = 1;
    k.nTurnIn = 2;
    k.kSupply = { { 0, static_cast<int32_t>(kToken), 2 }, { 0, static_cast<int32_t>(kToken), 1 } };
    k.kConditions = { { 0, 0, 3, 0, 0, 0 } };
    return k;
}

// Kind 6 also uses the fourth field, the NPC on which the item has to be used. The talk text is
// what the player sees when the use counts.
sQUEST UseOnNpc()
{
    sQUEST k;
    k.nID = Q_USE_ON_NPC;
    k.nGiverKind = 1;
    k.nTurnIn = 2;
    k.kTalk = L"the herb helps";
    k.kConditions = { { 6, static_cast<int32_t>(kHerb), 1, static_cast<int32_t>(kNpcNear), 0, 0 } };
    return k;
}

// The single condition has kind 0, which these tests advance through SetCounter and not through
// the inventory.
sQUEST ByNpc(uint32_t nID, int32_t nType, uint32_t nNpc)
{
    sQUEST k;
    k.nID = nID;
    k.nType = nType;
    k.nGiverNpc = static_cast<int32_t>(nNpc);
    k.kConditions = { { 0, 0, 1, 0, 0, 0 } };
    return k;
}

class QuestDataTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        // The base class brings up the game connection first, and TearDown closes it last, so the
        // quest data can still send while it is set up and cleared.
        test::ReadyGameConnectionTest::SetUp();
        CreateQuestProcessPool();
        m_pSaved = g_pDataMng;
        g_pDataMng = &m_kData;
        m_kData.GetQuestList().Init();
        m_kInven.SetOpenSlotCount(21);
        kSeam.pTamer = &kTamer;
        kSeam.pPartner = &kPartner;
        kSeam.bTamerWalks = true;
        kSeam.kEvolutionSlotFlags.kOther = anSlotFlags;
        quest_test::KeepTestCharacters(kHooks);
        kEvents = std::make_unique<test::GameEventLog>(std::vector<int>{ GE_ACHIEVE_CHECK, GE_QUEST_ACCEPTED });
        // The three numbers are copied while the event is being delivered, so the tests can look
        // at them later without holding on to the payload.
        kEvents->inspectors.push_back([this](int nID, void* pPayload) {
            if (nID == GE_ACHIEVE_CHECK) {
                const auto* p = static_cast<const int32_t*>(pPayload);
                kAchieve.push_back({ p[0], p[1], p[2] });
            }
        });
    }
    void TearDown() override
    {
        // The log goes first, so that events raised by the clearing below are not recorded. Its
        // inspector also writes to kAchieve, which is declared after it and would be destroyed
        // before it.
        kEvents.reset();
        m_kData.GetQuest().ClearProcessing();
        m_kData.GetQuestList().Clear();
        g_pDataMng = m_pSaved;
        DestroyQuestProcessPool();
        test::ReadyGameConnectionTest::TearDown();
    }

    const CsQuestMng::sINFO& Q(uint32_t nID) const { return kQuests.Get(nID); }
    cQuestProcess* Process(uint32_t nID) { return m_kQuest.FindProcess(nID); }
    void Hold(int32_t nSlot, uint32_t nItemID, uint32_t nCount) { m_kInven.SetSlot(nSlot, tamer_test::ItemStack(nItemID, nCount)); }
    // The slot is used without a null check, so the quest must be active when this is called.
    uint8_t Counter(uint32_t nQuestID, int nIndex) { return m_kQuest.FindActiveSlot(static_cast<int32_t>(nQuestID))->anCondition[nIndex]; }

    tamer_test::ItemTable kItems{ tamer_test::ItemTable::sRECORDS{ {
        tamer_test::ItemRecord(kHerb, 99, 5101), tamer_test::ItemRecord(kToken, 99, 5101),
        [] { CsItemMng::sINFO k = tamer_test::ItemRecord(kTimer, 1, 17301); k.nTimeKind = 3; return k; }(),
        tamer_test::ItemRecord(kReward, 99, 5101) } } };
    // Two quests are variations of others. Q_COUNTED has a second condition with a need of 2 at
    // index 1, which the counter test caps against. Q_STALE is the herb quest under its own id
    // with the flag that drops it at login.
    quest_test::ScopedQuestTable kQuests{ { Items(), Supply(), UseOnNpc(), ByNpc(Q_REPEAT, 4, kNpcNear),
                                            ByNpc(Q_MENTOR, 0, kNpcNear), ByNpc(Q_OTHER_NPC, 0, kNpcFar), ByNpc(Q_DAILY, 2, kNpcFar),
                                            [] { sQUEST k = ByNpc(Q_COUNTED, 7, kNpcNear); k.kConditions.push_back({ 0, 0, 2, 0, 0, 0 }); return k; }(),
                                            [] { sQUEST k = Items(); k.nID = Q_STALE; k.bDropAtLogin = true; return k; }() } };
    quest_test::ScopedNpcs kNpcs{ { { kNpcNear, 400.0f }, { kNpcFar, 600.0f } } };
    test::FakeWorldHost kHooks;
    test::FakePelkoTalk kSpeech; // what the partner says, unless the game connection's ports stand in
    test::FakeCharacters kSeam;
    uint32_t anSlotFlags[sCHAR_INFO::kEvolutionSlots] = {}; // every partner's evolution slot flags
    quest_test::LevelCharacter kTamer{ 13, 1, kTamerLevel };
    quest_test::LevelCharacter kPartner{ 11, 2, 5 };
    CDataMng m_kData;
    cData_Inven& m_kInven = m_kData.GetInven();
    // Like the inventory above, this refers to a part of m_kData and must be declared after it.
    cData_Quest& m_kQuest = m_kData.GetQuest();
    std::unique_ptr<test::GameEventLog> kEvents;
    std::vector<std::array<int32_t, 3>> kAchieve;

private:
    CDataMng* m_pSaved = nullptr;
};

TEST_F(QuestDataTest, AcceptDropAndCompleteSendTheirMessagesWithTheQuestId)
{
    // Cleared by hand, so that the 1 expected below can only come from the accept.
    resist->m_AccountC.aQuestShown[0] = 0;
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_ITEMS)));
    // The messages are checked in the order they were sent, each with the quest id as 16 bits and
    // nothing else, so every step that sends has to be followed by its check.
    ExpectNext(protocol::TypeQuestTaken, PayloadBuilder().U16(Q_ITEMS).Data());
    EXPECT_TRUE(m_kQuest.IsProcessing(Q_ITEMS));
    EXPECT_EQ(kHooks.kQuestSlots, std::vector<int32_t>{ 0 }) << "the quest list hears of the new slot";
    EXPECT_TRUE(kHooks.kQuestRefreshes.empty()) << "the new entry is added, the list is not built again";
    EXPECT_EQ(resist->m_AccountC.aQuestShown[0], 1) << "the helper tracks the new slot";

    m_kQuest.DropQuest(Q_ITEMS);
    ExpectNext(protocol::TypeQuestDropped, PayloadBuilder().U16(Q_ITEMS).Data());
    EXPECT_EQ(kHooks.kQuestRefreshes, std::vector<bool>{ false }) << "giving up closes the description";
    EXPECT_FALSE(m_kQuest.IsProcessing(Q_ITEMS));
    EXPECT_EQ(resist->m_AccountC.aQuestShown[0], 0);
    // Giving up leaves no trace in the stored state: the quest is neither active nor completed and
    // can be accepted a second time below.
    EXPECT_EQ(m_kQuest.GetInfo().Check(Q_ITEMS), nQuest::STATE_AVAILABLE);
    EXPECT_TRUE(m_kData.GetQuestList().GetAvailableList().Has(Q_ITEMS)) << "listed again";

    // The herbs are in the inventory before the accept, so its first count already meets the need
    // of 10 and the quest is done at once.
    Hold(0, kHerb, 10);
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_ITEMS)));
    ExpectNext(protocol::TypeQuestTaken, PayloadBuilder().U16(Q_ITEMS).Data());
    ASSERT_TRUE(m_kQuest.IsProcessDone(Q_ITEMS));
    ASSERT_TRUE(m_kQuest.CompleteQuest(Q(Q_ITEMS), nullptr));
    ExpectNext(protocol::TypeQuestDone, PayloadBuilder().U16(Q_ITEMS).Data());
    EXPECT_TRUE(m_kQuest.IsCompleted(Q_ITEMS));
    EXPECT_EQ(m_kInven.GetCountAll(kHerb), 0u) << "the items asked for are handed in";
}

TEST_F(QuestDataTest, AnAcceptWithAllTwentySlotsTakenSendsNothingAndGivesNoItem)
{
    // The slots are taken directly in the stored state, which sends no messages and needs no
    // records for these ids. Whatever the connection sees afterwards would come from the refused
    // accept.
    for (int32_t nID = 1; nID <= nQuest::kActiveSlots; ++nID)
        ASSERT_TRUE(m_kQuest.GetInfo().Begin(nID));
    EXPECT_FALSE(m_kQuest.AcceptQuest(Q(Q_SUPPLY)));
    // The tokens must not be handed out before a slot is secured, or a refused accept would leave
    // them with the player.
    EXPECT_EQ(m_kInven.GetCountAll(kToken), 0u);
    EXPECT_FALSE(m_kQuest.IsProcessing(Q_SUPPLY));
    ExpectNothingBeforeMarker();
}

TEST_F(QuestDataTest, SupplyItemsNeedAnEmptySlotEach)
{
    // 21 slots are open and 20 are filled, so only slot 20 is empty.
    for (int32_t i = 0; i < 20; ++i)
        Hold(i, kReward, 1);
    EXPECT_FALSE(m_kQuest.GiveSupplyItems(Q(Q_SUPPLY))) << "one empty slot for two entries";
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 11015 });
    // The accept takes a quest slot before it hands out the items. When that fails it must undo
    // the first step and send nothing, or the quest would stay active here and be unknown to the
    // server.
    EXPECT_FALSE(m_kQuest.AcceptQuest(Q(Q_SUPPLY)));
    EXPECT_EQ(m_kQuest.GetInfo().Check(Q_SUPPLY), nQuest::STATE_AVAILABLE) << "the slot it took is given back";
    ExpectNothingBeforeMarker();

    // Slots 19 and 20 are now empty, one for each entry. The items come to 2 + 1 = 3 tokens, and
    // message 20019 is printed once for each entry.
    m_kInven.SetSlot(19, cItemData{});
    printed->kPrinted.clear();
    EXPECT_TRUE(m_kQuest.GiveSupplyItems(Q(Q_SUPPLY)));
    EXPECT_EQ(m_kInven.GetCountAll(kToken), 3u);
    EXPECT_EQ(printed->kPrinted, (std::vector<int>{ 20019, 20019 }));
}

TEST_F(QuestDataTest, ItemConditionsCountUpToTheNeedAndFollowTheInventoryDown)
{
    // Two herbs more than needed: the progress and the slot's counter both stop at 10 and do not
    // show 12.
    Hold(0, kHerb, 12);
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_ITEMS)));
    cQuestProcess* pProcess = Process(Q_ITEMS);
    ASSERT_NE(pProcess, nullptr);
    EXPECT_EQ(pProcess->listCondition[0].nProgress, 10);
    EXPECT_EQ(Counter(Q_ITEMS, 0), 10);
    EXPECT_EQ(pProcess->bAllDone, 1);

    // 12 - 5 leaves 7, below the need, so the progress has to fall with the inventory. The
    // argument 1 limits the update to conditions of the item kind.
    m_kInven.RemoveItem(kHerb, 5, false);
    EXPECT_EQ(m_kQuest.UpdateProgress(*pProcess, 1), cData_Quest::PROGRESS_CHANGED) << "changed, not advanced";
    EXPECT_EQ(pProcess->listCondition[0].nProgress, 7);
    EXPECT_EQ(Counter(Q_ITEMS, 0), 7);
    // The second call finds the same 7 herbs. The result tells callers whether anything happened,
    // so repeated updates stay silent.
    EXPECT_EQ(m_kQuest.UpdateProgress(*pProcess, 1), cData_Quest::PROGRESS_NONE);
    // 7 + 1 = 8 is still short of 10. Advanced means that the count went up, not that the
    // condition is finished.
    Hold(1, kHerb, 1);
    EXPECT_EQ(m_kQuest.UpdateProgress(*pProcess, cData_Quest::kAllKinds), cData_Quest::PROGRESS_ADVANCED);
}

TEST_F(QuestDataTest, UsingAnItemOnAFarNpcWalksThereAndWithinRangeAdvances)
{
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_USE_ON_NPC)));
    ExpectNext(protocol::TypeQuestTaken, PayloadBuilder().U16(Q_USE_ON_NPC).Data());
    CNpc* pNpc = kNpcs.kManager.GetNpc(kNpcNear);
    ASSERT_NE(pNpc, nullptr);
    const cItemData kHerbs = tamer_test::ItemStack(kHerb, 1);

    // 600 units away is beyond the range of 500, so the use is not counted: it returns 0, starts a
    // walk that stops within 500 units and keeps the item as the pending use.
    kTamer.Place(pNpc->GetPos().x - 600.0f, pNpc->GetPos().y);
    EXPECT_EQ(m_kQuest.OnUseItem(kHerbs, pNpc), 0u);
    ASSERT_EQ(kSeam.kTamerWalks.size(), 1u);
    EXPECT_EQ(kSeam.kTamerWalks[0].fRange, 500.0f);
    EXPECT_EQ(m_kQuest.GetPendingUse().GetId(), kHerb) << "the item waits for the arrival";
    EXPECT_EQ(Process(Q_USE_ON_NPC)->listCondition[0].nProgress, 0);

    // The fake walk does not move the tamer, so the test places it 400 units away and uses the
    // item again itself. Within range the call returns the id of the quest it advanced.
    kTamer.Place(pNpc->GetPos().x - 400.0f, pNpc->GetPos().y);
    EXPECT_EQ(m_kQuest.OnUseItem(kHerbs, pNpc), static_cast<uint32_t>(Q_USE_ON_NPC));
    // The progress message carries the quest id, the index of the condition and its new value,
    // here condition 0 at 1.
    ExpectNext(protocol::TypeQuestProgress, PayloadBuilder().U16(Q_USE_ON_NPC).U8(0).U8(1).Data());
    EXPECT_EQ(kHooks.kQuestTalks, std::vector<std::wstring>{ L"the herb helps" });
    EXPECT_TRUE(m_kQuest.IsProcessDone(Q_USE_ON_NPC));
    EXPECT_EQ(m_kQuest.OnUseItem(kHerbs, pNpc), 0u) << "a finished condition is not counted again";
}

TEST_F(QuestDataTest, ARepeatableQuestIsAvailableAgainAfterItsCompletion)
{
    // The rebuild lists the quests at their NPCs. Without it the near NPC would have no list to
    // accept from.
    m_kQuest.RebuildAfterLogin();
    cNpcQuestList* pNear = m_kData.GetQuestList().FindNpcList(kNpcNear);
    ASSERT_NE(pNear, nullptr);
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_REPEAT), pNear));
    // The only condition needs 1, so this finishes it and the quest can be handed in.
    m_kQuest.SetCounter(Q_REPEAT, 0, 1);
    // Talks and achievement checks from the rebuild and the accept are dropped, so that what
    // follows belongs to the completion.
    ports->windows.talks.clear();
    kAchieve.clear();
    ASSERT_TRUE(m_kQuest.CompleteQuest(Q(Q_REPEAT), pNear));

    // A type 4 quest is not recorded as completed, and its entry at the NPC goes back to the mark
    // of a quest on offer.
    EXPECT_FALSE(m_kQuest.IsCompleted(Q_REPEAT));
    ASSERT_EQ(pNear->GetEntries().count(Q_REPEAT), 1u);
    EXPECT_EQ(pNear->GetEntries().at(Q_REPEAT).nMark, cNpcQuestList::MARK_TYPE_4);
    // Other checks may come before these two, so only the end of the list is compared. The size
    // check keeps end() - 2 within the vector.
    ASSERT_GE(kAchieve.size(), 2u) << "after the money's own check";
    const std::vector<std::array<int32_t, 3>> kLastTwo(kAchieve.end() - 2, kAchieve.end());
    EXPECT_EQ(kLastTwo, (std::vector<std::array<int32_t, 3>>{ { 500, 0, 0 }, { 501, Q_REPEAT, 0 } }));
    ASSERT_FALSE(ports->windows.talks.empty());
    EXPECT_EQ(quest_test::NpcTalks(ports->windows.talks).back(), std::make_pair(50007, static_cast<int32_t>(kNpcNear)));
}

// After this quest the partner makes remark 40000 in place of the usual 50007 that points to the
// next NPC. The loop goes through all the talks, since a 50007 said before the last one would be
// missed by looking only at the end.
TEST_F(QuestDataTest, TheMentorQuestsCompletionHasItsOwnRemark)
{
    m_kQuest.RebuildAfterLogin();
    cNpcQuestList* pNear = m_kData.GetQuestList().FindNpcList(kNpcNear);
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_MENTOR), pNear));
    ports->windows.talks.clear();
    ASSERT_TRUE(m_kQuest.CompleteQuest(Q(Q_MENTOR), pNear));
    ASSERT_FALSE(ports->windows.talks.empty());
    EXPECT_EQ(ports->windows.talks.back().nTalkID, 40000);
    EXPECT_FALSE(ports->windows.talks.back().bContext);
    for (const test::FakePelkoTalk::sTALK& kTalk : ports->windows.talks)
        EXPECT_NE(kTalk.nTalkID, 50007) << "no NPC is named";
}

TEST_F(QuestDataTest, ServerCountersKeepToTheFiveSlotBytesOfAnActiveQuest)
{
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_COUNTED), m_kData.GetQuestList().GetNpcList(kNpcNear)));
    // A copy by value, as a pointer to the slot would show the changed bytes on both sides of the
    // comparison. Five counters mean indices 0 to 4, so 5 is the first that must be refused.
    const nQuest::sACTIVE kBefore = *m_kQuest.FindActiveSlot(Q_COUNTED);
    m_kQuest.SetCounter(Q_COUNTED, 5, 9);
    EXPECT_EQ(0, std::memcmp(&kBefore, m_kQuest.FindActiveSlot(Q_COUNTED), sizeof kBefore)) << "index 5 changes nothing";
    m_kQuest.SetCounter(Q_ITEMS, 0, 9);
    EXPECT_FALSE(m_kQuest.IsProcessing(Q_ITEMS)) << "a quest without a slot is ignored";

    // Made only now, so the accept and the refused calls above are not in this log.
    test::GameEventLog kTutorial({ GE_QUEST_COUNTER, GE_QUEST_GOALS_DONE });
    std::vector<int32_t> kCounter;
    kTutorial.inspectors.push_back([&kCounter](int nID, void* pPayload) {
        if (nID != GE_QUEST_COUNTER)
            return;
        auto& kStream = *static_cast<ContentsStream*>(pPayload);
        // The stream is read in the order it was written, so the positions in kCounter stand for
        // the quest id, the index and the value.
        for (int i = 0; i < 3; ++i) {
            int32_t nValue = -1;
            kStream.ReadInt(nValue);
            kCounter.push_back(nValue);
        }
    });
    // One value with three results: the event carries the full 300, the slot keeps 300 - 256 = 44,
    // and the progress stops at the need of 2.
    m_kQuest.SetCounter(Q_COUNTED, 1, 300);
    EXPECT_EQ(kCounter, (std::vector<int32_t>{ static_cast<int32_t>(Q_COUNTED), 1, 300 }))
        << "a stream of the quest id, the index and the value";
    EXPECT_EQ(Counter(Q_COUNTED, 1), 44) << "kept as a byte";
    EXPECT_EQ(Process(Q_COUNTED)->listCondition[1].nProgress, 2) << "capped at the need";
    // Condition 1 is met, but condition 0 still stands at 0, so the event for finished goals must
    // wait for the next call.
    EXPECT_EQ(kTutorial.Fired(), std::vector<int>{ GE_QUEST_COUNTER });
    m_kQuest.SetCounter(Q_COUNTED, 0, 1);
    EXPECT_EQ(kTutorial.Fired(), (std::vector<int>{ GE_QUEST_COUNTER, GE_QUEST_GOALS_DONE }));
}

// The colour depends on the quest's level less the tamer's, in bands: 3 to 4, -5 to 2, -10 to -6,
// -13 to -11, -15 to -14, and one beyond each end. The rows sit on both edges of the inner bands,
// where a wrong comparison would show. A difference of 3 is a quest of level 23 for the tamer at
// 20.
TEST_F(QuestDataTest, LevelColoursFollowTheQuestsLevelAgainstTheTamers)
{
    struct sCASE
    {
        int32_t nDiff;
        uint8_t r, g, b;
    };
    const sCASE kCases[] = {
        { 5, 255, 0, 0 },        { 4, 255, 169, 0 },     { 3, 255, 169, 0 },     { 2, 242, 224, 24 },
        { -5, 242, 224, 24 },    { -6, 90, 191, 90 },    { -10, 90, 191, 90 },   { -11, 96, 148, 170 },
        { -13, 96, 148, 170 },   { -14, 115, 138, 148 }, { -15, 115, 138, 148 }, { -16, 123, 123, 123 },
    };
    // A copy of the record, so that changing its level leaves the quest table as it was.
    CsQuestMng::sINFO kQuest = Q(Q_ITEMS);
    for (const sCASE& kCase : kCases) {
        kQuest.nValue3 = static_cast<int16_t>(kTamerLevel + kCase.nDiff);
        const NiColor kColour = cData_Quest::GetLevelColour(kQuest);
        // NiColor holds its parts from 0 to 1, so they are scaled to bytes and compared with a
        // small tolerance.
        EXPECT_NEAR(kColour.r * 255.0f, kCase.r, 0.01f) << "d = " << kCase.nDiff;
        EXPECT_NEAR(kColour.g * 255.0f, kCase.g, 0.01f) << "d = " << kCase.nDiff;
        EXPECT_NEAR(kColour.b * 255.0f, kCase.b, 0.01f) << "d = " << kCase.nDiff;
    }
}

TEST_F(QuestDataTest, TheRebuildAfterLoginDropsFlaggedSlotsAndMakesProcessesOfRunningQuests)
{
    // Begin fills only the stored slots, the state after a login: both quests are active, but no
    // process or list entry exists until the rebuild makes them.
    ASSERT_TRUE(m_kQuest.GetInfo().Begin(Q_STALE));
    ASSERT_TRUE(m_kQuest.GetInfo().Begin(Q_ITEMS));
    m_kQuest.RebuildAfterLogin();
    ExpectNext(protocol::TypeQuestDropped, PayloadBuilder().U16(Q_STALE).Data());
    EXPECT_FALSE(m_kQuest.IsProcessing(Q_STALE));
    EXPECT_TRUE(m_kQuest.IsProcessing(Q_ITEMS));
    EXPECT_TRUE(m_kData.GetQuestList().GetProcessingList().Has(Q_ITEMS));
    EXPECT_TRUE(m_kData.GetQuestList().GetAvailableList().Has(Q_STALE)) << "given up, it is on offer again";
    ASSERT_FALSE(ports->windows.talks.empty());
    // Both NPCs have quests on offer. The near one comes first by index, so the partner names it,
    // with the remark 50006.
    EXPECT_EQ(quest_test::NpcTalks(ports->windows.talks).front(), std::make_pair(50006, static_cast<int32_t>(kNpcNear)));
}

// Both of the far NPC's quests are completed, so the rebuild makes no list for it. The reset has
// to clear the type 2 quest's completion and create the list again, while the type 0 quest stays
// completed.
TEST_F(QuestDataTest, TheRepeatableResetListsCompletedTypeTwoQuestsAgain)
{
    ASSERT_TRUE(m_kQuest.GetInfo().MarkCompleted(Q_DAILY));
    ASSERT_TRUE(m_kQuest.GetInfo().MarkCompleted(Q_OTHER_NPC));
    m_kQuest.RebuildAfterLogin();
    EXPECT_EQ(m_kData.GetQuestList().FindNpcList(kNpcFar), nullptr) << "completed quests are listed nowhere";
    ports->windows.talks.clear();
    m_kQuest.ResetRepeatables();
    EXPECT_FALSE(m_kQuest.IsCompleted(Q_DAILY));
    cNpcQuestList* pFar = m_kData.GetQuestList().FindNpcList(kNpcFar);
    ASSERT_NE(pFar, nullptr);
    EXPECT_TRUE(m_kQuest.IsCompleted(Q_OTHER_NPC)) << "only type 2 repeats";
    EXPECT_EQ(pFar->GetEntries().count(Q_DAILY), 1u);
    EXPECT_EQ(ports->windows.talks.size(), 1u) << "the partner points at an NPC once";

    ports->windows.talks.clear();
    // Q_DAILY is no longer completed after the first reset, so this one finds nothing to clear and
    // must not make the partner speak again.
    m_kQuest.ResetRepeatables();
    EXPECT_TRUE(ports->windows.talks.empty()) << "nothing reset, nothing said";
}

} // namespace
