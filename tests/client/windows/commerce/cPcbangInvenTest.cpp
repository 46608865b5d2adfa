// The PC-room bag: taking a lent item with a left or right release (3942 at the loopback server, the
// record cleared only when the request leaves), the refusals, drops and the server's list that opens it.
#include "GiftStorageTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/ui/WindowsGameInterface.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/cPcbangInven.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

#include "support/client/FakePlayerData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {
namespace {

class cPcbangInvenTest : public GiftStorageTest
{
protected:
    void SetUp() override
    {
        GiftStorageTest::SetUp();
        // A flag of 1 puts the player in a PC room. With 0 a taking sends no request, which one of
        // the refusal cases relies on.
        m_pData->GetPcRoom().nFlag = 1;
    }
    // Gives the live record in the player data, so a test can both fill a slot and see it cleared
    // through the same call.
    cItemData& Lent(int nSlot) { return m_pData->GetPcRoom().aItem[nSlot]; }
    cPcbangInven& Open()
    {
        g_pGameIF->OpenWindow(cPcbangInven::kWindowType);
        cPcbangInven* pWindow = PcbangWindow();
        EXPECT_NE(pWindow, nullptr);
        return *pWindow;
    }
    static CsPoint SlotCentre(const cPcbangInven& kWindow, int nSlot)
    {
        // The position is the slot's upper left corner, so half a slot is added on both axes.
        const CsPoint kAt = kWindow.GetSlotScreenPos(nSlot);
        return {kAt.x + cPcbangInven::kSlotSize / 2, kAt.y + cPcbangInven::kSlotSize / 2};
    }
    // A press of the button on the slot (the mouse pass), then its release there.
    bool ClickSlot(cPcbangInven& kWindow, int nSlot, bool bLeft)
    {
        const CsPoint kAt = SlotCentre(kWindow, nSlot);
        m_pCursor->SetPos(kAt);
        m_pCursor->SetButtonState(bLeft ? CCursor::PRIMARY_DOWN : CCursor::SECONDARY_DOWN);
        // The window sees the press on the slot in this pass, before the release arrives.
        kWindow.Update_ForMouse();
        m_pCursor->SetButtonState(bLeft ? CCursor::PRIMARY_UP : CCursor::SECONDARY_UP);
        // The release goes straight to the handler, not through a second mouse pass. The result
        // tells whether the window made use of it.
        return bLeft ? kWindow.OnLButtonUp(kAt) : kWindow.OnRButtonUp(kAt);
    }
};

TEST_F(cPcbangInvenTest, TheFirstOpeningPlacesTheBagAtTheBottomRightWithSevenSlotsInARow)
{
    cPcbangInven& kWindow = Open();
    // The corner is measured back from the right and bottom edges of a 1024 by 768 screen, giving
    // 700, 577.
    EXPECT_EQ(kWindow.GetRootClient(), (CsPoint{1024 - 324, 768 - 191}));
    for (int i = 0; i < cPcbangInven::kSlotCount; ++i) {
        // Slots are 36 apart from a left edge of 9, so the last one, index 6, begins at 225.
        EXPECT_EQ(kWindow.GetSlot(i).left, 9 + 36 * i);
        EXPECT_EQ(kWindow.GetSlot(i).top, 33);
        EXPECT_EQ(kWindow.GetSlot(i).nState, 0);
    }
}

TEST_F(cPcbangInvenTest, ALeftOrRightReleaseOnAnItemSendsItsSlotIdAndCountAndClearsTheRecord)
{
    for (const bool bLeft : {true, false}) {
        SCOPED_TRACE(bLeft ? "left" : "right");
        // Filled again in each round, because the taking in the first round clears the record.
        Lent(4) = Item(kGiftB, 3);
        cPcbangInven& kWindow = Open();
        EXPECT_TRUE(ClickSlot(kWindow, 4, bLeft));
        // The request is three 32-bit values in this order: slot, item id, count. The record is
        // cleared once it has left, and a type of 0 marks an empty record.
        m_kNet.ExpectNext(protocol::TypePcbangItem, ByteWriter().U32(4).U32(kGiftB).U32(3).Data());
        EXPECT_EQ(Lent(4).m_nType, 0u);
        EXPECT_EQ(kWindow.GetSlot(4).nState, 0);
    }
}

TEST_F(cPcbangInvenTest, ARefusedTakingSendsNothingAndKeepsTheLentItem)
{
    struct sCASE
    {
        const char* szName;
        bool bFullBag;
        uint8_t nPcRoom;
        bool bHold;
        int nMessage;
    };
    // Each case breaks one condition and leaves the others in order, so a refusal can be put down
    // to that one. A message of 0 means that the no-room message must not appear.
    const sCASE kCases[] = {
        {"a full bag", true, 1, false, cPcbangInven::kMsgNoRoom},
        {"outside a PC room", false, 0, false, 0},
        {"sends held back", false, 1, true, 0},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.szName);
        Printed().clear();
        Lent(2) = Item(kGiftA, 1);
        m_pData->GetPcRoom().nFlag = kCase.nPcRoom;
        // The argument is 0 for the full bag, so it gives the slots left free and not the slots
        // filled.
        FillInventory(kCase.bFullBag ? 0 : cData_Inven::kSlotCount);
        HoldSends(kCase.bHold);
        cPcbangInven& kWindow = Open();
        ClickSlot(kWindow, 2, true);
        EXPECT_EQ(Lent(2).GetId(), kGiftA);
        // Counts the no-room message alone; other messages would not fail the case.
        EXPECT_EQ(std::count(Printed().begin(), Printed().end(), cPcbangInven::kMsgNoRoom),
                  kCase.nMessage != 0 ? 1 : 0);
        ExpectNothingSent();
        // Emptied for the next case, where a bag still full would be a second reason to refuse.
        m_pData->GetInven().Clear();
    }
}

