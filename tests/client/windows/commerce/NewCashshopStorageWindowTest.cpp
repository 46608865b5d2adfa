// The cash storage window over the cash shop model: its 7 x 7 grid of slots, the take-out by right click,
// the refresh and the shop buttons, the tooltip, the rule that closes it beside an NPC window or while
// the partner fights, and dragging by its top strip.
#include "CashshopWindowTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cGridListBox.h"
#include "client/windows/commerce/NewCashshopStorageViewer.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/characters/CPelko.h"
#include "support/client/FakeCharacters.h"
#include "support/ui/PlainWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace test {
namespace {

using Storage = NewCashshopStorageViewer;

// Creator that SetUp registers for WT_STORE, so a test can open an NPC window by its type with
// nothing of a store behind it.
cBaseWindow* MakeNpcStore()
{
    return new PlainWindow(WT_STORE);
}

// The tests act on the window through the model's events and through cursor states, then read the
// result back from the grid, the icons and the recorded messages and packets. Opening is a toggle:
// Open() shows the window only if it was closed before.
class NewCashshopStorageWindowTest : public CashshopWindowTest
{
protected:
    void SetUp() override
    {
        CashshopWindowTest::SetUp();
        // The registration hands back the creator that was there before. It has to be kept,
        // because the replacement would otherwise outlast this test and serve later ones.
        m_pSavedStore = UI::RegisterWindowCreator(WT_STORE, &MakeNpcStore);
    }
    void TearDown() override
    {
        // The windows are destroyed before the creator is put back and before the base fixture
        // takes down its own state, in the reverse order of SetUp.
        if (g_pGameIF != nullptr)
            g_pGameIF->Destroy();
        UI::RegisterWindowCreator(WT_STORE, m_pSavedStore);
        CashshopWindowTest::TearDown();
    }

