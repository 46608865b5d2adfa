// The data trade centre's selection page (154) and the exchange page base, driven through the model.
#include "DataTradeTestSupport.h"

#include "client/ui/cAniButton.h"
#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/windows/event/datatrade/DataTradeSelect.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/playerdata/CDataMng.h"

#include <gtest/gtest.h>

#include <cstring>

namespace test {
namespace {

using Model = DataTradeContents;
using Base = DataTradeBase;

// These tests drive the trade centre's selection page and the exchange page base through the live
// model and through cursor input. A page is opened by firing the model's open event, and the
// tables and partners must be in place by then because the page reads them as it opens. Input is
// then given either by setting the cursor and calling Update_ForMouse, or by calling the page's
// drag and drop methods directly. The results are read from the page's entries, the recorded
// message codes, the model's notifications and the packet the server receives.
std::wstring Text(const cText* pText)
{
    return pText != nullptr ? pText->GetInfo().GetText() : L"(none)";
}

// A missing sprite gives -1, which no real alpha equals, so a comparison fails cleanly instead of
// dereferencing null.
float Alpha(const cSprite* pSprite)
{
    return pSprite != nullptr ? pSprite->GetColor().a : -1.0f;
}

// GetClient is taken as the top left corner and half the size is added, so a cursor placed here
// lies inside the control.
CsPoint Centre(const cWindow* pControl)
{
    const CsPoint kAt = pControl->GetClient();
    const CsPoint kSize = pControl->GetSize();
    return {kAt.x + kSize.x / 2, kAt.y + kSize.y / 2};
}

// --- the selection page ---

class DataTradeSelectTest : public DataTradeTest
{
protected:
    // The cast yields null when window 154 was not opened or is of another class, so callers
    // assert the result before using it.
    DataTradeSelect* OpenSelect()
    {
        Fire(Model::GE_DATA_TRADE_OPEN_SELECT);
        return dynamic_cast<DataTradeSelect*>(Window(DataTradeSelect::kWindowType));
    }
};

// The item shown is the one whose order equals the type's number of rows. Type 0 has one row, of
// order 1, so its item is found. Type 2 also has one row, but of order 2, so the search for order
// 1 finds nothing and the item is 0. A type without rows shows the count -1.
TEST_F(DataTradeSelectTest, EachColumnShowsTheRequiredCountAndTheLastRowsItem)
{
    // Type 0 has a row of order 1 (3 chips); type 1 is missing; type 2 has only a row of order 2.
    LoadTables({{0, kCostItem, 1, 3}, {2, kSecondItem, 2, 5}});
    DataTradeSelect* pPage = OpenSelect();
    ASSERT_NE(pPage, nullptr);
    // On the 1024 x 768 screen this is (113, 144), half of what a page of 798 x 480 leaves free.
    EXPECT_EQ(pPage->GetRootClient(), (CsPoint{(1024 - 798) / 2, (768 - 480) / 2}));
    EXPECT_EQ(Text(pPage->GetColumn(0).pCount), L"x 3");
    EXPECT_EQ(pPage->GetColumn(0).nItemID, kCostItem);
    EXPECT_EQ(Text(pPage->GetColumn(1).pCount), L"x -1");
    EXPECT_EQ(pPage->GetColumn(1).nItemID, 0) << "no icon";
    EXPECT_EQ(Text(pPage->GetColumn(2).pCount), L"x 0");
    EXPECT_EQ(pPage->GetColumn(2).nItemID, 0) << "row count 1: the item of order 1, which is missing";
    EXPECT_EQ(Text(pPage->GetColumn(1).pTitle), L"Enchant");

    // A new screen size centres the page again.
    SetScreen(1280, 1024);
    // The page keeps its old place until ResetDevice runs; then it moves to (241, 272) for the new
    // screen size.
    pPage->ResetDevice();
    EXPECT_EQ(pPage->GetRootClient(), (CsPoint{(1280 - 798) / 2, (1024 - 480) / 2}));
}

// The two stacks lie in different inventory slots, so the expected total of 7 is right only if the
// page adds up all the stacks of the item.
TEST_F(DataTradeSelectTest, TheItemTooltipCarriesWhatThePlayerHolds)
{
    LoadTables();
    GiveItems(0, kCostItem, 2);
    GiveItems(3, kCostItem, 5);
    DataTradeSelect* pPage = OpenSelect();
    ASSERT_NE(pPage, nullptr);
    const cSprite* pFrame = pPage->GetColumn(1).pItemFrame;
    Mouse(Centre(pFrame), CCursor::NONE);
    float fElapsed = 0.0f;
    // The tooltip is requested by Update rather than by Update_ForMouse, and an elapsed time of
    // zero is enough for it.
    pPage->Update(&fElapsed);
    const cTooltip* pTooltip = m_pTooltips->GetTooltip();
    EXPECT_TRUE(pTooltip->IsRequested());
    EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_ITEM);
    EXPECT_EQ(pTooltip->GetMainId(), kCostItem);
    EXPECT_EQ(pTooltip->GetRequestValue(0), 50);
    // The slot type packs the held count above bit 17 and the item id below it: 7 << 17 is 917504,
    // and with item 7001 that makes 924505.
    EXPECT_EQ(pPage->GetTooltipSlot().m_nType, (7u << 17) | static_cast<uint32_t>(kCostItem));
}

TEST_F(DataTradeSelectTest, ThePicturesAnimateOnlyWhileThePageIsOnTop)
{
    LoadTables();
    DataTradeSelect* pPage = OpenSelect();
    ASSERT_NE(pPage, nullptr);
    // Opening the page does not settle which window is on top; ProcessFocus does, and the pictures
    // run only on the top page.
    g_pGameIF->ProcessFocus();
    cAniButton* pPicture = pPage->GetColumn(0).pPicture;
    Mouse(Centre(pPicture), CCursor::NONE);
    pPage->Update_ForMouse();
    float fElapsed = 0.5f; // three frames of 0.15 s
    pPage->Update(&fElapsed);
    // 0.5 s holds three whole frames of 0.15 s, which is frame 3. The next 0.5 s would lead past
    // frame 4, the last one, so the picture stays there.
    EXPECT_EQ(pPicture->GetCurrentFrame(), 3);
    pPage->Update(&fElapsed);
    EXPECT_EQ(pPicture->GetCurrentFrame(), 4) << "no loop past the last frame";

    // Another window on top: the picture stops, back at its first frame, and starts again from there.
    g_pGameIF->OpenWindow(155, 0, 0, false);
    g_pGameIF->ProcessFocus();
    // This guards the check below: if the page were still on top, the picture would have no reason
    // to go back to frame 0.
    ASSERT_FALSE(g_pGameIF->IsTopWindow(pPage));
    pPage->Update(&fElapsed);
    EXPECT_EQ(pPicture->GetCurrentFrame(), 0);
    g_pGameIF->CloseWindow(155);
    // The raise is only a request until ProcessFocus handles it, so the order of these calls
    // matters.
    g_pGameIF->RequestRaise(pPage, true);
    g_pGameIF->ProcessFocus();
    pPage->Update_ForMouse();
    fElapsed = 0.1f;
    pPage->Update(&fElapsed);
    // Frame 1 rather than 4 shows that the picture began again from its first frame.
    EXPECT_EQ(pPicture->GetCurrentFrame(), 1);
}

// The first loop leaves the page by the close button and then by the exit button, opening it
// afresh each time. Both ways must close the page, reset the trade type and queue a flow command.
// The last part clicks the third picture, which belongs to type 2 and so opens window 155 + 2 =
// 157.
TEST_F(DataTradeSelectTest, APictureOpensItsPageAndTheCloseAndExitButtonsLeave)
{
    LoadTables();
    for (const bool bExit : {false, true}) {
        DataTradeSelect* pPage = OpenSelect();
        ASSERT_NE(pPage, nullptr);
        ASSERT_NE(pPage->GetExitButton()->GetLabel(), nullptr) << "the exit button is labelled";
        // The cast gives both branches of the conditional one common type, the base class that
        // Centre takes.
        const CsPoint kAt = Centre(bExit ? static_cast<cWindow*>(pPage->GetExitButton()) : pPage->GetCloseButton());
        // A click needs all three states in this order, each followed by an update: the pointer
        // arrives, the button goes down, then it comes up over the same control.
        for (const int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
            Mouse(kAt, nState);
            pPage->Update_ForMouse();
        }
        EXPECT_FALSE(Shown(154)) << bExit;
        EXPECT_EQ(m_pModel->GetTradeType(), Model::DT_TYPE_NONE);
        EXPECT_TRUE(m_pFlows->HasQueuedCommand());
        // This drops the queued command, so the second pass cannot succeed on what the first one
        // left behind.
        m_pFlows->Init();
    }

    DataTradeSelect* pPage = OpenSelect();
    ASSERT_NE(pPage, nullptr);
    const CsPoint kAt = Centre(pPage->GetColumn(2).pPicture);
    for (const int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
        Mouse(kAt, nState);
        pPage->Update_ForMouse();
    }
    EXPECT_TRUE(Shown(157));
    EXPECT_EQ(m_pModel->GetTradeType(), Model::DT_TYPE_EVOLUTION);
}

// The press starts the drag in Update_ForMouse, but the page is moved by Update. The pointer goes
// from (60, 60) to (80, 70) relative to the page, so the page follows by (20, 10).
TEST_F(DataTradeSelectTest, APressOnThePageItselfDragsIt)
{
    LoadTables();
    DataTradeSelect* pPage = OpenSelect();
    ASSERT_NE(pPage, nullptr);
    const CsPoint kRoot = pPage->GetRootClient();
    Mouse({kRoot.x + 60, kRoot.y + 60}, CCursor::PRIMARY_DOWN);
    pPage->Update_ForMouse();
    EXPECT_TRUE(pPage->IsDragging());
    Mouse({kRoot.x + 80, kRoot.y + 70}, CCursor::PRIMARY_HELD);
    float fElapsed = 0.0f;
    pPage->Update(&fElapsed);
    EXPECT_EQ(pPage->GetRootClient(), (CsPoint{kRoot.x + 20, kRoot.y + 10}));
}

// --- the exchange page base ---

class DataTradeBaseTest : public DataTradeTest
{
protected:
    void SetUp() override
    {
        DataTradeTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so this one has to
        // stop by itself before it uses half-built objects.
        if (HasFatalFailure())
            return;
        LoadTables();
        // Tactics slots count from 1 and list entries from 0, so Ann in slot 1 is entry 0, Bob is
        // entry 1 and Cat, of the other species, is entry 2.
        SetPartner(1, kSpecies, L"Ann");
        SetPartner(2, kSpecies, L"Bob");
        SetPartner(3, kOtherSpecies, L"Cat");
    }
    // The page is reached the way a player reaches it, over the selection page, so the model knows
    // the trade type. Types 0 to 2 lead to windows 155 to 157, for which the fixture registers
    // TestTradePage.
    TestTradePage* OpenPage(int nType = 0)
    {
        Fire(Model::GE_DATA_TRADE_OPEN_SELECT);
        m_pModel->SelectTradeType(nType);
        return dynamic_cast<TestTradePage*>(Window(155 + nType));
    }
    // This drags without the mouse: StartDrag fills the held entry from the source, and Drop hands
    // that held entry to the target. The target may also be entry 5, which returns the partner to
    // the list.
    static void Place(Base& kPage, int nEntry, int nSide)
    {
        kPage.StartDrag(nEntry);
        kPage.Drop(nSide, kPage.GetEntry(Base::ENTRY_HELD));
    }
    // A side keeps the list index of its partner, or -1 while it is empty.
    static int Side(Base& kPage, int nSide) { return kPage.GetEntry(nSide)->nListIndex; }
    static float ListAlpha(Base& kPage, int e) { return Alpha(kPage.GetEntry(e)->pIcon.get()); }
};

TEST_F(DataTradeBaseTest, TheListShowsTheFirstThreePartnersAndTheSidesStartEmpty)
{
    // A zero here makes the record count as empty although SetUp filled the slot. It has to be
    // written before the page opens and builds its list.
    m_pData->GetTactics().GetRecord(2)->nBaseEvoUnit = 0;
    TestTradePage* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->GetEntry(0)->strIcon, "Data\\Pelko\\Wyrm\\WyrmS.tga");
    // The model id is the species plus 50000, here 31101 + 50000 = 81101.
    EXPECT_EQ(pPage->GetEntry(0)->nModelID, static_cast<int>(kSpecies + 50000));
    EXPECT_EQ(pPage->GetEntry(0)->nListIndex, 0);
    EXPECT_EQ(pPage->GetEntry(1)->nListIndex, 1);
    EXPECT_EQ(pPage->GetEntry(2)->strIcon, Base::kEmptyIcon) << "an empty record";
    EXPECT_EQ(pPage->GetEntry(2)->nListIndex, -1);
    const int x = 1024 / 2 - 130;
    // With x = 382 this is the square from (496, 64) to (528, 96), 32 pixels wide. The four
    // numbers are left, top, right and bottom.
    EXPECT_EQ(pPage->GetEntry(1)->anRect, (std::array<int, 4>{x + 114, 64, x + 146, 96}));
    for (const int nSide : {3, 4}) {
        EXPECT_EQ(pPage->GetEntry(nSide)->pPartner, nullptr);
        EXPECT_EQ(Text(pPage->GetEntry(nSide)->pNickname), L"(nickname)");
        EXPECT_EQ(Text(pPage->GetEntry(nSide)->pKind), L"(kind)");
        EXPECT_EQ(Text(pPage->GetEntry(nSide)->pData), L"(data)");
        EXPECT_FALSE(pPage->GetEntry(nSide)->pIcon->IsVisible()) << "the scene shows the partners";
    }
    // The held entry has no icon as long as nothing is dragged.
    EXPECT_EQ(pPage->GetEntry(5)->pIcon.get(), nullptr);
    // The page added its title after the base: the buttons stay where they were made.
    EXPECT_EQ(pPage->GetExchangeButton()->GetClient(), (CsPoint{1024 / 2 + 60 + 310, 768 - 318 + 244}));
    EXPECT_NE(pPage->GetExchangeButton()->GetLabel(), nullptr) << "both buttons are labelled";
    EXPECT_NE(pPage->GetSelectButton()->GetLabel(), nullptr);
    // ResetDevice places the buttons anew from the middle and the bottom of the screen: exchange
    // at (452, 714) and select at (452, 450).
    pPage->ResetDevice();
    EXPECT_EQ(pPage->GetExchangeButton()->GetClient(), (CsPoint{1024 / 2 - 60, 768 - 54}));
    EXPECT_EQ(pPage->GetSelectButton()->GetClient(), (CsPoint{1024 / 2 - 60, 768 - 318}));
}

