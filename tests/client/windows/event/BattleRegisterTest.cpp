// The battle registration screen over the battle model: the type grid, the step swap, Escape and close, the
// mode information's rows and colours, the register button's guard, the versus picture and the partner
// list's paging.
#include "BattleScreenTestSupport.h"

#include "client/shell/AppMessage.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cImage.h"
#include "client/windows/event/battle/CBattleRegister.h"
#include "client/windows/event/battle/CBattleRegistViews.h"
#include "client/world/characters/CPelko.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {
namespace {

using Model = CBattleSystemContents;

// Runs the registration screen against the real battle model. Each test loads a battle table,
// opens the flow and the screen, and then acts through clicks, keys, direct handler calls or model
// changes. The screen's views follow the model's notifications, so the tests compare texts,
// colours and grid cells with the model state behind them. What the screen asks of the server is
// read from the frames sent, and the server's side is played by fired events. The order matters:
// table and score come before Open, and the screen is destroyed before the model and the camera it
// still uses.
struct sColour
{
    float r, g, b;
    bool operator==(const sColour&) const = default;
};
constexpr sColour kRed{1.0f, 0.0f, 0.0f};
constexpr sColour kGreen{0.0f, 1.0f, 0.0f};
constexpr sColour kWhite{1.0f, 1.0f, 1.0f};

std::wstring TextOf(const cText* pText)
{
    // The marker keeps a missing text control apart from one that shows an empty text, which some
    // tests expect.
    return pText != nullptr ? pText->GetInfo().szText : L"<none>";
}

sColour ColourOf(const cText* pText)
{
    // Negative parts match none of the expected colours, so a missing control fails the comparison
    // and does not crash the test.
    return pText != nullptr ? sColour{pText->GetInfo().fRed, pText->GetInfo().fGreen, pText->GetInfo().fBlue}
                            : sColour{-1.0f, -1.0f, -1.0f};
}

// Owns the screen under test. Open and Close form a pair and can be repeated within one test, each
// time with another battle table.
class BattleRegisterTest : public BattleScreenTest
{
protected:
    void TearDown() override
    {
        // The screen's destructor closes the room and gives the camera back, so the base fixture
        // must still be whole when it runs.
        m_pScreen.reset();
        BattleScreenTest::TearDown();
    }

    // The registration opened over the game and its screen bound and built.
    void Open()
    {
        // The game flow lies under the registration, so that leaving the registration has a flow
        // to return to. A pushed flow takes effect only when RunFlows runs.
        m_pFlows->PushFlow(FLOW_INGAME);
        ASSERT_EQ(RunFlows(), FLOW_INGAME);
        OpenRegistration();
        m_pScreen = std::make_unique<CBattleRegister>();
        // Contents are bound before Build. A failed ASSERT leaves only Open, and the calling test
        // goes on.
        ASSERT_TRUE(m_pScreen->BindContents());
        m_pScreen->Build();
    }
    void Close()
    {
        m_pScreen.reset();
        // The registration is left first and the game flow popped after it, each followed by a run
        // of the flows, so the next Open starts from an empty stack.
        m_pModel->LeaveRegister();
        RunFlows();
        m_pFlows->PopFlow(FLOW_INGAME);
        RunFlows();
    }
    int MouseFrame() { return m_pScreen->UpdateMouse(); }
    void ClickOn(const cWindow* pControl)
    {
        // The callback runs the screen's mouse check for the frames of the click, so a control
        // reacts only if the screen passes the mouse on to it.
        Click(pControl, [this] { MouseFrame(); });
    }
    void Escape()
    {
        App::sAPP_MESSAGE kMessage{nullptr, WM_KEYDOWN, VK_ESCAPE, 0, {}};
        m_pScreen->OnKeyMessage(kMessage);
    }
    void ToStepOne()
    {
        // Goes through the model and not through the select button, for tests that do not look at
        // the type selection.
        m_pModel->SetBattleType(1);
        m_pModel->NextStep();
    }
    // The battle table's ticket count and type 1's entries used, as the server's score says.
    static void Score(uint64_t nTickets, uint32_t nEntriesUsed)
    {
        net::sBATTLE_SCORE kInfo;
        kInfo.nValue = nTickets;
        // The teams are indexed by battle type; slot 1 is the team type the tests use.
        kInfo.kTeams[1] = {nEntriesUsed, 0};
        Fire(net::GE_BATTLE_SCORE, &kInfo);
    }

