// The player's quest data: taking, counting, giving up and handing in quests, what the server is told
// and what the windows and the partner hear.
#include "client/world/CDataMng.h"
#include "client/world/CNpc.h"
#include "client/world/QuestFields.h"
#include "client/world/QuestWindows.h"
#include "client/world/cData_MapOpen.h"
#include "client/world/cData_Quest.h"
#include "client/world/cData_QuestList.h"
#include "client/world/cQuestProcess.h"

#include "client/network/GameProtocol.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsItemMng_records.h"

#include "QuestTestSupport.h"
#include "TamerTestSupport.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/PlainWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using quest_test::sQUEST;
using test::PayloadBuilder;

// The tests tell items apart by these ids alone. Herbs are what the quests ask for, tokens are
// handed out or used to fill slots, and the timer item ties a quest to the countdown window.
constexpr uint32_t kHerb = 700;      // an ordinary item
constexpr uint32_t kToken = 701;     // a supply item
constexpr uint32_t kTimer = 702;     // a countdown item (class 173, time kind 3)
constexpr uint32_t kReward = 703;
constexpr uint32_t kNpcNear = 90011;
constexpr uint32_t kNpcFar = 90012;
// Other numbers are chosen around this level: the 25 of Q_LEVEL_AND_TYPE and the 99 of the guarded
// quests lie above it, so neither is met at the start.
constexpr int32_t kTamerLevel = 20;

// The messages carry a quest id as 16 bits, so a new id must fit in that. Keep clear of 1 to 20,
// which one test uses to fill the active slots, and of 120 to 125, which ButtonCase computes.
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
    Q_TALK = 110,      // given by the far NPC: talk to the near one
    Q_COUNTDOWN = 111, // hands out the countdown item, asks for herbs
    Q_REWARDS = 112,
    Q_GUARDED_6 = 113, // types 6, 8 and 3 asking for tamer level 99
    Q_GUARDED_8 = 114,
    Q_GUARDED_3 = 115,
    Q_LEVEL_AND_TYPE = 116, // kinds 9 and 10
    Q_BUTTON_FIRST = 120,   // 120-125: the giver and turn-in kinds of the quest button
};
constexpr int32_t kPartnerType = 4242;

// The condition row reads kind, item id, need. With no giver and a turn-in anywhere, the quest can
// be accepted without an NPC list and completed with nullptr.
sQUEST Items()
{
    sQUEST k;
    k.nID = Q_ITEMS;
    k.nGiverKind = 1;
    k.nTurnIn = 2;
    k.kConditions = { { 1, static_cast<int32_t>(kHerb), 10, 0, 0, 0 } };
    return k;
}

// Both supply rows name the same token on purpose. The rows are not merged when slots are counted,
// so 2 + 1 tokens ask for two empty slots although they are one kind of item.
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

// A kind 6 condition names two things: the item in its second field and the NPC it must be used on
// in its fourth.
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

// The single condition has a need of 1, so one SetCounter(nID, 0, 1) finishes the quest. Giver
// kind and turn-in keep the defaults of sQUEST.
sQUEST ByNpc(uint32_t nID, int32_t nType, uint32_t nNpc)
{
    sQUEST k;
    k.nID = nID;
    k.nType = nType;
    k.nGiverNpc = static_cast<int32_t>(nNpc);
    k.kConditions = { { 0, 0, 1, 0, 0, 0 } };
    return k;
}

// The giver and the NPC to talk to differ, which lets a test tell the two answers of OnTalkToNpc
// apart: kTalk when the condition advances, kProgress when the giver is asked while the quest
// runs.
sQUEST Talk()
{
    sQUEST k = ByNpc(Q_TALK, 0, kNpcFar);
    k.kTalk = L"you found me";
    k.kProgress = L"go and see my friend";
    k.kConditions = { { 4, static_cast<int32_t>(kNpcNear), 1, 0, 0, 0 } };
    return k;
}

// Built from Items, so it asks for the same 10 herbs. Only the supplied timer item sets it apart,
// and a test compares giving up the two for that reason. The id must be replaced, or two records
// would share one.
sQUEST Countdown()
{
    sQUEST k = Items();
    k.nID = Q_COUNTDOWN;
    k.kSupply = { { 0, static_cast<int32_t>(kTimer), 1 } };
    return k;
}

sQUEST Rewards()
{
    sQUEST k;
    k.nID = Q_REWARDS;
    k.nGiverKind = 1;
    k.nTurnIn = 2;
    k.kConditions = { { 0, 0, 1, 0, 0, 0 } };
    // The second field picks the reward: 0 is money, 2 is an item with its count in the last
    // field. The two money rows are kept apart, first and last, to show that 2500 is paid and not
    // 1500 + 2500 = 4000.
    k.kRewards = { { 0, 0, 1500, 0 },
                   { 0, 1, 999, 0 },
                   { 0, 2, static_cast<int32_t>(kReward), 1 },
                   { 0, 2, static_cast<int32_t>(kHerb), 3 },
                   { 0, 0, 2500, 0 } };
    return k;
}

// The precondition asks for tamer level 99 against a tamer of level 20, so it fails for all three
// types and only nType decides how the hand-in goes.
sQUEST Guarded(uint32_t nID, int32_t nType)
{
    sQUEST k;
    k.nID = nID;
    k.nType = nType;
    k.nGiverKind = 1;
    k.nTurnIn = 2;
    k.kPre = { { 1, 99, 0 } };
    k.kConditions = { { 0, 0, 1, 0, 0, 0 } };
    return k;
}

// Both conditions start unmet: the tamer is level 20 and not 25, and the partner's table id is not
// kPartnerType until a test sets it.
sQUEST LevelAndType()
{
    sQUEST k;
    k.nID = Q_LEVEL_AND_TYPE;
    k.nGiverKind = 1;
    k.nTurnIn = 2;
    k.kConditions = { { 9, 25, 1, 0, 0, 0 }, { 10, kPartnerType, 1, 0, 0, 0 } };
    return k;
}