TEST_F(DataTradeBaseTest, APartnerOnASideShowsItsNameKindAndTellsTheModel)
{
    TestTradePage* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    // The observer is created after the page has opened, so it records only what the four
    // placements below cause.
    TradeObserver kObserver(*m_pModel);
    Place(*pPage, 0, Base::ENTRY_LEFT);
    Place(*pPage, 2, Base::ENTRY_LEFT); // another species replaces the left while the right is empty
    EXPECT_EQ(Text(pPage->GetEntry(3)->pNickname), L"Cat");
    EXPECT_EQ(Text(pPage->GetEntry(3)->pKind), L"(kind)") << "no explanation of that species";
    Place(*pPage, 0, Base::ENTRY_LEFT);
    Place(*pPage, 1, Base::ENTRY_RIGHT);
    EXPECT_EQ(Printed(), (std::vector<int>{}));
    EXPECT_EQ(Text(pPage->GetEntry(3)->pNickname), L"Ann");
    EXPECT_EQ(Text(pPage->GetEntry(3)->pKind), L"Wyrm");
    EXPECT_EQ(Text(pPage->GetEntry(4)->pNickname), L"Bob");
    // The model sends 3 for a change of the left side and 4 for the right. The left is set three
    // times and the right once, in that order.
    EXPECT_EQ(kObserver.kIds, (std::vector<int>{3, 3, 3, 4}));
    ASSERT_EQ(kObserver.kStreams[0].size(), 4u);
    int32_t nCreature = 0;
    // The notification carries the species as four bytes; they are copied out because the byte
    // buffer promises no alignment for an int32_t.
    std::memcpy(&nCreature, kObserver.kStreams[0].data(), 4);
    EXPECT_EQ(nCreature, static_cast<int32_t>(kSpecies));

    pPage->SetDescription(L"123 %");
    EXPECT_EQ(Text(pPage->GetEntry(3)->pData), L"123 %");
    EXPECT_EQ(Text(pPage->GetEntry(4)->pData), L"123 %");
}

