// The NPC talk window: the service rows of the NPC types, portal rows, quest rows, what clicked rows do,
// the tutorial's menu functions and the walk out of range.
#include "TalkTestSupport.h"

#include "client/network/cNetwork.h"
#include "client/table/sNPC_TYPE_BASE.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/windows/RegisterWindow.h"
#include "client/windows/character/cOvrel_Scan.h"
#include "client/windows/character/cOvrel_Sell.h"
#include "client/windows/common/GotchaMachineAccess.h"
#include "client/windows/quest/TalkRows.h"
#include "client/windows/quest/cQuestRev.h"
#include "client/windows/quest/cTalk.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/quest/cData_Quest.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace test {
namespace {

// Marks a row whose action carries no value. It lies far from the small types, indexes and quest
// ids that other rows carry, so it cannot be mistaken for one of them.
constexpr int kNone = INT_MAX;
using ActionList = std::vector<std::pair<int, int>>;

// Reads the colour of the first text element in a row, which must exist. A row without text gives
// -1 in each channel, a value that none of the expected colours has, so the comparison fails
// instead of reading a null pointer.
NiColor CaptionColour(const cTalk& kTalk, int nRow)
{
    const auto* pText = dynamic_cast<const cString::sTEXT*>(kTalk.GetRows().GetString(nRow)->FindElementByType(cString::TEXT));
    if (pText == nullptr)
        return NiColor{ -1.0f, -1.0f, -1.0f };
    const cText::sTEXTINFO& kInfo = pText->m_kText.GetInfo();
    return NiColor{ kInfo.fRed, kInfo.fGreen, kInfo.fBlue };
}

void ExpectColour(const NiColor& kActual, const NiColor& kExpected)
{
    EXPECT_FLOAT_EQ(kActual.r, kExpected.r);
    EXPECT_FLOAT_EQ(kActual.g, kExpected.g);
    EXPECT_FLOAT_EQ(kActual.b, kExpected.b);
}

class cTalkTest : public TalkTest {};

// One NPC type with the rows it should offer, as pairs of action and value in display order. The
// event kind makes a difference for type 19, whose three kinds give three different sets of rows.
struct sTYPE_CASE
{
    int nType;
    int nEventKind;
    ActionList kActions;
};

TEST_F(cTalkTest, EachNpcTypeOffersItsServiceRows)
{
    // Several types carry their own number as the value, such as { 55, 9 } for type 9, so that one
    // action can serve different NPCs. For type 19 of kind 2 the values 1 and 2 are what tells the
    // two 148 rows apart. The first case must stay one without actions, because the line count of
    // the plain talk text is taken from it.
    const std::vector<sTYPE_CASE> kCases = {
        { 0, 0, {} },
        { 1, 0, { { 55, 1 } } },
        { 2, 0, { { 58, kNone }, { 57, kNone } } },
        { 4, 0, { { 64, kNone } } },
        { 5, 0, { { 73, kNone }, { 74, kNone } } },
        { 6, 0, { { 75, kNone } } },
        { 7, 0, { { 83, kNone } } },
        { 8, 0, { { 55, 8 }, { 117, kNone } } },
        { 9, 0, { { 55, 9 } } },
        { 10, 0, { { 124, kNone } } },
        { 11, 0, { { 103, kNone } } },
        { 12, 0, { { 55, 12 } } },
        { 13, 0, { { 66, kNone }, { 154, kNone } } },
        { 14, 0, { { 55, 14 } } },
        { 15, 0, { { 132, 15 } } },
        { 16, 0, { { 134, kNone } } },
        { 17, 0, {} },
        { 18, 0, { { 146, kNone } } },
        { 19, 1, { { 127, kNone } } },
        { 19, 2, { { 148, 1 }, { 148, 2 } } },
        { 19, 3, {} },
        { 20, 0, { { 149, 20 } } },
        { 21, 0, { { 161, 21 } } },
        { 22, 0, { { 167, kNone }, { 168, kNone } } },
        { 23, 0, { { 169, kNone } } },
        { 24, 0, { { 146, kNone } } },
    };
    std::vector<npc_test::sNPC_ROW> kRows;
    // Each case gets its own NPC, numbered by its place in the table: case 0 is 90001 and case 5
    // is 90006. The loop below finds the NPC again by the same sum.
    for (size_t i = 0; i < kCases.size(); ++i)
        kRows.push_back(TalkNpc(90001 + static_cast<int32_t>(i), kCases[i].nType, L"Keeper", kCases[i].nEventKind));
    MakeNpcs(kRows);
    int nTalkLines = 0;
    for (size_t i = 0; i < kCases.size(); ++i) {
        const uint32_t nNpcID = 90001 + static_cast<uint32_t>(i);
        // All NPCs say the same short text, so the text takes the same number of rows in each
        // window and the count from the first case holds for the others.
        std::wcsncpy(NpcRecord(nNpcID).szTalk, L"Hello", 511);
        cTalk* pTalk = OpenTalk(Npc(nNpcID));
        ASSERT_NE(pTalk, nullptr);
        SCOPED_TRACE(testing::Message() << "type " << kCases[i].nType << " kind " << kCases[i].nEventKind);
        EXPECT_EQ(Actions(*pTalk), kCases[i].kActions);
        // The talk text's lines, and a spacer only before rows with actions.
        if (i == 0)
            nTalkLines = pTalk->GetRows().GetSize();
        // Type 2 with its two actions has the talk lines plus 1 + 2 rows, while type 17 without
        // actions has the talk lines alone.
        EXPECT_EQ(pTalk->GetRows().GetSize(),
                  nTalkLines + (kCases[i].kActions.empty() ? 0 : 1 + static_cast<int>(kCases[i].kActions.size())));
        // Closes and deletes the window, so the next NPC starts with a new one and not with rows
        // left from this one.
        g_pGameIF->CloseWindow(cTalk::kWindowType);
        g_pGameIF->DeleteClosedWindows();
    }
}

TEST_F(cTalkTest, GuildAndCapsuleCaptionsShowWhatThePlayerHolds)
{
    MakeNpcs({ TalkNpc(90001, 8), TalkNpc(90002, 10) });
    cTalk* pTalk = OpenTalk(Npc(90001));
    ASSERT_NE(pTalk, nullptr);
    ExpectColour(CaptionColour(*pTalk, FindRow(*pTalk, 117)), TalkRows::kPureRed);
    ExpectColour(CaptionColour(*pTalk, FindRow(*pTalk, 55)), TalkRows::kBlack);
    // Retargets the open window instead of opening another; the rows are then those of the capsule
    // machine.
    pTalk->SetTarget(Npc(90002), false);
    ExpectColour(CaptionColour(*pTalk, FindRow(*pTalk, 124)), TalkRows::kUnmetRed);

    PutItem(0, kGuildItem, 1);
    PutItem(1, kCoinItem, 1);
    // Items were added after the rows had been coloured, so the target is set again to have the
    // captions made anew from what the player now holds.
    pTalk->SetTarget(Npc(90001), false);
    ExpectColour(CaptionColour(*pTalk, FindRow(*pTalk, 117)), TalkRows::kBlack);
    pTalk->SetTarget(Npc(90002), false);
    // With a coin in the bag the caption turns grey and not black, unlike the guild row.
    ExpectColour(CaptionColour(*pTalk, FindRow(*pTalk, 124)), TalkRows::kCoinGrey);
}

// Adds one portal NPC to the talk fixture. A portal in these tests has two halves: an entry in the
// NPC's type record with its conditions, and a portal row, loaded afterwards, that names the entry
// by its index and gives the destination map. Entries therefore have to be added in the order in
// which the portal rows count them.
class cTalkPortalTest : public TalkTest {
protected:
    static constexpr uint32_t kPortalNpc = 90010;
    void SetUp() override
    {
        TalkTest::SetUp();
        MakeNpcs({ TalkNpc(kPortalNpc, CNpc::kTypePortal, L"Gate") });
        SetTamerLevel(20);
        // The NPC has to exist before its record can be looked up, and the cast succeeds because
        // it was made with the portal type. Without this record no entry could be added, so the
        // test stops here if it is missing.
        m_pPortals = dynamic_cast<sNPC_TYPE_PORTAL*>(NpcRecord(kPortalNpc).GetTypeRecord());
        ASSERT_NE(m_pPortals, nullptr);
    }
    // Appends an entry and fills its conditions in order. There is room for three; further ones
    // are dropped. The kind decides what happens to a required ticket: in the move test kind 1
    // asks the player first and kind 2 takes the tickets at once.
    sNPC_TYPE_PORTAL::sPORTAL& AddEntry(int32_t nKind, std::vector<sNPC_TYPE_PORTAL::sREQUIREMENT> kNeeds = {})
    {
        sNPC_TYPE_PORTAL::sPORTAL* pEntry = m_pPortals->AddPortal(true);
        pEntry->nEntry = nKind;
        for (size_t i = 0; i < kNeeds.size() && i < 3; ++i)
            pEntry->aRequirement[i] = kNeeds[i];
        return *pEntry;
    }
    // Points into the NPC's record and does not own it; it is usable as long as the NPCs made in
    // SetUp exist.
    sNPC_TYPE_PORTAL* m_pPortals = nullptr;
};

TEST_F(cTalkPortalTest, AClosedPortalIsRedAndItsClickShowsTheFirstFailedCondition)
{
    AddEntry(0);
    // Level 30 needed; the third condition would fail too but is never tested.
    AddEntry(0, { { 4, 0, 0 }, { 3, 30, 0 }, { 2, 999, 0 } });
    // Portal 501 uses entry 0, which is free, and portal 502 uses entry 1 with the level
    // condition.
    LoadPortals({ NpcPortal(501, kPortalNpc, 0, kOtherMapID), NpcPortal(502, kPortalNpc, 1, kOtherMapID) });
    cTalk* pTalk = OpenTalk(Npc(kPortalNpc));
    ASSERT_NE(pTalk, nullptr);
    // An open portal gets action 112 and a closed one 113; the value is the index of the entry in
    // both cases.
    EXPECT_EQ(Actions(*pTalk), (ActionList{ { 112, 0 }, { 113, 1 } }));
    const int nRow = FindRow(*pTalk, 113);
    ExpectColour(CaptionColour(*pTalk, nRow), TalkRows::kRefusedRed);
    ExpectColour(CaptionColour(*pTalk, FindRow(*pTalk, 112)), TalkRows::kBlack);
    // The tamer is level 20 from SetUp and the entry asks for 30, so the level condition is the
    // one reported, together with the value it needs.
    EXPECT_EQ(pTalk->GetPortalFailure(1).nCode, 30100);
    EXPECT_EQ(pTalk->GetPortalFailure(1).nValue, 30);

    int nShownValue = 0;
    // The argument arrives as an untyped pointer, so the number is copied out during the call and
    // not looked up later. The code is checked first, because other messages may pass something
    // else.
    m_kMessages.kOnPrint = [&nShownValue](int nCode, void* P1) {
        if (nCode == 30100)
            nShownValue = *static_cast<int*>(P1);
    };
    ClickRow(*pTalk, nRow);
    EXPECT_EQ(Printed(), std::vector<int>{ 30100 });
    EXPECT_EQ(nShownValue, 30);
    EXPECT_EQ(Talk(), nullptr) << "the window closes";
}

TEST_F(cTalkPortalTest, PortalRowsNameTheDestinationAndStopAtTen)
{
    // Twelve entries with twelve portals are two more than the window lists. Only the first leads
    // to kMapID, and its row reads "Move"; the rows to kOtherMapID read "There".
    std::vector<CsMapPortalMng::sPORTAL> kPortals;
    for (int i = 0; i < 12; ++i) {
        AddEntry(0);
        kPortals.push_back(NpcPortal(600 + i, kPortalNpc, i, i == 0 ? kMapID : kOtherMapID));
    }
    LoadPortals(kPortals);
    cTalk* pTalk = OpenTalk(Npc(kPortalNpc));
    ASSERT_NE(pTalk, nullptr);
    EXPECT_EQ(Actions(*pTalk).size(), 10u);
    EXPECT_TRUE(pTalk->GetRows().GetString(FindRow(*pTalk, 112, 0))->FindText(L"  Move"));
    EXPECT_TRUE(pTalk->GetRows().GetString(FindRow(*pTalk, 112, 1))->FindText(L"  There"));
}

TEST_F(cTalkPortalTest, APortalMoveFiresTheMoveOrAsksFirst)
{
    AddEntry(0);                                           // free
    AddEntry(1, { { 1, static_cast<int32_t>(kTicketItem), 1 } }); // a ticket, asked for
    AddEntry(2, { { 1, static_cast<int32_t>(kTicketItem), 2 } }); // two tickets, taken
    AddEntry(0, { { 4, 500, 0 } });                        // money
    AddEntry(1, { { 1, static_cast<int32_t>(kTicketItem), 1 } }); // a ticket to map 0
    // The last two numbers of each portal are the entry index and the destination, so 701 to 705
    // go with the entries 0 to 4 in the order they were added.
    LoadPortals({ NpcPortal(701, kPortalNpc, 0, kOtherMapID), NpcPortal(702, kPortalNpc, 1, kOtherMapID),
                  NpcPortal(703, kPortalNpc, 2, kOtherMapID), NpcPortal(704, kPortalNpc, 3, kOtherMapID),
                  NpcPortal(705, kPortalNpc, 4, 0) });
    // Five tickets and 1000 in money meet the conditions of all five entries. Each row is
    // therefore an open one with action 112, and the clicks below have to pick it by its index.
    PutItem(0, kTicketItem, 5);
    m_pData->GetInven().SetMoney(1000, false);
    RecordEvents({ 22 });

    cTalk* pFirst = OpenTalk(Npc(kPortalNpc));
    // The free portal fires the move at once with the portal's id, and the window closes.
    ClickRow(*pFirst, FindRow(*pFirst, 112, 0));
    ASSERT_EQ(m_kFired.size(), 1u);
    EXPECT_EQ(m_kFired[0].nFirstValue, 701);
    EXPECT_EQ(Talk(), nullptr);

    cTalk* pTalk = OpenTalk(Npc(kPortalNpc));
    ClickRow(*pTalk, FindRow(*pTalk, 112, 1));
    EXPECT_EQ(Printed().back(), 20067);
    // The box carries the portal's id, 702, so that the answer can still find the portal. No move
    // has been fired at this point.
    EXPECT_EQ(m_kMessages.kBoxValues, (std::vector<int32_t>{ 0, 702 }));
    EXPECT_NE(Talk(), nullptr) << "the window waits for the answer";

    pTalk = Talk();
    ClickRow(*pTalk, FindRow(*pTalk, 112, 2));
    // Five tickets less two leaves three. The count also shows that the question about portal 702
    // took no ticket, since nothing had been confirmed.
    EXPECT_EQ(m_pData->GetInven().GetCount(kTicketItem, false), 3u) << "two tickets taken before the move";
    ASSERT_EQ(m_kFired.size(), 2u);
    EXPECT_EQ(m_kFired[1].nFirstValue, 703);

    pTalk = OpenTalk(Npc(kPortalNpc));
    ClickRow(*pTalk, FindRow(*pTalk, 112, 3));
    // Money is asked for even though this entry has kind 0, and the move waits for the answer just
    // as with the ticket.
    EXPECT_EQ(Printed().back(), 20066);
    EXPECT_EQ(m_kMessages.kBoxValues, (std::vector<int32_t>{ 704 }));
    EXPECT_NE(Talk(), nullptr);

    // Remembers how many messages there are, so that the click on the portal to map 0 can be shown
    // to add none. Its ticket condition is met, which leaves the destination as the reason why
    // nothing happens.
    const size_t nPrinted = Printed().size();
    pTalk = Talk();
    ClickRow(*pTalk, FindRow(*pTalk, 112, 4));
    EXPECT_EQ(Printed().size(), nPrinted) << "a portal to map 0 does nothing";
    EXPECT_EQ(m_kFired.size(), 2u);
    EXPECT_NE(Talk(), nullptr);
}

TEST_F(cTalkTest, QuestRowsListHandInsFirstThenOffersWithTheGapAfterTheLast)
{
    MakeNpcs({ TalkNpc(90001, 0, L"Giver") });
    sQUEST_ROW kDone = QuestRow(11, 1);
    kDone.nGiverNpc = 90001;
    sQUEST_ROW kOffer = QuestRow(12, 0);
    kOffer.nGiverNpc = 90001;
    sQUEST_ROW kOfferLater = QuestRow(13, 4);
    kOfferLater.nGiverNpc = 90001;
    LoadQuests({ kDone, kOffer, kOfferLater });
    // Quest 11 is put into a slot and has no conditions, so it is complete at once and ready to be
    // handed in. Quests 12 and 13 are in no slot and are offered instead.
    PutInSlot(0, 11);
    ASSERT_NE(Progress(11), nullptr);
    ASSERT_EQ(Progress(11)->bAllDone, 1) << "a quest without conditions is done";
    cTalk* pTalk = OpenTalk(Npc(90001));
    ASSERT_NE(pTalk, nullptr);
    // Action 60 hands a quest in and 59 offers one; the value is the quest id.
    EXPECT_EQ(Actions(*pTalk), (ActionList{ { 60, 11 }, { 59, 12 }, { 59, 13 } }));
    const cString* pLast = pTalk->GetRows().GetString(FindRow(*pTalk, 59, 13));
    const cString* pOther = pTalk->GetRows().GetString(FindRow(*pTalk, 59, 12));
    // The gap of 16 belongs to the height of the last quest row and is not a row of its own, so
    // row indexes are not shifted by it.
    EXPECT_EQ(pLast->GetMaxSize().y, pOther->GetMaxSize().y + 16);
    EXPECT_TRUE(HasNpcQuestOffer(Npc(90001)));
}

TEST_F(cTalkTest, TheEventNpcListsTheDeviceQuests)
{
    MakeNpcs({ TalkNpc(94000, 0, L"Device") });
    sQUEST_ROW kOffer = QuestRow(21, 2);
    kOffer.nGiverKind = 1;  // given by the device
    sQUEST_ROW kReady = QuestRow(22, 2);
    kReady.nGiverKind = 1;
    kReady.nTurnIn = 2;
    LoadQuests({ kOffer, kReady });
    PutInSlot(0, 22);
    // The device is reached through the NPC manager as the event NPC, and its quests are found by
    // the giver kind, not by an NPC id: neither row names a giver.
    CsC_AvObject* pDevice = m_pCharacters->kNpcs.GetEventNpc();
    ASSERT_NE(pDevice, nullptr);
    cTalk* pTalk = OpenTalk(pDevice);
    ASSERT_NE(pTalk, nullptr);
    // Here the offer stands before the quest that is ready, the other way round from an ordinary
    // NPC, where hand-ins come first.
    EXPECT_EQ(Actions(*pTalk), (ActionList{ { 59, 21 }, { 60, 22 } }));
    EXPECT_FALSE(pTalk->IsRangeChecked()) << "the device has no distance";
    EXPECT_TRUE(HasNpcQuestOffer(pDevice));
}

TEST_F(cTalkTest, ClickedServiceRowsFireTheirModelsEvents)
{
    MakeNpcs({ TalkNpc(90001, 1), TalkNpc(90002, 7), TalkNpc(90003, 21),
               TalkNpc(90004, 22), TalkNpc(90005, 23), TalkNpc(90006, 20),
               TalkNpc(90007, 24), TalkNpc(90008, 19, L"Cards", 1) });
    // Takes in the events of the loop and also 349, which belongs to the second row of NPC 90004
    // and is checked after the loop.
    RecordEvents({ 26, 67, 83, 318, 348, 349, 350, 371, 409 });
    const std::vector<std::pair<uint32_t, int>> kClicks = { { 90001, 83 }, { 90002, 371 }, { 90003, 318 }, { 90004, 348 },
                                                            { 90005, 350 }, { 90006, 26 }, { 90007, 409 }, { 90008, 67 } };
    for (const auto& [nNpcID, nEvent] : kClicks) {
        SCOPED_TRACE(nNpcID);
        // Starts each NPC with an empty record, so that exactly one event can be expected from its
        // click.
        m_kFired.clear();
        cTalk* pTalk = OpenTalk(Npc(nNpcID));
        ASSERT_NE(pTalk, nullptr);
        ClickRow(*pTalk, FindRow(*pTalk, Actions(*pTalk).front().first));
        ASSERT_EQ(m_kFired.size(), 1u);
        EXPECT_EQ(m_kFired[0].nEvent, nEvent);
        if (nEvent == 83) {
            const auto* pOpen = static_cast<const int32_t*>(m_kFired[0].pPayload);
            // The payload begins with a pointer and the store kind follows it. Counted in 32-bit
            // steps that is index 2 where pointers have 8 bytes and index 1 where they have 4.
            EXPECT_EQ(pOpen[sizeof(void*) / sizeof(int32_t)], 1) << "the store kind";
        } else if (nEvent == 67) {
            EXPECT_EQ(m_kFired[0].nFirstValue, 90008) << "the NPC id";
        } else {
            // For the remaining events the payload pointer is the NPC object, so the addresses are
            // compared and nothing is read through it.
            EXPECT_EQ(m_kFired[0].pPayload, Npc(nNpcID)) << "the NPC itself";
        }
        EXPECT_EQ(Talk(), nullptr);
        g_pGameIF->DeleteClosedWindows();
    }
    m_kFired.clear();
    // NPC 90004 is of type 22 and has the rows 167 and 168. The loop clicked only the first of
    // them, so the second is clicked here.
    cTalk* pTalk = OpenTalk(Npc(90004));
    ClickRow(*pTalk, FindRow(*pTalk, 168));
    ASSERT_EQ(m_kFired.size(), 1u);
    EXPECT_EQ(m_kFired[0].nEvent, 349);
}

TEST_F(cTalkTest, TheEggTradersRowsOpenTheScanAndSaleWindowsForTheNpc)
{
    // Both creators are global, so they are kept before the real windows are registered and put
    // back at the end.
    const UI::WindowCreator pfnSavedScan = UI::GetWindowCreator(cOvrel_Scan::kWindowType);
    const UI::WindowCreator pfnSavedSale = UI::GetWindowCreator(cOvrel_Sell::kWindowType);
    RegisterWindow<cOvrel_Scan>();
    RegisterWindow<cOvrel_Sell>();
    MakeNpcs({ TalkNpc(90001, 2) });
    // The action of each row is the type of the window it opens, so one number finds the row, the
    // opened window and the window to close.
    for (const int nType : { cOvrel_Scan::kWindowType, cOvrel_Sell::kWindowType }) {
        SCOPED_TRACE(nType);
        cTalk* pTalk = OpenTalk(Npc(90001));
        ASSERT_NE(pTalk, nullptr);
        ClickRow(*pTalk, FindRow(*pTalk, nType));
        // Both windows are looked up through their common base class, which is enough to ask for
        // the NPC and the open value.
        auto* pWindow = cGameInterface::GetShownWindowSafe<cOvrelWindow>(nType, 0);
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->GetNpc(), Npc(90001)) << "the window serves the NPC";
        EXPECT_EQ(pWindow->GetOpenValue(), 0);
        g_pGameIF->CloseWindow(nType);
        g_pGameIF->DeleteClosedWindows();
    }
    UI::RegisterWindowCreator(cOvrel_Scan::kWindowType, pfnSavedScan);
    UI::RegisterWindowCreator(cOvrel_Sell::kWindowType, pfnSavedSale);
}