// The quest button's six cases: giver kind (0 an NPC, 1 none) by turn-in kind (giver, second NPC, anywhere).
sQUEST ButtonCase(int32_t nGiverKind, int32_t nTurnIn)
{
    sQUEST k;
    // Three turn-in kinds per giver kind give a distinct id for each pair, for example giver 1 and
    // turn-in 2 make 120 + 1 * 3 + 2 = 125. The button test repeats this formula to find its
    // quest, so change both together.
    k.nID = Q_BUTTON_FIRST + static_cast<uint32_t>(nGiverKind * 3 + nTurnIn);
    k.nGiverKind = nGiverKind;
    k.nGiverNpc = nGiverKind == 0 ? static_cast<int32_t>(kNpcFar) : 0;
    k.nTurnIn = nTurnIn;
    // Set in all six cases, also where the turn-in is not the second NPC, so that the turn-in kind
    // and not a missing NPC id makes the difference.
    k.nSecondNpc = static_cast<int32_t>(kNpcFar);
    k.kTitle = L"button case";
    k.kConditions = { { 0, 0, 1, 0, 0, 0 } };
    return k;
}

std::vector<sQUEST> MoreQuests()
{
    std::vector<sQUEST> k = { Talk(), Countdown(), Rewards(), Guarded(Q_GUARDED_6, 6), Guarded(Q_GUARDED_8, 8),
                              Guarded(Q_GUARDED_3, 3), LevelAndType() };
    // These ranges must cover the pairs listed in the button test, which looks up a quest for each
    // of them.
    for (int32_t nGiver = 0; nGiver < 2; ++nGiver)
        for (int32_t nTurnIn = 0; nTurnIn < 3; ++nTurnIn)
            k.push_back(ButtonCase(nGiver, nTurnIn));
    return k;
}

// Both lists are taken by value, so the quests can be moved out of kMore without touching the
// caller's copy. Joining them in one expression lets the table be built in a member initialiser.
std::vector<sQUEST> AllQuests(std::vector<sQUEST> kFirst, std::vector<sQUEST> kMore)
{
    for (sQUEST& kQuest : kMore)
        kFirst.push_back(std::move(kQuest));
    return kFirst;
}

// The order of the members matters, since they are built from top to bottom: m_kMore is read by
// the initialiser of kQuests, and the references m_kInven and m_kQuest are taken from m_kData.
class QuestDataTest : public test::ReadyGameConnectionTest
{
protected:
    QuestDataTest() : QuestDataTest(std::vector<sQUEST>{}) {}
    // With further quests in the table.
    explicit QuestDataTest(std::vector<sQUEST> kMore) : m_kMore(std::move(kMore)) {}

    void SetUp() override
    {
        test::ReadyGameConnectionTest::SetUp();
        // The pool comes before any accept or rebuild, as those make the quest processes. TearDown
        // takes it away only after the processes are cleared.
        CreateQuestProcessPool();
        m_pSaved = g_pDataMng;
        // The global is pointed at the fixture's own data, so code that goes through g_pDataMng
        // and the test's m_kData see the same quests and inventory.
        g_pDataMng = &m_kData;
        m_kData.GetQuestList().Init();
        // The slot tests count on 21: filling 20 leaves one empty slot, which is too few for two
        // items, and filling 19 leaves two, which is just enough.
        m_kInven.SetOpenSlotCount(21);
        kSeam.pTamer = &kTamer;
        kSeam.pPartner = &kPartner;
        kSeam.bTamerWalks = true;
        // The array is handed over as it stands, so a test that writes anSlotFlags later changes
        // what the quest code reads without setting the seam again.
        kSeam.kEvolutionSlotFlags.kOther = anSlotFlags;
        quest_test::KeepTestCharacters(kHooks);
        kEvents = std::make_unique<test::GameEventLog>(std::vector<int>{ GE_ACHIEVE_CHECK, GE_QUEST_ACCEPTED });
        // The log also listens for GE_QUEST_ACCEPTED, hence the check of the id before the payload
        // is read as three integers. The values are copied out so that they can be compared after
        // the event is over.
        kEvents->inspectors.push_back([this](int nID, void* pPayload) {
            if (nID == GE_ACHIEVE_CHECK) {
                const auto* p = static_cast<const int32_t*>(pPayload);
                kAchieve.push_back({ p[0], p[1], p[2] });
            }
        });
    }
    // Undone from the inside out. The event log goes first because its inspector holds this
    // fixture, the processes are cleared while their pool still exists, and the global is put back
    // before the base fixture closes down.
    void TearDown() override
    {
        kEvents.reset();
        m_kData.GetQuest().ClearProcessing();
        m_kData.GetQuestList().Clear();
        g_pDataMng = m_pSaved;
        DestroyQuestProcessPool();
        test::ReadyGameConnectionTest::TearDown();
    }

    const CsQuestMng::sINFO& Q(uint32_t nID) const { return kQuests.Get(nID); }
    cQuestProcess* Process(uint32_t nID) { return m_kQuest.FindProcess(nID); }
    // Writing a slot does not move a running quest by itself. A test either fills the slot before
    // the accept, which counts what is there, or calls UpdateProgress afterwards.
    void Hold(int32_t nSlot, uint32_t nItemID, uint32_t nCount) { m_kInven.SetSlot(nSlot, tamer_test::ItemStack(nItemID, nCount)); }
    // Reads the byte kept in the active slot, which can differ from nProgress in the process. The
    // quest must hold a slot, as the result of the lookup is used directly.
    uint8_t Counter(uint32_t nQuestID, int nIndex) { return m_kQuest.FindActiveSlot(static_cast<int32_t>(nQuestID))->anCondition[nIndex]; }