// One drop and the state it must lead to. The two After values are list entries, with -1 for an
// empty side. In the case {0, 1, 4, 3, 1, 0} Ann stands left and Bob right; Bob is picked up from
// entry 4 and dropped on 3, so Bob (1) ends left and Ann (0) right.
struct DropCase
{
    const char* szWhat;
    int nLeft;   // list entry first put on the left (-1 none)
    int nRight;  // the same for the right
    int nSource; // the entry picked up: 0-2 the list, 3 or 4 a side
    int nTarget;
    int nLeftAfter;
    int nRightAfter;
    int nMessage; // 0: none
};

// Both sides must hold the same species, so a drop is compared with the partner who would remain
// on the other side. With that side empty any species may replace the current one; otherwise a
// stranger is refused with message 30801 and both sides stay as they were.
TEST_F(DataTradeBaseTest, DropsFollowTheSpeciesOfBothSides)
{
    const DropCase kCases[] = {
        {"same species on the left, right empty: replaced", 0, -1, 1, 3, 1, -1, 0},
        {"another species on the left, right empty: replaced", 0, -1, 2, 3, 2, -1, 0},
        {"same species as the left, onto the right", 0, -1, 1, 4, 0, 1, 0},
        {"the right partner onto a same-species left: swapped", 0, 1, 4, 3, 1, 0, 0},
        {"the left partner onto a same-species right: swapped", 0, 1, 3, 4, 1, 0, 0},
        {"a third of the species onto the left beside the right", -1, 1, 0, 3, 0, 1, 0},
        {"the right partner onto an empty left: moved over", -1, 1, 4, 3, 1, -1, 0},
        {"another species onto the left beside a partner", 0, 1, 2, 3, 0, 1, 30801},
        {"another species onto an empty left beside a partner", -1, 1, 2, 3, -1, 1, 30801},
        {"another species onto the right", 0, -1, 2, 4, 0, -1, 30801},
        {"a side's partner back to the list", 0, 1, 3, 5, -1, 1, 0},
    };
    for (const DropCase& kCase : kCases) {
        // Every case counts on a page with empty sides, so the page is opened again instead of
        // being reused.
        TestTradePage* pPage = OpenPage();
        ASSERT_NE(pPage, nullptr);
        if (kCase.nLeft >= 0)
            Place(*pPage, kCase.nLeft, Base::ENTRY_LEFT);
        if (kCase.nRight >= 0)
            Place(*pPage, kCase.nRight, Base::ENTRY_RIGHT);
        // The placements that prepare the case may print as well, so the record is emptied just
        // before the drop under test.
        Printed().clear();
        Place(*pPage, kCase.nSource, kCase.nTarget);
        EXPECT_EQ(Side(*pPage, 3), kCase.nLeftAfter) << kCase.szWhat;
        EXPECT_EQ(Side(*pPage, 4), kCase.nRightAfter) << kCase.szWhat;
        EXPECT_EQ(Printed(), kCase.nMessage != 0 ? std::vector<int>{kCase.nMessage} : std::vector<int>{})
            << kCase.szWhat;
        for (int e = 0; e < 3; ++e) {
            // A partner standing on a side is drawn half transparent in the list. After a refused
            // drop the alphas must match the old sides again.
            const bool bOnSide = e == kCase.nLeftAfter || e == kCase.nRightAfter;
            EXPECT_FLOAT_EQ(ListAlpha(*pPage, e), bOnSide ? 0.5f : 1.0f) << kCase.szWhat << ", entry " << e;
        }
        EXPECT_FALSE(pPage->IsDraggingPartner()) << kCase.szWhat;
        EXPECT_EQ(pPage->GetEntry(5)->pPartner, nullptr) << kCase.szWhat;
    }
}