// Removes one obstacle after another, each showing its own reaction: a request under way gives no
// message, a missing coin 30102, a full bag 11015, and with all of them gone the machine asks for
// confirmation with 20022.
TEST_F(cTalkTest, TheCapsuleMachineAsksForItsCoinAndRoom)
{
    MakeNpcs({ TalkNpc(90001, 10) });
    cTalk* pTalk = OpenTalk(Npc(90001));
    m_pData->SetBusy(0, true);
    ClickRow(*pTalk, FindRow(*pTalk, 124));
    EXPECT_TRUE(Printed().empty()) << "nothing while a request is under way";
    m_pData->SetBusy(0, false);

    pTalk = OpenTalk(Npc(90001));
    int nCount = 0;
    // The second argument of the message points to the number of coins needed. It is copied during
    // the call, and only for code 30102, because other messages can have different arguments.
    m_kMessages.kOnPrintAll = [&nCount](int nCode, const std::array<void*, 5>& kArguments) {
        if (nCode == 30102)
            nCount = *static_cast<int*>(kArguments[1]);
    };
    ClickRow(*pTalk, FindRow(*pTalk, Actions(*pTalk).front().first));
    EXPECT_EQ(Printed(), std::vector<int>{ 30102 });
    EXPECT_EQ(nCount, 1);

    // The coin is now there, but coin and ticket fill both open slots, so room is the only thing
    // lacking.
    m_pData->GetInven().SetOpenSlotCount(2);
    PutItem(0, kCoinItem, 1);
    PutItem(1, kTicketItem, 1);
    pTalk = OpenTalk(Npc(90001));
    ClickRow(*pTalk, FindRow(*pTalk, Actions(*pTalk).front().first));
    EXPECT_EQ(Printed().back(), 11015);

    // Empties slot 1 again, which leaves the coin in place and one slot free.
    PutItem(1, 0, 0);
    pTalk = OpenTalk(Npc(90001));
    ClickRow(*pTalk, FindRow(*pTalk, Actions(*pTalk).front().first));
    EXPECT_EQ(Printed().back(), 20022);
    EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{ 0 });
    EXPECT_NE(Talk(), nullptr) << "the window stays for the confirmation";
}