    std::vector<sQUEST> m_kMore;
    // The timer record is finished in a lambda because its time kind has to be set on top of what
    // ItemRecord fills in.
    tamer_test::ItemTable kItems{ tamer_test::ItemTable::sRECORDS{ {
        tamer_test::ItemRecord(kHerb, 99, 5101), tamer_test::ItemRecord(kToken, 99, 5101),
        [] { CsItemMng::sINFO k = tamer_test::ItemRecord(kTimer, 1, 17301); k.nTimeKind = 3; return k; }(),
        tamer_test::ItemRecord(kReward, 99, 5101) } } };
    // Q_COUNTED gets a second condition with a need of 2 beside the need of 1 from ByNpc, so one
    // counter can advance while the quest stays unfinished. Q_STALE is the herb quest with the
    // flag that drops it at login.
    quest_test::ScopedQuestTable kQuests{ AllQuests({ Items(), Supply(), UseOnNpc(), ByNpc(Q_REPEAT, 4, kNpcNear),
                                            ByNpc(Q_MENTOR, 0, kNpcNear), ByNpc(Q_OTHER_NPC, 0, kNpcFar), ByNpc(Q_DAILY, 2, kNpcFar),
                                            [] { sQUEST k = ByNpc(Q_COUNTED, 7, kNpcNear); k.kConditions.push_back({ 0, 0, 2, 0, 0, 0 }); return k; }(),
                                            [] { sQUEST k = Items(); k.nID = Q_STALE; k.bDropAtLogin = true; return k; }() }, m_kMore) };
    quest_test::ScopedNpcs kNpcs{ { { kNpcNear, 400.0f }, { kNpcFar, 600.0f } } };
    test::FakeWorldHost kHooks;
    test::FakePelkoTalk kSpeech; // what the partner says, unless the game connection's ports stand in
    test::FakeCharacters kSeam;
    uint32_t anSlotFlags[sCHAR_INFO::kEvolutionSlots] = {}; // every partner's evolution slot flags
    quest_test::LevelCharacter kTamer{ 13, 1, kTamerLevel };
    // The partner's level of 5 is what the kind 3 preconditions are measured against: 5 holds and
    // 6 does not.
    quest_test::LevelCharacter kPartner{ 11, 2, 5 };
    CDataMng m_kData;
    cData_Inven& m_kInven = m_kData.GetInven();
    cData_Quest& m_kQuest = m_kData.GetQuest();
    std::unique_ptr<test::GameEventLog> kEvents;
    std::vector<std::array<int32_t, 3>> kAchieve;

private:
    CDataMng* m_pSaved = nullptr;
};

TEST_F(QuestDataTest, AcceptDropAndCompleteSendTheirMessagesWithTheQuestId)
{
    // Cleared first, so that the 1 found below must come from the accept.
    resist->m_AccountC.aQuestShown[0] = 0;
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_ITEMS)));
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
    EXPECT_EQ(m_kQuest.GetInfo().Check(Q_ITEMS), nQuest::STATE_AVAILABLE);
    EXPECT_TRUE(m_kData.GetQuestList().GetAvailableList().Has(Q_ITEMS)) << "listed again";

    // The herbs are in place before the accept, so the quest is done as soon as it is taken. The
    // next message after the accept is then the completion, with no progress message for items in
    // between.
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
    // The slots are filled directly in the quest info with ids 1 to 20. This sends nothing, so the
    // closing check for silence speaks for the refused accept alone.
    for (int32_t nID = 1; nID <= nQuest::kActiveSlots; ++nID)
        ASSERT_TRUE(m_kQuest.GetInfo().Begin(nID));
    EXPECT_FALSE(m_kQuest.AcceptQuest(Q(Q_SUPPLY)));
    // No tokens may be left behind: a refused accept must not leave the player with the supply of
    // a quest that is not running.
    EXPECT_EQ(m_kInven.GetCountAll(kToken), 0u);
    EXPECT_FALSE(m_kQuest.IsProcessing(Q_SUPPLY));
    ExpectNothingBeforeMarker();
}

TEST_F(QuestDataTest, SupplyItemsNeedAnEmptySlotEach)
{
    // Slots 0 to 19 are filled and one of the 21 stays empty. The supply has two rows, so nothing
    // may be given, not even the first row.
    for (int32_t i = 0; i < 20; ++i)
        Hold(i, kReward, 1);
    EXPECT_FALSE(m_kQuest.GiveSupplyItems(Q(Q_SUPPLY))) << "one empty slot for two entries";
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 11015 });
    // The accept takes a quest slot before it hands out the supply, so the failure has to release
    // that slot again. Otherwise the quest would count as running without its items.
    EXPECT_FALSE(m_kQuest.AcceptQuest(Q(Q_SUPPLY)));
    EXPECT_EQ(m_kQuest.GetInfo().Check(Q_SUPPLY), nQuest::STATE_AVAILABLE) << "the slot it took is given back";
    ExpectNothingBeforeMarker();

    // Slot 19 is emptied to join slot 20, which makes room for the two rows. The printed messages
    // pile up, so the earlier refusal is cleared before the two gain messages are compared.
    m_kInven.SetSlot(19, cItemData{});
    printed->kPrinted.clear();
    EXPECT_TRUE(m_kQuest.GiveSupplyItems(Q(Q_SUPPLY)));
    EXPECT_EQ(m_kInven.GetCountAll(kToken), 3u);
    EXPECT_EQ(printed->kPrinted, (std::vector<int>{ 20019, 20019 }));
}