    // The model's storage toggle opens the window (asking for the list); the window.
    Storage& Open()
    {
        Fire(Model::EVENT_STORAGE_TOGGLE);
        Storage* pStorage = cGameInterface::GetShownWindowSafe<Storage>();
        EXPECT_NE(pStorage, nullptr);
        return *pStorage;
    }
    static bool Shown() { return g_pGameIF->IsShowWindow(WT_CASHSHOP_STORAGE); }
    // One interface update with no elapsed time. The storage window's closing rule is checked in
    // such an update, so a test calls this after changing the surroundings.
    static int Frame()
    {
        float fElapsed = 0.0f;
        g_pGameIF->Update(&fElapsed);
        return 0;
    }
    // The middle of the cell of that index.
    static CsPoint CellPoint(const Storage& kStorage, int nIndex)
    {
        // The index runs along the rows: with seven columns, index 8 is column 1 of row 1, one
        // step right and one step down. Half an icon more puts the point inside the icon and not
        // on its edge.
        const CsPoint kGrid = kStorage.GetGrid()->GetClient();
        return {kGrid.x + Storage::kCellStep * (nIndex % Storage::kColumns) + Storage::kIconSize / 2,
                kGrid.y + Storage::kCellStep * (nIndex / Storage::kColumns) + Storage::kIconSize / 2};
    }
    // The cursor over the cell, then a right press and release there, each frame running the window's pass.
    void RightClick(Storage& kStorage, int nIndex)
    {
        // The press and the release need a pass each, since a click is made of both states in
        // turn. The first pass, with no button, only brings the cursor over the cell.
        for (const int nState : {CCursor::NONE, CCursor::SECONDARY_DOWN, CCursor::SECONDARY_UP}) {
            Mouse(CellPoint(kStorage, nIndex), nState);
            kStorage.Update_ForMouse();
        }
    }
    // Payload for EVENT_TAKE_OUT_RESULT, built from the storage index and the id of the item that
    // left it.
    static net::sCASH_SHOP_VALUES TakenToBag(uint16_t nIndex, uint32_t nItemID)
    {
        net::sCASH_SHOP_VALUES kValues;
        kValues.nC = nIndex;
        kValues.nF = nItemID;
        kValues.nG = 1;
        return kValues;
    }
    // How often a message code was printed, so that a test can tell a single refusal from one
    // repeated on each frame.
    size_t Count(int nCode) { return static_cast<size_t>(std::count(Printed().begin(), Printed().end(), nCode)); }

private:
    UI::WindowCreator m_pSavedStore{};
};

TEST_F(NewCashshopStorageWindowTest, FortyNineSlotsFillTheGridAndAnEmptyRecordKeepsACellWithoutItsIcon)
{
    Storage& kStorage = Open();
    EXPECT_EQ(kStorage.GetWindowName(), "NewCashWarehouse");
    EXPECT_EQ(kStorage.GetModel(), m_pModel);
    // Opening only asks for the list, so the grid stays empty until GiveStorage answers.
    EXPECT_EQ(kStorage.GetGrid()->GetItemCount(), 0);
    std::vector<cItemData> kRecords;
    // Record 5 is the empty one. The others count i + 1, so each cell has a number of its own: the
    // last, index 48, must show 49, and a shifted cell would be noticed.
    for (uint32_t i = 0; i < 49; ++i)
        kRecords.push_back(i == 5 ? cItemData{} : Record(kGemItem, i + 1));
    GiveStorage(kRecords); // notification 8
    cGridListBox& kGrid = *kStorage.GetGrid();
    ASSERT_EQ(kGrid.GetItemCount(), 49);
    EXPECT_EQ(kGrid.GetColumns(), 7);
    EXPECT_EQ(kGrid.GetVisibleLines(), 7);
    for (const int nIndex : {0, 5, 48}) {
        SCOPED_TRACE(nIndex);
        const cString::sICON* pIcon = kStorage.GetCellIcon(nIndex);
        ASSERT_NE(pIcon, nullptr);
        // An empty record still gets its user data, with item id 0, so cell numbers and storage
        // indices stay the same past the gap.
        const auto* pInfo = dynamic_cast<const Storage::StorageItemInfo*>(kGrid.GetItemFromID(nIndex)->GetUserData());
        ASSERT_NE(pInfo, nullptr);
        if (nIndex == 5) {
            EXPECT_EQ(pIcon->m_bVisible, 0);
            EXPECT_EQ(pInfo->nItemID, 0u);
            continue;
        }
        EXPECT_EQ(pIcon->m_bVisible, 1);
        EXPECT_EQ(pIcon->m_nIndex, static_cast<int>(kGemItem));
        EXPECT_EQ(pIcon->m_nSubIndex, nIndex + 1) << "the count";
        EXPECT_EQ(pInfo->nItemID, kGemItem);
    }
}

TEST_F(NewCashshopStorageWindowTest, ARightClickAsksToTakeTheItemOutUntilItIsTaken)
{
    Storage& kStorage = Open();
    GiveStorage({Record(kHatItem, 1), Record(kGemItem, 5)});
    // Drops what was recorded up to here, so that the lists below hold only the outcome of the
    // click.
    ClearRecords();
    RightClick(kStorage, 1);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_TAKE_OUT});
    EXPECT_EQ(m_pPrinted->kBoxValues, std::vector<int32_t>{1}) << "the box keeps the storage index";

    // The hat is taken: notification 15 hides its icon, and a right click on its cell asks nothing more.
    net::sCASH_SHOP_VALUES kTaken = TakenToBag(0, kHatItem);
    Fire(Model::EVENT_TAKE_OUT_RESULT, &kTaken);
    EXPECT_EQ(kStorage.GetCellIcon(0)->m_bVisible, 0);
    EXPECT_EQ(kStorage.GetCellIcon(1)->m_bVisible, 1);
    ClearRecords();
    RightClick(kStorage, 0);
    // The handler is also called directly, past the mouse pass: it must refuse a taken slot by
    // itself and not depend on the hidden icon keeping the click away.
    kStorage.OnSlotRightClick(kStorage.GetGrid()->GetItemFromID(0));
    EXPECT_TRUE(Printed().empty());
}

TEST_F(NewCashshopStorageWindowTest, TheCursorOverAnItemShowsItsTooltip)
{
    Storage& kStorage = Open();
    GiveStorage({Record(kHatItem, 1), cItemData{}});
    Mouse(CellPoint(kStorage, 0), CCursor::NONE);
    kStorage.Update_ForMouse();
    const cTooltip& kTooltip = *g_pTooltipMng->GetTooltip();
    EXPECT_EQ(kTooltip.GetMainId(), static_cast<int>(kHatItem));
    EXPECT_EQ(kTooltip.GetRequestValue(0), WT_CASHSHOP_STORAGE);
    // The request carries what the model returns for slot 0, which ties the tooltip to the model's
    // record.
    EXPECT_EQ(kTooltip.GetRequestData(), m_pModel->GetStorageSlot(0));
}