TEST_F(cTalkTest, GuildFoundingNeedsTheFoundingItems)
{
    MakeNpcs({ TalkNpc(90001, 8) });
    // One item short of the requirement, the nearest amount that still has to be refused.
    PutItem(0, kGuildItem, kFoundingItems - 1);
    int nNeeded = 0;
    m_kMessages.kOnPrintAll = [&nNeeded](int nCode, const std::array<void*, 5>& kArguments) {
        if (nCode == 30149)
            nNeeded = *static_cast<int*>(kArguments[1]);
    };
    cTalk* pTalk = OpenTalk(Npc(90001));
    ClickRow(*pTalk, FindRow(*pTalk, 117));
    EXPECT_EQ(Printed(), std::vector<int>{ 30149 });
    // The message names the full number required and not the one item that is missing.
    EXPECT_EQ(nNeeded, kFoundingItems);
    EXPECT_EQ(Talk(), nullptr);
}

TEST_F(cTalkTest, TheTeamMatchNeedsASide)
{
    MakeNpcs({ TalkNpc(90001, 16) });
    cTalk* pTalk = OpenTalk(Npc(90001));
    ClickRow(*pTalk, FindRow(*pTalk, Actions(*pTalk).front().first));
    EXPECT_EQ(Printed(), std::vector<int>{ 30621 });
    // The NPC's id is noted for the match even though the click ended in the refusal message.
    EXPECT_EQ(g_pGameIF->GetEventState().kVantorMatch.nNpcID, 90001u);
}