TEST_F(QuestDataTest, ItemConditionsCountUpToTheNeedAndFollowTheInventoryDown)
{
    // Two more than the need of 10, so the test shows both the cap at 10 and, later, that the
    // count starts from what is really held.
    Hold(0, kHerb, 12);
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_ITEMS)));
    cQuestProcess* pProcess = Process(Q_ITEMS);
    ASSERT_NE(pProcess, nullptr);
    EXPECT_EQ(pProcess->listCondition[0].nProgress, 10);
    EXPECT_EQ(Counter(Q_ITEMS, 0), 10);
    EXPECT_EQ(pProcess->bAllDone, 1);

    // Of 12 herbs 7 remain, not 10 - 5 = 5: progress is read again from the inventory and not
    // counted down from the capped value.
    m_kInven.RemoveItem(kHerb, 5, false);
    EXPECT_EQ(m_kQuest.UpdateProgress(*pProcess, 1), cData_Quest::PROGRESS_CHANGED) << "changed, not advanced";
    EXPECT_EQ(pProcess->listCondition[0].nProgress, 7);
    EXPECT_EQ(Counter(Q_ITEMS, 0), 7);
    EXPECT_EQ(m_kQuest.UpdateProgress(*pProcess, 1), cData_Quest::PROGRESS_NONE);
    // One more herb makes 8. That is short of 10, yet it is a rise, and a rise is answered as
    // advanced, whereas the fall to 7 was only a change.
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

    // The y stays equal, so the distance is the x offset alone: 600 is outside the range of 500
    // and leads to a walk, and the 400 used below is inside it.
    kTamer.Place(pNpc->GetPos().x - 600.0f, pNpc->GetPos().y);
    // Zero means that no quest advanced. A use that counts returns the quest's id instead.
    EXPECT_EQ(m_kQuest.OnUseItem(kHerbs, pNpc), 0u);
    ASSERT_EQ(kSeam.kTamerWalks.size(), 1u);
    EXPECT_EQ(kSeam.kTamerWalks[0].fRange, 500.0f);
    EXPECT_EQ(m_kQuest.GetPendingUse().GetId(), kHerb) << "the item waits for the arrival";
    EXPECT_EQ(Process(Q_USE_ON_NPC)->listCondition[0].nProgress, 0);

    kTamer.Place(pNpc->GetPos().x - 400.0f, pNpc->GetPos().y);
    EXPECT_EQ(m_kQuest.OnUseItem(kHerbs, pNpc), static_cast<uint32_t>(Q_USE_ON_NPC));
    // The payload is the quest id, the index of the condition and its new count. As messages are
    // checked in order, this also shows that the use from afar sent none.
    ExpectNext(protocol::TypeQuestProgress, PayloadBuilder().U16(Q_USE_ON_NPC).U8(0).U8(1).Data());
    EXPECT_EQ(kHooks.kQuestTalks, std::vector<std::wstring>{ L"the herb helps" });
    EXPECT_TRUE(m_kQuest.IsProcessDone(Q_USE_ON_NPC));
    EXPECT_EQ(m_kQuest.OnUseItem(kHerbs, pNpc), 0u) << "a finished condition is not counted again";
}

TEST_F(QuestDataTest, ARepeatableQuestIsAvailableAgainAfterItsCompletion)
{
    // The rebuild makes the NPC lists. Without it FindNpcList would have nothing to hand back for
    // the near NPC.
    m_kQuest.RebuildAfterLogin();
    cNpcQuestList* pNear = m_kData.GetQuestList().FindNpcList(kNpcNear);
    ASSERT_NE(pNear, nullptr);
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_REPEAT), pNear));
    m_kQuest.SetCounter(Q_REPEAT, 0, 1);
    // The rebuild and the accept may already have made the partner speak and raised checks, so
    // both records are emptied to leave only what the completion does.
    ports->windows.talks.clear();
    kAchieve.clear();
    ASSERT_TRUE(m_kQuest.CompleteQuest(Q(Q_REPEAT), pNear));

    EXPECT_FALSE(m_kQuest.IsCompleted(Q_REPEAT));
    ASSERT_EQ(pNear->GetEntries().count(Q_REPEAT), 1u);
    EXPECT_EQ(pNear->GetEntries().at(Q_REPEAT).nMark, cNpcQuestList::MARK_TYPE_4);
    ASSERT_GE(kAchieve.size(), 2u) << "after the money's own check";
    // Only the end of the record is compared, since the money paid out raises a check of its own
    // before these two.
    const std::vector<std::array<int32_t, 3>> kLastTwo(kAchieve.end() - 2, kAchieve.end());
    EXPECT_EQ(kLastTwo, (std::vector<std::array<int32_t, 3>>{ { 500, 0, 0 }, { 501, Q_REPEAT, 0 } }));
    ASSERT_FALSE(ports->windows.talks.empty());
    EXPECT_EQ(quest_test::NpcTalks(ports->windows.talks).back(), std::make_pair(50007, static_cast<int32_t>(kNpcNear)));
}

TEST_F(QuestDataTest, TheMentorQuestsCompletionHasItsOwnRemark)
{
    m_kQuest.RebuildAfterLogin();
    cNpcQuestList* pNear = m_kData.GetQuestList().FindNpcList(kNpcNear);
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_MENTOR), pNear));
    ports->windows.talks.clear();
    // No counter was set, yet the hand-in goes through: CompleteQuest does not ask whether the
    // conditions are met. Code that needs this must ask IsProcessDone first.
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
    // The whole slot is copied and compared, so a write past the five counters into a neighbouring
    // field would show as well.
    const nQuest::sACTIVE kBefore = *m_kQuest.FindActiveSlot(Q_COUNTED);
    // The valid indexes are 0 to 4, which makes 5 the first one that must be turned away.
    m_kQuest.SetCounter(Q_COUNTED, 5, 9);
    EXPECT_EQ(0, std::memcmp(&kBefore, m_kQuest.FindActiveSlot(Q_COUNTED), sizeof kBefore)) << "index 5 changes nothing";
    m_kQuest.SetCounter(Q_ITEMS, 0, 9);
    EXPECT_FALSE(m_kQuest.IsProcessing(Q_ITEMS)) << "a quest without a slot is ignored";

    // The log is made only now, so the two ignored calls above cannot add to it.
    test::GameEventLog kTutorial({ GE_QUEST_COUNTER, GE_QUEST_GOALS_DONE });
    std::vector<int32_t> kCounter;
    kTutorial.inspectors.push_back([&kCounter](int nID, void* pPayload) {
        if (nID != GE_QUEST_COUNTER)
            return;
        auto& kStream = *static_cast<ContentsStream*>(pPayload);
        for (int i = 0; i < 3; ++i) {
            // The start value of -1 is none of the expected numbers, so a value that could not be
            // read would stand out.
            int32_t nValue = -1;
            kStream.ReadInt(nValue);
            kCounter.push_back(nValue);
        }
    });
    // One value ends up in three forms: the event carries the raw 300, the slot keeps 300 - 256 =
    // 44 because it is a byte, and the process stops at the need of 2.
    m_kQuest.SetCounter(Q_COUNTED, 1, 300);
    EXPECT_EQ(kCounter, (std::vector<int32_t>{ static_cast<int32_t>(Q_COUNTED), 1, 300 }))
        << "a stream of the quest id, the index and the value";
    EXPECT_EQ(Counter(Q_COUNTED, 1), 44) << "kept as a byte";
    EXPECT_EQ(Process(Q_COUNTED)->listCondition[1].nProgress, 2) << "capped at the need";
    EXPECT_EQ(kTutorial.Fired(), std::vector<int>{ GE_QUEST_COUNTER });
    // Condition 1 is already at its need, so this last counter finishes the quest and raises the
    // goals event, which the call before did not.
    m_kQuest.SetCounter(Q_COUNTED, 0, 1);
    EXPECT_EQ(kTutorial.Fired(), (std::vector<int>{ GE_QUEST_COUNTER, GE_QUEST_GOALS_DONE }));
}