// The four reserved species are refused on both ways in, by drop and by quick placement, which is
// why 30802 is expected twice. The partner is replaced before the page opens, since the list is
// built then.
TEST_F(DataTradeBaseTest, ReservedPartnersAreRefused)
{
    for (const uint32_t nReserved : {31001u, 31002u, 31003u, 31004u}) {
        SetPartner(3, nReserved, L"Res");
        TestTradePage* pPage = OpenPage();
        ASSERT_NE(pPage, nullptr);
        Printed().clear();
        Place(*pPage, 2, Base::ENTRY_LEFT);
        pPage->QuickPlace(2);
        EXPECT_EQ(Printed(), (std::vector<int>{30802, 30802})) << nReserved;
        EXPECT_EQ(Side(*pPage, 3), -1);
        EXPECT_EQ(Side(*pPage, 4), -1);
        EXPECT_FLOAT_EQ(ListAlpha(*pPage, 2), 1.0f);
    }
}

// The two After values are list entries as in DropCase, not the species code of the starting
// sides: a 1 there means Bob, not Ann.
struct QuickCase
{
    int l;
    int r;
    int nLeftAfter;
    int nRightAfter;
    int nMessage;
};

// Bob goes to an empty side if the other one is empty or matches, and with two matching partners
// he replaces the right one. A lone stranger on either side is replaced by him. Beside one match
// and one stranger nothing changes and nothing is printed, while two strangers give message 30801.
TEST_F(DataTradeBaseTest, QuickPlacementChoosesTheSideByTheirSpecies)
{
    // The partner placed is Bob (entry 1); Ann (entry 0) is of his species, Cat (entry 2) is not. The
    // sides are set as the case says: -1 Cat, 0 empty, 1 Ann.
    const QuickCase kCases[] = {
        {-1, -1, 2, 2, 30801}, {-1, 0, 1, -1, 0}, {-1, 1, 2, 0, 0}, {0, -1, -1, 1, 0}, {0, 0, 1, -1, 0},
        {0, 1, 1, 0, 0},       {1, -1, 0, 2, 0},  {1, 0, 0, 1, 0},  {1, 1, 0, 1, 0},
    };
    // This turns the species code into the list entry to use: -1 becomes Cat's entry 2, 1 becomes
    // Ann's entry 0, and 0 becomes -1, meaning the side is left alone.
    const auto EntryOf = [](int nMatch) { return nMatch == -1 ? 2 : (nMatch == 1 ? 0 : -1); };
    for (const QuickCase& kCase : kCases) {
        TestTradePage* pPage = OpenPage();
        ASSERT_NE(pPage, nullptr);
        // SetSide is called directly because drops refuse mixed pairs such as Cat beside Ann,
        // which several cases start from.
        if (EntryOf(kCase.l) >= 0)
            pPage->SetSide(Base::ENTRY_LEFT, pPage->GetEntry(EntryOf(kCase.l)));
        if (EntryOf(kCase.r) >= 0)
            pPage->SetSide(Base::ENTRY_RIGHT, pPage->GetEntry(EntryOf(kCase.r)));
        Printed().clear();
        pPage->QuickPlace(1);
        const std::string kWhat = "l " + std::to_string(kCase.l) + ", r " + std::to_string(kCase.r);
        EXPECT_EQ(Side(*pPage, 3), kCase.nLeftAfter) << kWhat;
        EXPECT_EQ(Side(*pPage, 4), kCase.nRightAfter) << kWhat;
        EXPECT_EQ(Printed(), kCase.nMessage != 0 ? std::vector<int>{kCase.nMessage} : std::vector<int>{}) << kWhat;
        EXPECT_FALSE(pPage->IsDraggingPartner()) << kWhat;
    }
}