TEST_F(cTalkTest, TheCardVoteRowsInformOrOpenTheBoard)
{
    MakeNpcs({ TalkNpc(90001, 19, L"Votes", 2) });
    cTalk* pTalk = OpenTalk(Npc(90001));
    // Both rows of this NPC have action 148, so the value 1 is needed to choose between them.
    ClickRow(*pTalk, FindRow(*pTalk, 148, 1));
    EXPECT_EQ(Printed(), std::vector<int>{ 30740 });
}

// A switch setting and a player level with the message code that the check should return; 0 means
// that the machine may be opened.
struct sGOTCHA_CASE
{
    uint8_t nSwitch;
    int32_t nLevel;
    int nCode;
};

TEST_F(cTalkTest, TheCapsuleMachineOpensBetweenItsLevelBounds)
{
    // The bounds themselves are outside: with 20 and 40 set, levels 20 and 40 are refused and 21
    // to 39 pass. The first case has a level that would pass, so its different code comes from the
    // switch.
    const std::vector<sGOTCHA_CASE> kCases = { { 0, 30, 30563 }, { 1, 10, 30564 }, { 1, 20, 30564 }, { 1, 40, 30564 },
                                               { 1, 21, 0 },     { 1, 30, 0 },     { 1, 39, 0 } };
    for (const sGOTCHA_CASE& kCase : kCases) {
        CsGotchaMng::sMACHINE kMachine{};
        kMachine.nSwitch = kCase.nSwitch;
        kMachine.nMaxLevel = 40;
        kMachine.nMinLevel = 20;
        EXPECT_EQ(GotchaMachineAccess::Check(kMachine, kCase.nLevel), kCase.nCode)
            << "switch " << int(kCase.nSwitch) << " level " << kCase.nLevel;
    }
    // The lookup has to cope with a missing table and give null.
    EXPECT_EQ(GotchaMachineAccess::FirstMachine(90001), nullptr) << "no machine table, no machine";
}