TEST_F(QuestDataTest, LevelColoursFollowTheQuestsLevelAgainstTheTamers)
{
    struct sCASE
    {
        int32_t nDiff;
        uint8_t r, g, b;
    };
    // The difference is the quest's level minus the tamer's. The rows are the ends of the colour
    // bands, so a border moved by one level fails here: 3 and 2 differ in colour, while 2 and -5
    // share one.
    const sCASE kCases[] = {
        { 5, 255, 0, 0 },        { 4, 255, 169, 0 },     { 3, 255, 169, 0 },     { 2, 242, 224, 24 },
        { -5, 242, 224, 24 },    { -6, 90, 191, 90 },    { -10, 90, 191, 90 },   { -11, 96, 148, 170 },
        { -13, 96, 148, 170 },   { -14, 115, 138, 148 }, { -15, 115, 138, 148 }, { -16, 123, 123, 123 },
    };
    // A copy, so that changing the level leaves the record in the shared table as it was.
    CsQuestMng::sINFO kQuest = Q(Q_ITEMS);
    for (const sCASE& kCase : kCases) {
        kQuest.nValue3 = static_cast<int16_t>(kTamerLevel + kCase.nDiff);
        const NiColor kColour = cData_Quest::GetLevelColour(kQuest);
        // The colour parts run from 0 to 1 and are scaled back to 255 for comparison. The
        // tolerance covers float rounding only.
        EXPECT_NEAR(kColour.r * 255.0f, kCase.r, 0.01f) << "d = " << kCase.nDiff;
        EXPECT_NEAR(kColour.g * 255.0f, kCase.g, 0.01f) << "d = " << kCase.nDiff;
        EXPECT_NEAR(kColour.b * 255.0f, kCase.b, 0.01f) << "d = " << kCase.nDiff;
    }
}

TEST_F(QuestDataTest, TheRebuildAfterLoginDropsFlaggedSlotsAndMakesProcessesOfRunningQuests)
{
    // Starting the quests straight in the info stands for what a login brings: slots are taken,
    // but no process exists and nothing was sent. The first message is therefore the drop made by
    // the rebuild.
    ASSERT_TRUE(m_kQuest.GetInfo().Begin(Q_STALE));
    ASSERT_TRUE(m_kQuest.GetInfo().Begin(Q_ITEMS));
    m_kQuest.RebuildAfterLogin();
    ExpectNext(protocol::TypeQuestDropped, PayloadBuilder().U16(Q_STALE).Data());
    EXPECT_FALSE(m_kQuest.IsProcessing(Q_STALE));
    EXPECT_TRUE(m_kQuest.IsProcessing(Q_ITEMS));
    EXPECT_TRUE(m_kData.GetQuestList().GetProcessingList().Has(Q_ITEMS));
    EXPECT_TRUE(m_kData.GetQuestList().GetAvailableList().Has(Q_STALE)) << "given up, it is on offer again";
    ASSERT_FALSE(ports->windows.talks.empty());
    EXPECT_EQ(quest_test::NpcTalks(ports->windows.talks).front(), std::make_pair(50006, static_cast<int32_t>(kNpcNear)));
}

TEST_F(QuestDataTest, TheRepeatableResetListsCompletedTypeTwoQuestsAgain)
{
    // These are the only two quests the far NPC gives in the base table, which is why its list is
    // missing after the rebuild. The test must stay on the base fixture, because the further
    // quests include others from that NPC.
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
    // The daily quest is already open again, so a second reset finds nothing to do and the partner
    // must stay silent.
    m_kQuest.ResetRepeatables();
    EXPECT_TRUE(ports->windows.talks.empty()) << "nothing reset, nothing said";
}

// A tamer that keeps the effects put on it.
class EffectTamer : public quest_test::LevelCharacter
{
public:
    // The same arguments as for the fixture's kTamer, so swapping the two changes nothing but the
    // record of effects.
    EffectTamer() : LevelCharacter(13, 1, kTamerLevel) {}
    bool AddEffect(const char* szFile, float fScale, uint32_t, bool) override
    {
        // The name is stored as a string of its own, so it can be compared after the caller's text
        // is gone.
        kEffects.emplace_back(szFile, fScale);
        return true;
    }
    std::vector<std::pair<std::string, float>> kEffects;
};

// The fixture with the quests of the talk, countdown, reward, precondition and quest-button cases.
class QuestEventTest : public QuestDataTest
{
protected:
    // The further quests also put more offers on the far NPC, so tests that count on an empty list
    // there belong to the base fixture.
    QuestEventTest() : QuestDataTest(MoreQuests()) {}

    // Searches the whole record and compares the quest id as well, because the partner may have
    // said other things, or the same remark about another quest.
    bool Said(int32_t nTalkID, int32_t nQuestID) const
    {
        for (const test::FakePelkoTalk::sTALK& kTalk : ports->windows.talks)
            if (kTalk.nTalkID == nTalkID && kTalk.kContext.nQuestID == nQuestID)
                return true;
        return false;
    }
    bool Called(const std::string& kLine) const
    {
        return std::find(kHooks.kCalls.begin(), kHooks.kCalls.end(), kLine) != kHooks.kCalls.end();
    }

    EffectTamer kShining; // stands in for the player's tamer where a test says so
};