    std::unique_ptr<CBattleRegister> m_pScreen;
};

// --- the type selection ---

TEST_F(BattleRegisterTest, TheTypeGridWidensWithTheTypesAndIsCentred)
{
    struct sCASE
    {
        int nTypes;
        int nWidth;
    };
    // Each type adds 322 pixels and the gap after the last one is left off: 322 - 5 = 317, 2 * 322
    // - 5 = 639, 3 * 322 - 5 = 961. From three types on the grid stays that wide, so five types
    // still give 961.
    for (const sCASE& c : {sCASE{1, 317}, sCASE{2, 639}, sCASE{3, 961}, sCASE{5, 961}}) {
        SCOPED_TRACE(c.nTypes);
        EXPECT_EQ(CBattleTypeSelectUI::GridWidth(c.nTypes), c.nWidth);
        std::vector<BattleRow> kRows;
        for (int nType = 1; nType <= c.nTypes; ++nType)
            kRows.push_back({nType, 1, 1, kMapID});
        LoadBattleTable(kRows, {kTall});
        Open();
        const cGridListBox* pGrid = m_pScreen->GetTypeSelect()->GetGrid();
        ASSERT_NE(pGrid, nullptr);
        EXPECT_EQ(pGrid->GetSize().x, c.nWidth);
        // The halves are whole numbers: for one type 317 / 2 is 158 and x is 354. y is 156 in
        // every case.
        EXPECT_EQ(pGrid->GetLocalPos(), (CsPoint{512 - c.nWidth / 2, 768 / 2 - 228}));
        EXPECT_EQ(pGrid->GetClient().x, 512 - c.nWidth / 2) << "the view centred on the 1024-pixel screen";
        EXPECT_EQ(static_cast<int>(pGrid->GetItemList().size()), c.nTypes);
        // The next round loads another table and opens again, so the flows have to be unwound
        // here.
        Close();
    }
    LoadBattleTable({}, {kTall});
    Open();
    EXPECT_EQ(m_pScreen->GetTypeSelect()->GetGrid(), nullptr) << "no type, no grid";
}

TEST_F(BattleRegisterTest, OnlyTheTeamTypeEnablesSelectWhichSwapsTheViews)
{
    LoadBattleTable({{1, 1, 1, kMapID}, {2, 1, 1, kMapID + 1}}, {kTall});
    Open();
    CBattleTypeSelectUI& kTypes = *m_pScreen->GetTypeSelect();
    ASSERT_NE(kTypes.GetGrid(), nullptr);
    EXPECT_FALSE(kTypes.GetSelectButton()->IsEnable()) << "created disabled";
    EXPECT_TRUE(kTypes.IsVisible());
    EXPECT_FALSE(m_pScreen->GetBack()->IsVisible());

    // Index 1 is type 2. It can be picked in the grid, but the model keeps type 1 and the button
    // stays disabled.
    kTypes.GetGrid()->SetSelectIndex(1, true);
    EXPECT_FALSE(kTypes.GetSelectButton()->IsEnable());
    EXPECT_EQ(m_pModel->GetBattleType(), 1u) << "type 2 is not passed on";
    kTypes.GetGrid()->SetSelectIndex(0, true);
    EXPECT_TRUE(kTypes.GetSelectButton()->IsEnable());

    // The click only moves the model one step on; the views swap because they are told of the new
    // step.
    ClickOn(kTypes.GetSelectButton());
    EXPECT_EQ(m_pModel->GetRegistStep(), 1u);
    EXPECT_FALSE(kTypes.IsVisible());
    for (const cScriptUI* pView : std::initializer_list<const cScriptUI*>{
             m_pScreen->GetBack(), m_pScreen->GetModeInfo(), m_pScreen->GetMapInfo(), m_pScreen->GetPelkoList()})
        EXPECT_TRUE(pView->IsVisible());
    EXPECT_EQ(TextOf(m_pScreen->GetMapInfo()->GetMapName()), L"") << "no map list";
    EXPECT_EQ(m_pScreen->GetMapInfo()->GetPicturePath(), "Battle\\map.tga") << "the table's path as stored";
}

TEST_F(BattleRegisterTest, EscapeStepsBackThenLeavesAndCloseLeavesAtTheTypeSelection)
{
    LoadBattleTable({{1, 1, 1, kMapID}}, {kTall});
    Open();
    ToStepOne();
    // At step one Escape goes back to the type selection and the flow stays; a second Escape is
    // needed to leave.
    Escape();
    EXPECT_EQ(m_pModel->GetRegistStep(), 0u);
    EXPECT_TRUE(m_pScreen->GetTypeSelect()->IsVisible());
    EXPECT_EQ(RunFlows(), FLOW_BATTLE_REGISTER);
    // Releasing the key must not count, or one press of Escape would step back and leave at once.
    App::sAPP_MESSAGE kKeyUp{nullptr, WM_KEYUP, VK_ESCAPE, 0, {}};
    m_pScreen->OnKeyMessage(kKeyUp);
    EXPECT_EQ(RunFlows(), FLOW_BATTLE_REGISTER) << "only a key going down";
    Escape();
    EXPECT_EQ(RunFlows(), FLOW_INGAME) << "flow 12 popped";
    m_pScreen.reset();

    // Open is not used again here, because the game flow is still on the stack and would be pushed
    // twice.
    OpenRegistration();
    m_pScreen = std::make_unique<CBattleRegister>();
    ASSERT_TRUE(m_pScreen->BindContents());
    m_pScreen->Build();
    ClickOn(m_pScreen->GetTypeSelect()->GetCloseButton());
    EXPECT_EQ(RunFlows(), FLOW_INGAME);
}

TEST_F(BattleRegisterTest, AStepPayloadShorterThanFourBytesChangesNothing)
{
    LoadBattleTable({{1, 1, 1, kMapID}}, {kTall});
    Open();
    ContentsStream kShort;
    // A step is read as four bytes. With a single byte the views must keep their state and not act
    // on a half-read value.
    kShort.WriteByte(1);
    m_pScreen->GetTypeSelect()->Notify(BN_STEP_CHANGED, kShort);
    m_pScreen->GetBack()->Notify(BN_STEP_CHANGED, kShort);
    EXPECT_TRUE(m_pScreen->GetTypeSelect()->IsVisible());
    EXPECT_FALSE(m_pScreen->GetBack()->IsVisible());
}

// --- the mode information ---

TEST_F(BattleRegisterTest, TheModeRowsShowTheConditionsInTheModelsColours)
{
    struct sCASE
    {
        const char* pcWhat;
        uint64_t nTickets;
        uint32_t nUsed;
        uint32_t nPartnerType;
        int32_t nLevel;
        std::wstring strTickets;
        sColour kTickets;
        std::wstring strEntries;
        sColour kEntries;
        sColour kName;
        std::wstring strJoin;
        sColour kJoin;
        std::wstring strLevel;
        sColour kLevel;
    };
    // The first two rows sit on either side of each limit. 1,000 tickets of 1,000 suffice and 999
    // do not; with 4 of 5 entries used one is left, with 5 none; level 10 is enough and 9 is not.
    // In the third row only the partner's type fails, which reddens the name and the join text and
    // leaves the rest as it was.
    const sCASE kCases[] = {
        {"all met at the edges", 1000, 4, kTall, 10, L"1,000 / 1,000", kGreen, L"4 / 5", kGreen, kWhite, L"can join",
         kGreen, L"Lv 10 / Lv 10", kWhite},
        {"one short everywhere", 999, 5, kTall, 9, L"999 / 1,000", kRed, L"5 / 5", kRed, kWhite, L"cannot join", kRed,
         L"Lv 9 / Lv 10", kRed},
        {"a partner type not enterable", 1000, 0, kSmall, 10, L"1,000 / 1,000", kGreen, L"0 / 5", kGreen, kRed,
         L"cannot join", kRed, L"Lv 10 / Lv 10", kWhite},
    };
    for (const sCASE& c : kCases) {
        SCOPED_TRACE(c.pcWhat);
        // Clears what the case before left in the model, before the new table and score go in.
        m_pModel->Reset();
        // Level 10, 1000 tickets and 5 entries are the limits shown after the slashes; 10 and 11
        // name the reward groups for winning and losing.
        LoadBattleTable({{1, 1, 1, kMapID, 10, 1000, 5, 10, 11}}, {kTall},
                        {{10, {{kItem, 2}, {4444, 1}, {kItem, 3}}}, {11, {{4444, 7}}}});
        Score(c.nTickets, c.nUsed);
        // The old partner is dropped first, so MakePartner supplies one of this case's type and
        // level.
        m_pCharacters->pPartner = nullptr;
        MakePartner(c.nPartnerType, c.nLevel);
        Open();
        ToStepOne();
        const CBattleModeInfoUI& kInfo = *m_pScreen->GetModeInfo();
        EXPECT_EQ(TextOf(kInfo.GetTypeName()), L"Team");
        EXPECT_EQ(TextOf(kInfo.GetTickets()), c.strTickets);
        EXPECT_EQ(ColourOf(kInfo.GetTickets()), c.kTickets);
        EXPECT_EQ(TextOf(kInfo.GetEntries()), c.strEntries);
        EXPECT_EQ(ColourOf(kInfo.GetEntries()), c.kEntries);
        EXPECT_EQ(TextOf(kInfo.GetPartnerName()), c.nPartnerType == kTall ? L"Tall" : L"Small");
        EXPECT_EQ(ColourOf(kInfo.GetPartnerName()), c.kName);
        EXPECT_EQ(TextOf(kInfo.GetJoinText()), c.strJoin);
        EXPECT_EQ(ColourOf(kInfo.GetJoinText()), c.kJoin);
        // The position is taken from the measured name, since "Tall" and "Small" differ in width.
        EXPECT_EQ(kInfo.GetJoinText()->GetSprite()->GetLocalPos().x,
                  kInfo.GetPartnerName()->GetSprite()->GetLocalPos().x + kInfo.GetPartnerName()->GetWidth())
            << "the join text follows the name";
        EXPECT_EQ(TextOf(kInfo.GetLevel()), c.strLevel);
        EXPECT_EQ(ColourOf(kInfo.GetLevel()), c.kLevel);
        Close();
    }
}

TEST_F(BattleRegisterTest, TheRewardGridsHoldOneCellPerRewardInOrderAndAreEmptiedOnTheWayBack)
{
    LoadBattleTable({{1, 1, 1, kMapID, 0, 0, 5, 10, 11}}, {kTall},
                    {{10, {{kItem, 2}, {4444, 1}, {kItem, 3}}}, {11, {{4444, 7}}}});
    Open();
    ToStepOne();
    const CBattleModeInfoUI& kInfo = *m_pScreen->GetModeInfo();
    std::vector<std::pair<int, uint32_t>> kCells;
    for (const cGridListBoxItem* pCell : kInfo.GetWinGrid()->GetItemList()) {
        const auto* pData = dynamic_cast<const CBattleModeInfoUI::sRewardItemData*>(pCell->GetUserData());
        ASSERT_NE(pData, nullptr);
        kCells.emplace_back(pCell->m_nID, pData->nItemID);
    }
    // The same item given twice keeps two cells; rewards are neither merged nor sorted, and the
    // cell id is the place in the group.
    EXPECT_EQ(kCells, (std::vector<std::pair<int, uint32_t>>{{0, kItem}, {1, 4444}, {2, kItem}}));
    ASSERT_EQ(kInfo.GetLoseGrid()->GetItemList().size(), 1u);

    // The tooltip of the reward under the cursor.
    const CsRect kGrid = kInfo.GetWinGrid()->GetRect();
    // Cells are 32 wide with a gap of 5, so 47 pixels in is 10 pixels into the second cell.
    Mouse({kGrid.left + 32 + 5 + 10, kGrid.top + 10}, CCursor::NONE);
    EXPECT_EQ(MouseFrame(), 1);
    EXPECT_EQ(Tooltip()->GetKind(), cTooltip::KIND_ITEM);
    EXPECT_EQ(Tooltip()->GetMainId(), 4444);

    // Stepping back must empty both grids, or the next visit would add its rewards to the old
    // ones.
    m_pModel->PrevStep();
    EXPECT_TRUE(kInfo.GetWinGrid()->GetItemList().empty());
    EXPECT_TRUE(kInfo.GetLoseGrid()->GetItemList().empty());
    EXPECT_FALSE(kInfo.IsVisible());
}

TEST_F(BattleRegisterTest, TheTypeNameIsTeamDefenceOrNothing)
{
    EXPECT_STREQ(CBattleModeInfoUI::TypeNameKey(1), "PELKO_BATTLE_REGIST_TYPE_TEAM");
    EXPECT_STREQ(CBattleModeInfoUI::TypeNameKey(2), "PELKO_BATTLE_REGIST_TYPE_DEFANCE");
    // An unknown type gives null and not an empty key, so a caller has to test the result before
    // looking up a text.
    EXPECT_EQ(CBattleModeInfoUI::TypeNameKey(3), nullptr);
    EXPECT_EQ(CBattleModeInfoUI::TypeNameKey(0), nullptr);
}

// --- the back panel ---

TEST_F(BattleRegisterTest, RegisterSendsOnceAndOnlyTheServersRefusalEnablesItAgain)
{
    // Two modes of the same type on different maps, so the frame below shows which mode was
    // chosen.
    LoadBattleTable({{1, 1, 1, kMapID}, {1, 1, 2, kMapID + 1}}, {kTall});
    Open();
    ToStepOne();
    CBattleRegistBackUI& kBack = *m_pScreen->GetBack();
    ASSERT_NE(kBack.GetVersus(), nullptr);
    EXPECT_EQ(kBack.GetVersus()->GetCurrentCell(), 0);
    // The arrow changes the mode in the model; the picture follows the notification, with cell =
    // mode - 1.
    ClickOn(kBack.GetRightArrow());
    EXPECT_EQ(m_pModel->GetBattleMode(), 2u);
    EXPECT_EQ(kBack.GetVersus()->GetCurrentCell(), 1) << "BN_MODE_CHANGED";

    ClickOn(kBack.GetRegisterButton());
    // Type, mode, the NPC and the map of the chosen mode; kMapID + 1 belongs to mode 2.
    m_kNet.ExpectNext(30002, PayloadBuilder().U8(1).U8(2).U32(kNpcID).U32(kMapID + 1).Data());
    EXPECT_FALSE(kBack.GetRegisterButton()->IsEnable());
    ClickOn(kBack.GetRegisterButton());
    // Calling the handler directly passes by the disabled button, so the handler itself must also
    // refuse a second request.
    kBack.OnRegister(nullptr, nullptr);
    m_kNet.ExpectNothingBeforeMarker();

    net::sBATTLE_REGISTER kRefused{5, 1, 2, 0};
    // Until this event arrives the button stays disabled; the refusal is what allows another try.
    Fire(net::GE_BATTLE_REGISTER, &kRefused);
    EXPECT_TRUE(kBack.GetRegisterButton()->IsEnable()) << "BN_REGIST_FAILED";
}

TEST_F(BattleRegisterTest, ARefusalByTheModelsChecksLeavesRegisterEnabled)
{
    // The mode asks for 4 tickets and the score gives 3, so the model refuses before anything is
    // sent.
    LoadBattleTable({{1, 1, 1, kMapID, 0, 4}}, {kTall});
    Score(3, 0);
    Open();
    ToStepOne();
    m_pPrinted->kPrinted.clear();
    ClickOn(m_pScreen->GetBack()->GetRegisterButton());
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_TICKETS});
    m_kNet.ExpectNothingBeforeMarker();
    // No request is under way, so no answer would ever come to enable a disabled button again.
    EXPECT_TRUE(m_pScreen->GetBack()->GetRegisterButton()->IsEnable());
}