TEST_F(cTalkTest, TheTutorialFocusGreysOtherRowsAndKeepsThemFromClicks)
{
    MakeNpcs({ TalkNpc(90001, 1), TalkNpc(90002, 6) });
    cTalk* pTalk = OpenTalk(Npc(90001));
    // The focus names NPC 90002 while the window shows 90001, so the rows on display must keep
    // their colour.
    pTalk->SetMenuFocus(90002, 55, true);
    ExpectColour(CaptionColour(*pTalk, FindRow(*pTalk, 55)), TalkRows::kBlack);  // another NPC's focus changes nothing

    pTalk->SetTarget(Npc(90002), false);
    pTalk->SetMenuFocus(90002, 55, true);
    // The warehouse row has action 75 and the focus is on 55, so it is one of the other rows: it
    // is greyed and takes no clicks, although the focus action has no row at this NPC.
    const int nRow = FindRow(*pTalk, 75);
    ExpectColour(CaptionColour(*pTalk, nRow), NiColor{ cTalk::kFocusGrey, cTalk::kFocusGrey, cTalk::kFocusGrey });
    ClickRow(*pTalk, nRow);
    EXPECT_NE(Talk(), nullptr) << "the warehouse row does nothing";
}

TEST_F(cTalkTest, TheMenuRectIsWhereTheRowsIconWasLastDrawn)
{
    MakeNpcs({ TalkNpc(90001, 13) });
    cTalk* pTalk = OpenTalk(Npc(90001));
    // Nothing has been drawn yet, and an NPC of type 13 has the rows 66 and 154 but none with
    // action 55, so there is no rectangle to return.
    EXPECT_FALSE(pTalk->GetMenuRect(55).has_value());
    // Drawing is what records the icon positions, so the rectangle can be asked for only after
    // this call.
    pTalk->Render();
    const std::optional<CsRect> kRect = pTalk->GetMenuRect(154);
    ASSERT_TRUE(kRect.has_value());
    const CsPoint kRow = pTalk->GetRowPoint(FindRow(*pTalk, 154));
    // The icon starts at the row's left edge and is 22 pixels square; the rectangle covers the
    // icon and not the whole row.
    EXPECT_EQ(kRect->left, kRow.x);
    EXPECT_EQ(kRect->right - kRect->left, 22);
    EXPECT_EQ(kRect->bottom - kRect->top, 22);
}

TEST_F(cTalkTest, WalkingFiveHundredUnitsAwayClosesTheTalk)
{
    MakeNpcs({ TalkNpc(90001, 1) });
    // Puts the NPC at the origin, so that the tamer's x is the distance between them.
    Npc(90001)->SetPos(0.0f, 0.0f, 0.0f);
    cTalk* pTalk = OpenTalk(Npc(90001));
    float fElapsed = 0.1f;
    m_pCharacters->kTamer.SetPos(499.0f, 0.0f, 0.0f);
    pTalk->Update(&fElapsed);
    EXPECT_NE(Talk(), nullptr);
    EXPECT_EQ(g_pNpcObjMng->GetWindowType(), 54);
    // One unit decides: 499 keeps the window open and 500 closes it, so the limit itself is
    // already too far.
    m_pCharacters->kTamer.SetPos(500.0f, 0.0f, 0.0f);
    pTalk->Update(&fElapsed);
    EXPECT_EQ(Talk(), nullptr);
}

} // namespace
} // namespace test