// The cursor keeps its pressed state through the later steps, so every further Update_ForMouse
// acts as another press: the first one picks the partner up and the next one drops it on whatever
// is hovered.
TEST_F(DataTradeBaseTest, APartnerOnASideIsPickedFromItsPlatformNotFromTheList)
{
    TestTradePage* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    Place(*pPage, 0, Base::ENTRY_LEFT);
    EXPECT_FLOAT_EQ(ListAlpha(*pPage, 0), 0.5f);
    const Base::stDataTradeInfo& kFirst = *pPage->GetEntry(0);
    const CsPoint kOnFirst{kFirst.anRect[0] + 5, kFirst.anRect[1] + 5};
    Mouse(kOnFirst, CCursor::PRIMARY_DOWN);
    pPage->Update_ForMouse();
    EXPECT_FALSE(pPage->IsDraggingPartner()) << "not from the list";
    EXPECT_EQ(pPage->GetEntry(0)->nState, Base::LIST_PRESSED);

    // Platforms are hovered through flags in the model, so the pointer itself can stay at (500,
    // 500), away from the list.
    m_pModel->SetLeftPlatformHovered(true);
    Mouse({500, 500}, CCursor::PRIMARY_DOWN);
    pPage->Update_ForMouse();
    EXPECT_TRUE(pPage->IsDraggingPartner()) << "from its platform";
    EXPECT_EQ(pPage->GetEntry(5)->nListIndex, 0);
    EXPECT_EQ(m_pTooltips->GetTooltip()->GetKind(), cTooltip::KIND_SLOT_LEVEL);
    EXPECT_EQ(m_pTooltips->GetTooltip()->GetMainId(), 0);

    // Dropped on the right platform: the partner moves over.
    m_pModel->SetLeftPlatformHovered(false);
    // Only one platform may be hovered for the drop to have a clear target, so the left flag is
    // cleared before the right one is set.
    m_pModel->SetRightPlatformHovered(true);
    pPage->Update_ForMouse();
    EXPECT_EQ(Side(*pPage, 3), -1);
    EXPECT_EQ(Side(*pPage, 4), 0);

    // Nothing hovered: a press while dragging puts the partner back to the list.
    pPage->StartDrag(Base::ENTRY_RIGHT);
    m_pModel->SetRightPlatformHovered(false);
    pPage->Update_ForMouse();
    EXPECT_EQ(Side(*pPage, 4), -1);
    EXPECT_FLOAT_EQ(ListAlpha(*pPage, 0), 1.0f);
}