TEST_F(QuestEventTest, TalkingToTheNpcOfATalkConditionAdvancesItAndAnswersTheTalkText)
{
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_TALK)));
    ExpectNext(protocol::TypeQuestTaken, PayloadBuilder().U16(Q_TALK).Data());
    CNpc* pNear = kNpcs.kManager.GetNpc(kNpcNear);
    ASSERT_NE(pNear, nullptr);
    // Raised by hand, so that the check below sees it being cleared and not merely never set.
    pNear->SetQuestTalk(true);
    printed->kPrinted.clear();
    kHooks.kQuestRefreshes.clear();

    const wchar_t* szText = m_kQuest.OnTalkToNpc(kNpcNear);
    ASSERT_NE(szText, nullptr);
    EXPECT_EQ(std::wstring(szText), L"you found me") << "the talk text of the quest advanced";
    ExpectNext(protocol::TypeQuestProgress, PayloadBuilder().U16(Q_TALK).U8(0).U8(1).Data());
    EXPECT_EQ(Counter(Q_TALK, 0), 1);
    EXPECT_EQ(Process(Q_TALK)->listCondition[0].nProgress, 1);
    EXPECT_EQ(Process(Q_TALK)->bAllDone, 1);
    EXPECT_FALSE(pNear->IsQuestTalk()) << "the NPC's quest-talk flag is cleared";
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 14005 }) << "done: the completion message";
    EXPECT_TRUE(Said(14005, Q_TALK));
    EXPECT_FALSE(kHooks.kQuestRefreshes.empty()) << "the quest windows are refreshed";

    EXPECT_EQ(m_kQuest.OnTalkToNpc(kNpcNear), nullptr) << "a finished condition; the near NPC gave nothing";
    ExpectNothingBeforeMarker();
    // The far NPC has no open condition here, but it gave the quest and the quest still runs, so
    // it answers while the near one returned null.
    const wchar_t* szProgress = m_kQuest.OnTalkToNpc(kNpcFar);
    ASSERT_NE(szProgress, nullptr);
    EXPECT_EQ(std::wstring(szProgress), L"go and see my friend") << "the giver answers with the in-progress text";
}

TEST_F(QuestEventTest, PreconditionsByKind)
{
    ASSERT_TRUE(m_kQuest.GetInfo().MarkCompleted(Q_DAILY));
    Hold(0, kHerb, 3);
    cItemData kTimed = tamer_test::ItemStack(kHerb, 2);
    kTimed.m_nEndTime = 2000000000;
    // The herbs now add up to 3 in an open slot, 2 in slot 40 and 1 worn, which is 6. That is why
    // a need of 6 holds below and 7 fails.
    m_kInven.SetSlot(40, kTimed); // beyond the open slots, time-limited: counted all the same
    const cItemData kWorn = tamer_test::ItemStack(kHerb, 1);
    m_kData.GetEquip().SetSlot(1, &kWorn, false);
    kSeam.kTableID.kOther = kPartnerType;
    anSlotFlags[3] = 1; // evolution slot 3 opened, slot 4 not
    uint8_t anMaps[nLimit::Map] = {};
    // The high bit opens the map and the low bits stand for its regions. Kind 5 joins both in one
    // value, map * 1000 + region: 3002 holds, 3001 fails on the region and 4002 on the map.
    anMaps[3] = 0x80 | (1u << 2); // map 3 opened with its region 2
    m_kData.GetMapOpen().TakeServerUpdate(anMaps);

    struct sCASE
    {
        int32_t nKind;
        int32_t nValue;
        int32_t nCount;
        bool bHolds;
    };
    // Kind 7 is the opposite of kind 6: it holds while the evolution slot is not opened. A need of
    // 0 holds with none of the item in hand, and kind 99, which stands for an unknown one, does
    // not block a quest.
    const sCASE kCases[] = {
        { 0, Q_DAILY, 0, true },   { 0, Q_ITEMS, 0, false },
        { 1, kTamerLevel, 0, true }, { 1, kTamerLevel + 1, 0, false },
        { 2, static_cast<int32_t>(kHerb), 6, true }, { 2, static_cast<int32_t>(kHerb), 7, false },
        { 2, static_cast<int32_t>(kReward), 0, true },
        { 3, 5, 0, true },         { 3, 6, 0, false },
        { 4, kPartnerType, 0, true }, { 4, kPartnerType + 1, 0, false },
        { 5, 3002, 0, true },      { 5, 3001, 0, false }, { 5, 4002, 0, false },
        { 6, 3, 0, true },         { 6, 4, 0, false },
        { 7, 4, 0, true },         { 7, 3, 0, false },
        { 8, 0, 0, true },         { 99, 12345, 0, true },
    };
    CsQuestMng::sINFO kQuest = Q(Q_ITEMS);
    for (const sCASE& kCase : kCases) {
        // The list is replaced and not added to, so the answer depends on this one row.
        kQuest.listPrecondition = { { kCase.nKind, kCase.nValue, kCase.nCount } };
        EXPECT_EQ(m_kQuest.CheckPreconditions(kQuest), kCase.bHolds)
            << "kind " << kCase.nKind << ", value " << kCase.nValue << ", count " << kCase.nCount;
    }
    // The tamer level holds and the partner level of 6 does not, so a check that stopped at the
    // first success would be caught.
    kQuest.listPrecondition = { { 1, kTamerLevel, 0 }, { 3, 6, 0 } };
    EXPECT_FALSE(m_kQuest.CheckPreconditions(kQuest)) << "every precondition must hold";
}