// --- the partner list ---

TEST_F(BattleRegisterTest, ThePartnerListIsBuiltOnceAndPagesTwoRowsWithinItsRows)
{
    std::vector<uint32_t> kEnterable{kTall, kSmall};
    // Two known types and 17 made-up ones give 19, which in nine columns makes three rows with a
    // single item in the last.
    for (uint32_t nType = 40001; kEnterable.size() < 19; ++nType)
        kEnterable.push_back(nType);
    LoadBattleTable({{1, 1, 1, kMapID}}, kEnterable);
    Open();
    CBattlePelkoListUI& kList = *m_pScreen->GetPelkoList();
    ASSERT_NE(kList.GetGrid(), nullptr);
    EXPECT_EQ(kList.GetGrid()->GetColumns(), 9);
    ASSERT_EQ(kList.GetGrid()->GetItemList().size(), 19u);
    const auto* pFirst =
        dynamic_cast<const CBattlePelkoListUI::sPelkoData*>(kList.GetGrid()->GetItemList().front()->GetUserData());
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->nType, kTall) << "key order";
    EXPECT_EQ(pFirst->strName, L"Tall");

    struct sCASE
    {
        bool bRight;
        int nRow;
    };
    // Left at row 0 stays there. Right goes to row 2, and a second right stays at 2 because row 4
    // would be past the last row. Left returns to 0 and stops there.
    for (const sCASE& c : {sCASE{false, 0}, sCASE{true, 2}, sCASE{true, 2}, sCASE{false, 0}, sCASE{false, 0}}) {
        c.bRight ? kList.OnRight(nullptr, nullptr) : kList.OnLeft(nullptr, nullptr);
        EXPECT_EQ(kList.GetScrollRow(), c.nRow) << (c.bRight ? "right" : "left");
    }

    // The list shows only from step one on, so the arrow can be clicked only now; the calls above
    // went straight to the handlers.
    ToStepOne();
    ClickOn(kList.GetRightArrow());
    EXPECT_EQ(kList.GetScrollRow(), 2) << "the arrow through the mouse check";

    // Closing the room changes the model, but the list was filled once at Build and keeps its 19
    // items.
    m_pModel->CloseRegistRoom();
    EXPECT_EQ(kList.GetGrid()->GetItemList().size(), 19u) << "later model changes are not shown";
}

TEST_F(BattleRegisterTest, DestructionClosesTheRoomAndGivesTheCameraBack)
{
    // Set before Open, because Build saves the camera's distance at that moment.
    m_pCamera->SetDistanceRange(300.0f, 2400.0f);
    LoadBattleTable({{1, 1, 1, kMapID}}, {kTall});
    Open();
    EXPECT_EQ(m_pModel->GetSavedMaxDistance(), 2400.0f) << "the room camera taken at Build";
    EXPECT_FALSE(m_pModel->GetEnterablePreviews().empty());
    // Destroyed here and not in TearDown, so the model and the camera can still be examined.
    m_pScreen.reset();
    EXPECT_EQ(m_pCamera->GetMaxDistance(), 2400.0f);
    EXPECT_TRUE(m_pModel->GetEnterablePreviews().empty());
}

} // namespace
} // namespace test