TEST_F(DataTradeBaseTest, TheSecondaryButtonOnTheRightPlatformEmptiesTheRight)
{
    TestTradePage* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    Place(*pPage, 1, Base::ENTRY_RIGHT);
    // Created after the placement, so the clearing is the only notification it can see.
    TradeObserver kObserver(*m_pModel);
    m_pModel->SetRightPlatformHovered(true);
    Mouse({500, 500}, CCursor::SECONDARY_DOWN);
    pPage->Update_ForMouse();
    EXPECT_EQ(Side(*pPage, 4), -1);
    EXPECT_EQ(kObserver.kIds, (std::vector<int>{Model::DT_NOTIFY_RIGHT_CLEAR}));
    EXPECT_FLOAT_EQ(ListAlpha(*pPage, 1), 1.0f);
    pPage->Update_ForMouse();
    EXPECT_EQ(kObserver.kIds.size(), 1u) << "an empty side tells nothing";
}

// With both sides empty, quick placement chooses the left, as in the {0, 0} case above.
TEST_F(DataTradeBaseTest, TheSecondaryButtonOnAListIconPlacesIt)
{
    TestTradePage* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    const Base::stDataTradeInfo& kSecond = *pPage->GetEntry(1);
    Mouse({kSecond.anRect[0] + 1, kSecond.anRect[1] + 1}, CCursor::SECONDARY_DOWN);
    pPage->Update_ForMouse();
    EXPECT_EQ(Side(*pPage, 3), 1);
    EXPECT_EQ(pPage->GetEntry(1)->nState, Base::LIST_SECONDARY);
    EXPECT_EQ(pPage->GetEntry(0)->nState, Base::LIST_NONE);
}