TEST_F(QuestEventTest, ProgressIsToldAndAFinishedQuestShowsTheButtonByWhereItIsHandedIn)
{
    struct sCASE
    {
        int32_t nGiverKind;
        int32_t nTurnIn;
        bool bButton;
    };
    // The button appears when the quest can be handed in anywhere, and also when it goes back to a
    // giver that does not exist, as in { 1, 0 }. A second NPC to visit hides it in both giver
    // kinds.
    const sCASE kCases[] = {
        { 0, 0, false }, { 0, 1, false }, { 0, 2, true }, { 1, 0, true }, { 1, 1, false }, { 1, 2, true },
    };
    // The recording tamer takes the place of the plain one, as the end effect is put on whatever
    // tamer the seam returns.
    kSeam.pTamer = &kShining;
    const std::vector<std::pair<std::string, float>> kQuestEnd = { { "system\\QuestEnd.nif", 1.0f } };
    for (const sCASE& kCase : kCases) {
        const uint32_t nID = Q_BUTTON_FIRST + static_cast<uint32_t>(kCase.nGiverKind * 3 + kCase.nTurnIn);
        ASSERT_TRUE(m_kQuest.AcceptQuest(Q(nID)));
        // Emptied after the accept, so that what is checked comes from the counter call alone. The
        // quests are not handed in and keep their slots, eight in all by the end of this test,
        // well below 20.
        kHooks.kCalls.clear();
        printed->kPrinted.clear();
        ports->windows.talks.clear();
        kShining.kEffects.clear();
        m_kQuest.SetCounter(nID, 0, 1);
        EXPECT_EQ(Called("ShowQuestButton"), kCase.bButton) << "giver " << kCase.nGiverKind << ", turn-in " << kCase.nTurnIn;
        EXPECT_EQ(printed->kPrinted, std::vector<int>{ 14005 }) << nID;
        EXPECT_TRUE(Said(14005, static_cast<int32_t>(nID))) << nID;
        EXPECT_EQ(kShining.kEffects, kQuestEnd) << nID;
    }

    const int32_t nSavedMode = g_nPlayMode;
    g_nPlayMode = 2;
    // Giver kind 1 with turn-in 2 showed the button in the table above, so here the play mode
    // alone keeps it away.
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_REWARDS)));
    kHooks.kCalls.clear();
    m_kQuest.SetCounter(Q_REWARDS, 0, 1);
    g_nPlayMode = nSavedMode;
    EXPECT_FALSE(Called("ShowQuestButton")) << "handed in anywhere, but play mode 2 shows no button";

    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_COUNTED), m_kData.GetQuestList().GetNpcList(kNpcNear)));
    printed->kPrinted.clear();
    kHooks.kCalls.clear();
    ports->windows.talks.clear();
    kShining.kEffects.clear();
    // This condition needs 2 and gets 1, and the other one is still at 0. The player reads the
    // progress message 14006 in place of 14005, and the partner, the button and the effect stay
    // out of it.
    m_kQuest.SetCounter(Q_COUNTED, 1, 1);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 14006 }) << "advanced, not done";
    EXPECT_FALSE(Called("ShowQuestButton"));
    EXPECT_TRUE(ports->windows.talks.empty());
    EXPECT_TRUE(kShining.kEffects.empty());
}

TEST_F(QuestEventTest, GivingUpACountdownQuestTakesTheAskedItemsAndClosesTheCountdown)
{
    // The window manager must exist before the accept, because taking the quest is what opens the
    // countdown window.
    test::PlainWindowManager<WT_BG_SPRITE> kWindows;
    // Two stacks of 4 and 2, fewer than the 10 asked for. Giving up must clear both, so the amount
    // taken is not tied to the quest being done.
    Hold(5, kHerb, 4);
    Hold(6, kHerb, 2);
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_COUNTDOWN)));
    ExpectNext(protocol::TypeQuestTaken, PayloadBuilder().U16(Q_COUNTDOWN).Data());
    EXPECT_EQ(m_kInven.GetCountAll(kTimer), 1u);
    cBaseWindow* pCountdown = kWindows.Manager().GetWindow(WT_BG_SPRITE, nQuestWindow::kCountdownSub);
    ASSERT_NE(pCountdown, nullptr) << "the countdown opens with the quest";
    EXPECT_TRUE(pCountdown->IsShowWindow());

    test::GameEventLog kTaken({ 52 });
    std::vector<uint32_t> kTakenIDs;
    kTaken.inspectors.push_back([&kTakenIDs](int, void* pPayload) { kTakenIDs.push_back(*static_cast<uint32_t*>(pPayload)); });
    m_kQuest.DropQuest(Q_COUNTDOWN);
    ExpectNext(protocol::TypeQuestDropped, PayloadBuilder().U16(Q_COUNTDOWN).Data());
    EXPECT_EQ(kHooks.kEmotions, std::vector<std::wstring>{ L"좌절" });
    EXPECT_EQ(m_kInven.GetCountAll(kHerb), 0u) << "every herb the quest asked for";
    // One event for the item id, although two stacks were emptied.
    EXPECT_EQ(kTakenIDs, std::vector<uint32_t>{ kHerb });
    EXPECT_EQ(m_kInven.GetCountAll(kTimer), 0u) << "the supply item is taken back";
    EXPECT_FALSE(pCountdown->IsShowWindow()) << "the countdown is closed";

    // The same herb condition without a timer item: here giving up leaves the herbs alone, so the
    // taking depends on the countdown and not on the condition.
    Hold(5, kHerb, 4);
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_ITEMS)));
    kHooks.kEmotions.clear();
    m_kQuest.DropQuest(Q_ITEMS);
    EXPECT_TRUE(kHooks.kEmotions.empty()) << "without a countdown item";
    EXPECT_EQ(m_kInven.GetCountAll(kHerb), 4u) << "the items stay";
}

TEST_F(QuestEventTest, CompletingGivesTheRewardsInOrderAndTheLastMoneyAmount)
{
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_REWARDS)));
    m_kQuest.SetCounter(Q_REWARDS, 0, 1);
    // 19 of 21 slots are filled, which leaves just the two that the reward items need. Money takes
    // no slot.
    for (int32_t i = 0; i < 19; ++i)
        Hold(i, kToken, 1);
    const int64_t nMoneyBefore = m_kInven.GetMoney().GetTotal();
    printed->kPrinted.clear();
    kAchieve.clear();

    ASSERT_TRUE(m_kQuest.CompleteQuest(Q(Q_REWARDS), nullptr)) << "two empty slots for two item rewards";
    // Only the first two messages are compared, as the completion prints others after the item
    // gains. The message depends on the count: 11023 for a single item and 11047 for several.
    const std::vector<int> kGains(printed->kPrinted.begin(), printed->kPrinted.begin() + 2);
    EXPECT_EQ(kGains, (std::vector<int>{ 11023, 11047 })) << "one reward item, then three";
    EXPECT_EQ(m_kInven.GetCountAll(kReward), 1u);
    EXPECT_EQ(m_kInven.GetCountAll(kHerb), 3u);
    EXPECT_EQ(m_kInven.GetMoney().GetTotal(), nMoneyBefore + 2500) << "the last money reward sets the amount";
    ASSERT_FALSE(kAchieve.empty());
    EXPECT_EQ(kAchieve.front(), (std::array<int32_t, 3>{ 105, 0, 0 })) << "money added with the achievement flag";
}