TEST_F(cPcbangInvenTest, AnEmptySlotOrOneOutsideTheSevenTakesNothing)
{
    Lent(0) = Item(kGiftA, 1);
    cPcbangInven& kWindow = Open();
    EXPECT_FALSE(ClickSlot(kWindow, 1, true));
    // The valid slots are 0 to 6, so these are the first index past either end. They are passed to
    // TakeItem directly, as a click cannot name them.
    kWindow.TakeItem(7);
    kWindow.TakeItem(-1);
    EXPECT_EQ(Lent(0).GetId(), kGiftA);
    ExpectNothingSent();
}

TEST_F(cPcbangInvenTest, AnInventoryIconDroppedOnTheBagIsNotTakenAndStaysOnTheCursor)
{
    m_pData->GetInven().SetSlot(5, Item(kGiftA, 1));
    cPcbangInven& kWindow = Open();
    m_pCursor->SetIcon(CCursor::ICON_INVENTORY, 5, 1, nullptr);
    m_pCursor->SetPos(SlotCentre(kWindow, 0));
    // False means that the bag did not take the drop, so the icon stays with the cursor and no
    // record is written.
    EXPECT_FALSE(kWindow.OnDropIcon(CCursor::ICON_INVENTORY, 5, 1));
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_INVENTORY);
    EXPECT_EQ(Lent(0).m_nType, 0u);
    // The cursor still carries the icon after the refusal, so the test lets go of it itself.
    m_pCursor->ReleaseIcon();
}

TEST_F(cPcbangInvenTest, AnItemUnderThePointerShowsItsTooltipFromThePcRoomBag)
{
    Lent(6) = Item(kGiftA, 1);
    cPcbangInven& kWindow = Open();
    m_pCursor->SetPos(SlotCentre(kWindow, 6));
    // No button is down, so this is mere hovering, which raises the slot's state from 0 to 2.
    m_pCursor->SetButtonState(CCursor::NONE);
    kWindow.Update_ForMouse();
    const cTooltip& kTooltip = *g_pTooltipMng->GetTooltip();
    EXPECT_EQ(kTooltip.GetMainId(), static_cast<int>(kGiftA));
    EXPECT_EQ(kTooltip.GetRequestValue(0), cPcbangInven::kWindowType);
    // The same address as the live record, so the tooltip was asked for with the player's own data
    // and not with a copy.
    EXPECT_EQ(kTooltip.GetRequestData(), &Lent(6));
    EXPECT_EQ(kWindow.GetSlot(6).nState, 2);
}

TEST_F(cPcbangInvenTest, EscapeClosesIt)
{
    EXPECT_TRUE(Open().OnEscape());
    EXPECT_FALSE(g_pGameIF->IsShowWindow(cPcbangInven::kWindowType));
}

// The protocol handler's window call as the program answers it: the bag opened by the window manager's
// window service.
class PcbangWindows final
{
public:
    // SetWindows hands back the service that was in place, and the destructor restores it. A copy
    // would restore it a second time, hence the deleted copy operations.
    PcbangWindows() : m_pWindows(SetWindows(&m_kWindows)) {}
    ~PcbangWindows() { SetWindows(m_pWindows); }
    PcbangWindows(const PcbangWindows&) = delete;
    PcbangWindows& operator=(const PcbangWindows&) = delete;

private:
    // Must stay declared before m_pWindows: members are built in this order, and the initialiser
    // of m_pWindows already passes on the address of this one.
    WindowsGameInterface m_kWindows;
    IWindows* m_pWindows;
};

TEST_F(cPcbangInvenTest, TheServersListFillsTheSlotsAndOpensTheBagWhoseClickAsksForTheItem)
{
    // The player data take the list as the application's port does.
    FakePlayerData kData;
    // The smaller of the two counts is copied, so a list longer than the record cannot write past
    // the end of aItem.
    kData.kOnPcbangItems = [](const cItemData* pItems, int32_t nCount) {
        std::copy_n(pItems, std::min(nCount, cData_PcRoom::kItemCount), g_pDataMng->GetPcRoom().aItem);
    };
    PcbangWindows kWindows;
    PayloadBuilder kList;
    // The place in the list is the slot, so empty records are sent as well: the fourth record,
    // index 3, must land in slot 3.
    for (int i = 0; i < cPcbangInven::kSlotCount; ++i)
        kList.Rec(i == 3 ? Item(kGiftC, 2) : cItemData{});
    m_kNet.Deliver(protocol::TypePcbangItems, kList);

    ASSERT_TRUE(g_pGameIF->IsShowWindow(cPcbangInven::kWindowType));
    EXPECT_EQ(Lent(3).GetId(), kGiftC);
    cPcbangInven& kWindow = *PcbangWindow();
    EXPECT_TRUE(ClickSlot(kWindow, 3, true));
    m_kNet.ExpectNext(protocol::TypePcbangItem, ByteWriter().U32(3).U32(kGiftC).U32(2).Data());
    EXPECT_EQ(Lent(3).m_nType, 0u);
}

} // namespace
} // namespace test