TEST_F(DataTradeBaseTest, WhileTheEffectPlaysTheMouseMovesNothing)
{
    TestTradePage* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    Fire(Model::GE_DATA_TRADE_EXCHANGE_START);
    const Base::stDataTradeInfo& kFirst = *pPage->GetEntry(0);
    Mouse({kFirst.anRect[0] + 1, kFirst.anRect[1] + 1}, CCursor::PRIMARY_DOWN);
    EXPECT_EQ(pPage->Update_ForMouse(), 1);
    EXPECT_FALSE(pPage->IsDraggingPartner());
    EXPECT_EQ(pPage->GetEntry(0)->nState, Base::LIST_NONE);
    Printed().clear();
    // Both sides are empty, which would otherwise print 30800, so an empty record shows that the
    // button returned before that check.
    pPage->OnExchangeButton();
    EXPECT_TRUE(Printed().empty()) << "the exchange button is ignored";
}

TEST_F(DataTradeBaseTest, TheExchangeButtonAsksTheModelWithTheLeftKind)
{
    TestTradePage* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    pPage->OnExchangeButton();
    EXPECT_EQ(Printed(), (std::vector<int>{30800}));
    m_pData->GetTactics().GetRecord(1)->fScale = 1.5f;
    Place(*pPage, 0, Base::ENTRY_LEFT);
    Place(*pPage, 1, Base::ENTRY_RIGHT);
    // Three chips are exactly the cost of the default row, so the request is not stopped for lack
    // of items.
    GiveItems(0, kCostItem, 3);
    std::wstring kName;
    // The name is copied while the message is being printed, so the test does not depend on how
    // long the pointer stays valid.
    m_pPrinted->kOnPrint = [&kName](int, void* P1) { kName = static_cast<const wchar_t*>(P1); };
    Printed().clear();
    const CsPoint kAt = Centre(pPage->GetExchangeButton());
    for (const int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
        Mouse(kAt, nState);
        pPage->Update_ForMouse();
    }
    EXPECT_EQ(Printed(), (std::vector<int>{30804}));
    EXPECT_EQ(kName, L"Wyrm");
    // The callback refers to a local string that ends with this function, while the recorder lives
    // on into the tear-down.
    m_pPrinted->kOnPrint = nullptr;
}