TEST_F(NewCashshopStorageWindowTest, AnNpcWindowOrAFightingPartnerClosesItWithTheRefusal)
{
    for (const bool bNpcWindow : {true, false}) {
        SCOPED_TRACE(bNpcWindow);
        // Works in the second round only because the first one left the window closed; the toggle
        // would otherwise shut it.
        Open();
        ClearRecords();
        FakeCharacters kCharacters;
        if (bNpcWindow) {
            g_pGameIF->OpenWindow(WT_STORE);
        } else {
            kCharacters.pPartner = &m_kPartner;
            // The partner must be both the current one and in battle; the NPC round sets neither,
            // so each round has a single cause for closing.
            kCharacters.kBattleState[&m_kPartner] = CPelko::BS_BATTLE;
        }
        Frame();
        EXPECT_FALSE(Shown()) << "closed through the model's toggle";
        EXPECT_EQ(Count(Storage::kMsgNpcOrBattle), 1u);
        // Takes the NPC window away again, and the frame after it settles the interface before the
        // next round opens the storage.
        g_pGameIF->CloseWindow(WT_STORE);
        Frame();
    }
}

TEST_F(NewCashshopStorageWindowTest, TheRefreshButtonAsksOnlyWhenTheModelMay)
{
    m_kClock.uNow = 1000;
    Storage& kStorage = Open();
    // Takes the request sent by opening off the record first; the checks below then concern the
    // refresh button alone.
    m_kNet.ExpectNext(protocol::TypeCashStorageOpen, {});
    const auto Pass = [&kStorage] { return kStorage.Update_ForMouse(); };
    Click(*kStorage.GetRefreshButton(), Pass);
    m_kNet.ExpectNothingBeforeMarker(); // the list is awaited

    // Even an empty list ends the waiting. From here on only the time decides: a click at 11999
    // sends nothing, one at 12000 sends the request.
    GiveStorage({});
    m_kClock.uNow = 11999;
    Click(*kStorage.GetRefreshButton(), Pass);
    m_kNet.ExpectNothingBeforeMarker(); // not yet due
    m_kClock.uNow = 12000;
    Click(*kStorage.GetRefreshButton(), Pass);
    m_kNet.ExpectNext(protocol::TypeCashStorageOpen, {});
}

TEST_F(NewCashshopStorageWindowTest, TheButtonsOpenTheShopAndCloseTheWindow)
{
    Storage& kStorage = Open();
    const auto Pass = [&kStorage] { return kStorage.Update_ForMouse(); };
    m_kClock.uNow += 10000;
    Click(*kStorage.GetShopButton(), Pass);
    EXPECT_TRUE(ShopShown());
    Click(*kStorage.GetCloseButton(), Pass);
    EXPECT_FALSE(Shown());
}

TEST_F(NewCashshopStorageWindowTest, OnlyThePressInTheTopStripStartsADrag)
{
    // The heights are measured from the window's top edge: 0 and 27 lie in the strip, 29 lies
    // below it.
    Storage& kStorage = Open();
    const CsPoint kRoot = kStorage.GetRootClient();
    const struct
    {
        int nY;
        bool bDrag;
    } kCases[] = {{0, true}, {27, true}, {29, false}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.nY);
        Mouse({kRoot.x + 100, kRoot.y + kCase.nY}, CCursor::PRIMARY_DOWN);
        kStorage.Update_ForMouse();
        EXPECT_EQ(kStorage.IsDragging(), kCase.bDrag);
        Mouse({kRoot.x + 100, kRoot.y + kCase.nY}, CCursor::PRIMARY_UP);
        // The release is handed to Update, after which the drag must be over. The pass without a
        // button then leaves a neutral cursor for the next case.
        kStorage.Update(nullptr);
        Mouse({kRoot.x + 100, kRoot.y + kCase.nY}, CCursor::NONE);
        kStorage.Update(nullptr);
        EXPECT_FALSE(kStorage.IsDragging());
    }
}

} // namespace
} // namespace test