TEST_F(QuestEventTest, RewardItemsNeedAnEmptySlotEach)
{
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_REWARDS)));
    ExpectNext(protocol::TypeQuestTaken, PayloadBuilder().U16(Q_REWARDS).Data());
    // With one empty slot left, the two item rewards do not fit. The hand-in must then fail as a
    // whole, with no item, no money and no message to the server, so that the player can try again
    // with room.
    for (int32_t i = 0; i < 20; ++i)
        Hold(i, kToken, 1);
    const int64_t nMoneyBefore = m_kInven.GetMoney().GetTotal();
    printed->kPrinted.clear();

    EXPECT_FALSE(m_kQuest.CompleteQuest(Q(Q_REWARDS), nullptr));
    EXPECT_EQ(printed->kPrinted, std::vector<int>{ 11015 });
    EXPECT_EQ(m_kInven.GetCountAll(kReward), 0u);
    EXPECT_EQ(m_kInven.GetMoney().GetTotal(), nMoneyBefore);
    EXPECT_TRUE(m_kQuest.IsProcessing(Q_REWARDS));
    ExpectNothingBeforeMarker();
}

TEST_F(QuestEventTest, TypesSixAndEightMustStillMeetTheirPreconditionsToBeHandedIn)
{
    struct sCASE
    {
        uint32_t nID;
        bool bRefused;
    };
    // All three quests fail the same level check. Type 3 is the control: its precondition is not
    // looked at again on completion, so it goes through.
    const sCASE kCases[] = { { Q_GUARDED_6, true }, { Q_GUARDED_8, true }, { Q_GUARDED_3, false } };
    for (const sCASE& kCase : kCases) {
        printed->kPrinted.clear();
        // The quests are not accepted first, since their precondition cannot be met, and
        // CompleteQuest does not insist on a running slot.
        EXPECT_EQ(m_kQuest.CompleteQuest(Q(kCase.nID), nullptr), !kCase.bRefused) << kCase.nID;
        // Searched for and not compared as a whole list, because a completion that goes through
        // prints messages of its own.
        const bool bWarned = std::find(printed->kPrinted.begin(), printed->kPrinted.end(), 30515) != printed->kPrinted.end();
        EXPECT_EQ(bWarned, kCase.bRefused) << kCase.nID;
        if (kCase.bRefused)
            ExpectNothingBeforeMarker();
        else
            ExpectNext(protocol::TypeQuestDone, PayloadBuilder().U16(kCase.nID).Data());
    }
}

TEST_F(QuestEventTest, TamerLevelAndPartnerTypeConditionsAreTestedAgainEachUpdate)
{
    ASSERT_TRUE(m_kQuest.AcceptQuest(Q(Q_LEVEL_AND_TYPE)));
    // The process and the two progress values are held by reference, so they show the state after
    // each update without being looked up again. This relies on the quest staying active to the
    // end of the test.
    cQuestProcess& kProcess = *Process(Q_LEVEL_AND_TYPE);
    int32_t& nLevelDone = kProcess.listCondition[0].nProgress;
    int32_t& nTypeDone = kProcess.listCondition[1].nProgress;
    EXPECT_EQ(nLevelDone, 0);
    EXPECT_EQ(nTypeDone, 0);

    struct sSTEP
    {
        const char* szWhat;
        int32_t nKind;
        int32_t nTamerLevel;
        uint32_t nPartnerType;
        int32_t nAnswer;
        int32_t nLevelDone;
        int32_t nTypeDone;
    };
    // The steps build on each other and must keep their order. A lost level falls back to 0 and
    // answers none, while a lost type also falls back to 0 but answers advanced. The last step
    // starts with both at 0 and updates them in one call.
    const sSTEP kSteps[] = {
        { "level below", 9, 24, 0, cData_Quest::PROGRESS_NONE, 0, 0 },
        { "level reached", 9, 25, 0, cData_Quest::PROGRESS_ADVANCED, 1, 0 },
        { "level kept", 9, 30, 0, cData_Quest::PROGRESS_NONE, 1, 0 },
        { "level lost: back to 0, not told", 9, 24, 0, cData_Quest::PROGRESS_NONE, 0, 0 },
        { "kind 9 only: the type is not looked at", 9, 24, kPartnerType, cData_Quest::PROGRESS_NONE, 0, 0 },
        { "type matches", 10, 24, kPartnerType, cData_Quest::PROGRESS_ADVANCED, 0, 1 },
        { "type still matches", 10, 24, kPartnerType, cData_Quest::PROGRESS_NONE, 0, 1 },
        { "type lost: told as advanced", 10, 24, kPartnerType + 1, cData_Quest::PROGRESS_ADVANCED, 0, 0 },
        { "type still other", 10, 24, 0, cData_Quest::PROGRESS_NONE, 0, 0 },
        { "all kinds", cData_Quest::kAllKinds, 25, kPartnerType, cData_Quest::PROGRESS_ADVANCED, 1, 1 },
    };
    for (const sSTEP& kStep : kSteps) {
        // Level and type are set before the update, also in steps whose kind ignores one of them.
        // That is how the step with kind 9 and a matching type shows that the type is left alone.
        kTamer.SetLevelValue(kStep.nTamerLevel);
        kSeam.kTableID.kOther = kStep.nPartnerType;
        EXPECT_EQ(m_kQuest.UpdateProgress(kProcess, kStep.nKind), kStep.nAnswer) << kStep.szWhat;
        EXPECT_EQ(nLevelDone, kStep.nLevelDone) << kStep.szWhat;
        EXPECT_EQ(nTypeDone, kStep.nTypeDone) << kStep.szWhat;
    }
}

} // namespace