// The packet names tactics slots, not list entries: entry 1 on the left is sent as slot 2 and
// entry 0 on the right as slot 1. Placing them in reverse order exposes any mix-up of the sides.
TEST_F(DataTradeBaseTest, TheRequestCarriesBothSlotsAndTheLeftKind)
{
    TestTradePage* pPage = OpenPage(1);
    ASSERT_NE(pPage, nullptr);
    Place(*pPage, 1, Base::ENTRY_LEFT);
    Place(*pPage, 0, Base::ENTRY_RIGHT);
    pPage->SendRequest();
    EXPECT_EQ(Printed(), (std::vector<int>{30803}));
    m_kNet.ExpectNext(3242, PayloadBuilder().U32(90018).U32(1).U8(2).U8(1).Data());
}

TEST_F(DataTradeBaseTest, TheSelectButtonLeadsBackToTheSelectionPage)
{
    TestTradePage* pPage = OpenPage(2);
    ASSERT_NE(pPage, nullptr);
    const CsPoint kAt = Centre(pPage->GetSelectButton());
    for (const int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
        Mouse(kAt, nState);
        // The click closes the page, so its pointer may be used only while window 157 is still
        // shown.
        if (Shown(157))
            pPage->Update_ForMouse();
    }
    EXPECT_FALSE(Shown(157));
    EXPECT_TRUE(Shown(154));
}

// The text shows held over required, and the green part of its colour tells red (0.1) from normal
// (0.98). The third chip goes into another slot, and RefreshCost is called to bring the text up to
// date.
TEST_F(DataTradeBaseTest, TheCostTextIsRedWhileAnItemIsShort)
{
    GiveItems(0, kCostItem, 2);
    TestTradePage* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(Text(pPage->GetCostText()), L"2/3");
    EXPECT_FLOAT_EQ(pPage->GetCostText()->GetInfo().fGreen, 0.1f);
    EXPECT_EQ(pPage->GetCostItem(), kCostItem);
    GiveItems(1, kCostItem, 1);
    pPage->RefreshCost();
    EXPECT_EQ(Text(pPage->GetCostText()), L"3/3");
    EXPECT_FLOAT_EQ(pPage->GetCostText()->GetInfo().fGreen, 0.98f);
}

// Ten phases of 0.2 s alternate between hidden and shown, which makes five hidden ones in 2 s. The
// 60 steps of 0.05 s cover 3 s, so the blink has ended before the last check.
TEST_F(DataTradeBaseTest, ABlinkHidesTheDataFiveTimesAndEndsShown)
{
    TestTradePage* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    pPage->StartBlink(10, 0.2f);
    int nHidden = 0;
    bool bWasHidden = false;
    float fStep = 0.05f;
    for (int i = 0; i < 60; ++i) {
        const bool bHidden = pPage->IsBlinking();
        // A hidden phase lasts several steps, so only the change from shown to hidden is counted.
        if (bHidden && !bWasHidden)
            ++nHidden;
        bWasHidden = bHidden;
        pPage->Update(&fStep);
    }
    EXPECT_EQ(nHidden, 5);
    EXPECT_FALSE(pPage->IsBlinking());
}

} // namespace
} // namespace test
