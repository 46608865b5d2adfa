// The trade window: its layout, what the notifications show, the buttons and the money dialog, the slots'
// hover and clicks, the chat list, the partner watch and the end-to-end path through the protocol.
#include "TradeTestSupport.h"

#include "client/network/TradePayloads.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/windows/commerce/cTrade.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/windows/system/cMoneySeparate.h"
#include "support/windows/CursorClick.h"

#include <algorithm>
#include <string>
#include <vector>

namespace test {
namespace {

// Plays the server, the partner and the user around one trade window. The fixture starts a trade
// first; the tests then fire notifications, move the cursor or run frames, and check both the
// widgets and the packets that went out. Clicks only send requests, and the lock state changes
// when a notification arrives, so tests fire Locked themselves between clicks. The last fixture
// starts no trade, so its test covers the way from the request to the open window.
constexpr uint16_t kRefusePacket = 1506;

class cTradeTest : public TradeTest
{
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        // The trade has to start before the window is fetched. The pointer is taken once and does
        // not follow a window opened later.
        StartTrade();
        m_pWindow = Window();
    }
    static void Money(uint16_t nUID, uint32_t nAmount)
    {
        net::sTRADE_MONEY kMoney;
        kMoney.nTamerID = nUID;
        kMoney.nMoney = nAmount;
        Fire(CTradeContents::EVENT_MONEY, &kMoney);
    }
    // The screen point of a point of the window.
    CsPoint At(int x, int y) const
    {
        const CsPoint kRoot = m_pWindow->GetRootClient();
        return {kRoot.x + x, kRoot.y + y};
    }
    int Mouse(CsPoint kScreen, int nState)
    {
        // Update_ForMouse takes no arguments, so position and button state must be on the cursor
        // before the call.
        m_pCursor->SetPos(kScreen);
        m_pCursor->SetButtonState(nState);
        return m_pWindow->Update_ForMouse();
    }
    void Frames(int nCount)
    {
        float fElapsed = 0.016f;
        // An update may hide the window or end it, so Window() is asked again before every pass
        // instead of trusting m_pWindow. Twenty frames of 0.016 s make 0.32 s of window time.
        for (int i = 0; i < nCount && Window() != nullptr && Window()->IsShowWindow(); ++i)
            m_pWindow->Update(&fElapsed);
    }

    cTrade* m_pWindow = nullptr;
};

TEST_F(cTradeTest, TheWindowStandsAtItsPlaceWithBothNamesAndOnlyTheLockButton)
{
    EXPECT_EQ(m_pWindow->GetRootClient(), (CsPoint{210, 77}));
    EXPECT_EQ(m_pWindow->GetRootSize(), (CsPoint{450, 485}));
    EXPECT_FALSE(m_pWindow->GetMyMask()->IsVisible());
    EXPECT_FALSE(m_pWindow->GetPartnerMask()->IsVisible());
    EXPECT_TRUE(m_pWindow->GetLockButton()->IsVisible());
    EXPECT_FALSE(m_pWindow->GetUnlockButton()->IsVisible());
    EXPECT_FALSE(m_pWindow->GetTradeButton()->IsEnable());
    EXPECT_TRUE(m_pWindow->GetMoneyButton()->IsEnable());
    EXPECT_EQ(m_pWindow->GetMyMoney()->GetMoney().GetTotal(), 0);
    // The slots of a side stand in one column, 46 pixels apart, each 32 pixels square. Slot 0
    // starts at y 53, so slot 4 starts at 53 + 4 * 46 = 237. The own column differs only in x, 249
    // instead of 24.
    EXPECT_EQ(m_pWindow->GetPartnerSlot(4).kRect, (CsRect{24, 237, 56, 269}));
    EXPECT_EQ(m_pWindow->GetMySlot(0).kRect, (CsRect{249, 53, 281, 85}));
    // The names are looked for anywhere among the texts, so the order in which the window creates
    // them does not matter.
    std::vector<std::wstring> kTexts;
    for (const cText* pText : m_pWindow->GetTexts())
        kTexts.push_back(pText->GetTextInfo().szText);
    EXPECT_NE(std::find(kTexts.begin(), kTexts.end(), L"Ann"), kTexts.end());
    EXPECT_NE(std::find(kTexts.begin(), kTexts.end(), L"me"), kTexts.end());
}

TEST_F(cTradeTest, TheLockNotificationShowsBothLocks)
{
    struct sROW
    {
        uint8_t nMine;
        uint8_t nPartner;
    };
    // The rows run on the same window, so each starts from the locks of the row before. From 1 0
    // to 0 1 both sides change, and the last row proves that releasing both locks brings the first
    // layout back.
    for (const sROW& kRow : {sROW{1, 0}, sROW{0, 1}, sROW{1, 1}, sROW{0, 0}}) {
        SCOPED_TRACE(std::to_string(kRow.nMine) + " " + std::to_string(kRow.nPartner));
        Locked(kOwnUID, kRow.nMine);
        Locked(kAnnUID, kRow.nPartner);
        const bool bMine = kRow.nMine != 0;
        EXPECT_EQ(m_pWindow->GetMyMask()->IsVisible(), bMine);
        EXPECT_EQ(m_pWindow->GetLockButton()->IsVisible(), !bMine);
        EXPECT_EQ(m_pWindow->GetUnlockButton()->IsVisible(), bMine);
        EXPECT_EQ(m_pWindow->GetMoneyButton()->IsEnable(), !bMine);
        EXPECT_EQ(m_pWindow->GetPartnerMask()->IsVisible(), kRow.nPartner != 0);
        // Both locks are needed, so the trade button is enabled in the third row alone.
        EXPECT_EQ(m_pWindow->GetTradeButton()->IsEnable(), bMine && kRow.nPartner != 0);
    }
}

TEST_F(cTradeTest, TheOwnConfirmDisablesTheTradeButton)
{
    Locked(kOwnUID, 1);
    Locked(kAnnUID, 1);
    // Without this check the final one could pass on a button that was never enabled.
    ASSERT_TRUE(m_pWindow->GetTradeButton()->IsEnable());
    net::sTRADE_RESULT kConfirmed{0, kOwnUID};
    Fire(CTradeContents::EVENT_CONFIRMED, &kConfirmed);
    EXPECT_FALSE(m_pWindow->GetTradeButton()->IsEnable());
}

TEST_F(cTradeTest, ItemsAndMoneyOfBothSidesShowAndLeave)
{
    // After the item come its count and its slot: three potions land in partner slot 2, and one
    // ring in own slot 0.
    Placed(kAnnUID, kPotion, 3, 2, 0);
    Placed(kOwnUID, kRing, 1, 0, 4);
    Money(kAnnUID, 1234567);
    Money(kOwnUID, 89);
    const cTrade::sSLOT& kPartner = m_pWindow->GetPartnerSlot(2);
    EXPECT_EQ(kPartner.kItem.GetId(), kPotion);
    EXPECT_EQ(kPartner.kItem.GetCount(), 3u);
    ASSERT_NE(kPartner.pName, nullptr);
    ASSERT_EQ(kPartner.pName->GetSize(), 1);
    EXPECT_EQ(m_pWindow->GetMySlot(0).kItem.GetId(), kRing);
    EXPECT_EQ(m_pWindow->GetPartnerMoney()->GetMoney().GetTotal(), 1234567);
    EXPECT_EQ(m_pWindow->GetMyMoney()->GetMoney().GetTotal(), 89);

    net::sTRADE_REMOVED kRemoved;
    kRemoved.nTamerID = kAnnUID;
    kRemoved.nSlot = 2;
    Fire(CTradeContents::EVENT_ITEM_REMOVED, &kRemoved);
    // An emptied slot has item type 0 and no name text; both must go, or the name would stay on
    // screen over an empty slot.
    EXPECT_EQ(m_pWindow->GetPartnerSlot(2).kItem.m_nType, 0u);
    EXPECT_EQ(m_pWindow->GetPartnerSlot(2).pName, nullptr);
}

TEST_F(cTradeTest, TheMoneyDialogRunsFromTheShownAmountToTheCappedMoney)
{
    struct sROW
    {
        uint64_t nOwned;
        int64_t nMaximum;
    };
    // The first row is below the cap, so the maximum is all the money owned. The second owns
    // 2000000000 and is cut to 999999999.
    for (const sROW& kRow : {sROW{5000, 5000}, sROW{2000000000, 999999999}}) {
        SCOPED_TRACE(kRow.nOwned);
        m_pData->GetInven().SetMoney(kRow.nOwned, false);
        // The 300 already offered becomes both the lower limit and the starting value of the
        // dialog.
        Money(kOwnUID, 300);
        m_pWindow->OpenMoneyDialog();
        ASSERT_TRUE(cMoneySeparate::IsInstanceOf(CTradeContents::kWindowType, 0));
        EXPECT_EQ(g_pMoneySeparate->GetMaximum().GetTotal(), kRow.nMaximum);
        EXPECT_EQ(g_pMoneySeparate->GetMinimum().GetTotal(), 300);
        EXPECT_EQ(g_pMoneySeparate->GetCurrent().GetTotal(), 300);
        // The dialog is a single shared instance. Left open, it would satisfy the instance check
        // of the next row and spoil the check after the lock.
        cMoneySeparate::DeleteInstance();
    }
    Locked(kOwnUID, 1);
    m_pWindow->OpenMoneyDialog();
    EXPECT_FALSE(cMoneySeparate::IsInstanceOf(CTradeContents::kWindowType, 0)) << "refused while locked";
}

TEST_F(cTradeTest, ALongChatLineBecomesSeveralItemsAndTheListShowsTheNewest)
{
    sCHAT_MSG kShort(kOwnUID, 0, L"hi");
    Fire(CTradeContents::EVENT_CHAT_LINE, &kShort);
    cListBox* pList = m_pWindow->GetChatList();
    ASSERT_EQ(pList->GetItemCount(), 1);
    std::wstring strLong;
    // Eleven characters are added per pass, so the loop stops at 19 * 11 = 209 characters.
    while (strLong.size() < 200)
        strLong += L"many words ";
    sCHAT_MSG kLong(kAnnUID, 0, strLong);
    Fire(CTradeContents::EVENT_CHAT_LINE, &kLong);
    // One item is the short line from before, so more than three means that the long line was
    // split into at least three.
    EXPECT_GT(pList->GetItemCount(), 3);
    for (int i = 0; i < 10; ++i)
        Fire(CTradeContents::EVENT_CHAT_LINE, &kShort);
    const cScrollBar* pBar = pList->GetScrollBar();
    ASSERT_NE(pBar, nullptr);
    // The bar must have moved at all: with a list that fits, position and maximum could both be 0
    // and the next comparison would prove nothing.
    EXPECT_GT(pBar->GetCurPos(), 0);
    EXPECT_EQ(pBar->GetCurPos(), pBar->GetMaxPos()) << "scrolled to the last line";
}

TEST_F(cTradeTest, APartnerWalkingAwayCancelsOnceWhileTheAnswerIsAwaited)
{
    Frames(3);
    // A partner in reach sends nothing, so the refusal expected below can only come from the move.
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_EQ(m_kNpcs.GetWindowType(), CTradeContents::kWindowType) << "the bag offers to the trade";

    m_kAnn.SetPos(2501.0f, 1000.0f, 0.0f);
    // The partner stays away for all these frames, yet one message and one packet are expected.
    // After the first request the window must wait for the answer instead of asking in every
    // frame.
    Frames(20);
    EXPECT_EQ(Printed(30022), 1u);
    m_kNet.ExpectNext(kRefusePacket, PayloadBuilder().U16(kAnnUID).Data());
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_TRUE(m_pModel->IsTrading()) << "the server's answer ends it";
}

TEST_F(cTradeTest, TheOwnTamerFightingOrThePartnerGoneCancelsWithoutTheDistanceMessage)
{
    m_pSeam->kInBattle[&m_kOwn] = true;
    Frames(5);
    m_kNet.ExpectNext(kRefusePacket, PayloadBuilder().U16(kAnnUID).Data());
    // The distance message belongs to the partner walking away; a fight cancels without it.
    EXPECT_EQ(Printed(30022), 0u);

    // The next trade asks again.
    StartResult(0, kAnnUID);
    // The battle is cleared so that the missing partner is the only reason left for the second
    // refusal.
    m_pSeam->kInBattle.kOf.clear();
    m_kCharacters.Tamers().Remove(2);
    Frames(5);
    m_kNet.ExpectNext(kRefusePacket, PayloadBuilder().U16(kAnnUID).Data());
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(cTradeTest, EscTheCloseButtonAndTheFlowHookAskTheModelToCancel)
{
    // None of the three requests gets an answer here, and each still sends its own packet. Only
    // the check made in every frame holds back while it waits.
    EXPECT_TRUE(m_pWindow->OnEscape());
    m_kNet.ExpectNext(kRefusePacket, PayloadBuilder().U16(kAnnUID).Data());
    m_pWindow->OnExtraClose();
    m_kNet.ExpectNext(kRefusePacket, PayloadBuilder().U16(kAnnUID).Data());
    // The point lies 8 pixels inside the close button on both axes, the same point the device test
    // samples.
    ClickFrames(*m_pCursor, At(434, 16), [this] { return m_pWindow->Update_ForMouse(); });
    m_kNet.ExpectNext(kRefusePacket, PayloadBuilder().U16(kAnnUID).Data());
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(cTradeTest, TheLockAndTradeButtonsSendThroughTheModel)
{
    // The lock and unlock buttons share this place, and the one visible takes the click. The first
    // click sends 1532; the same point sends 1505 once the own side is locked.
    ClickFrames(*m_pCursor, At(400, 340), [this] { return m_pWindow->Update_ForMouse(); });
    m_kNet.ExpectNext(1532, {});
    Locked(kOwnUID, 1);
    Locked(kAnnUID, 1);
    // The trade button takes a click only after both Locked calls above have enabled it.
    ClickFrames(*m_pCursor, At(270, 340), [this] { return m_pWindow->Update_ForMouse(); });
    m_kNet.ExpectNext(1503, {});
    ClickFrames(*m_pCursor, At(400, 340), [this] { return m_pWindow->Update_ForMouse(); });
    m_kNet.ExpectNext(1505, {});
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(cTradeTest, HoveringAPartnerWeaponShowsItBesideTheWornOne)
{
    cItemData kWorn{};
    kWorn.m_nType = cItemData::PackType(kSecondSword, 1);
    *m_pData->GetEquip().GetSlot(0) = kWorn;
    Placed(kAnnUID, kSword, 1, 1, 0);
    // Partner slot 1 starts at (24, 99), so this point is 16 pixels inside it. The tooltip is
    // anchored at the slot's corner, not at the cursor.
    Mouse(At(40, 115), CCursor::NONE);
    const cTooltip& kMain = *m_pTooltips->GetTooltip();
    const cTooltip& kCompare = *m_pTooltips->GetCompareTooltip();
    EXPECT_EQ(kMain.GetMainId(), static_cast<int>(kSword));
    EXPECT_EQ(kMain.GetAnchor(), At(24, 99));
    EXPECT_EQ(kCompare.GetMainId(), static_cast<int>(kSecondSword));
    EXPECT_EQ(m_pWindow->GetPartnerSlot(1).kRect.nState, sSLOT_RECT::OVER);
    // The own slot of the same number keeps its state, so hovering must not be tracked by slot
    // number alone.
    EXPECT_EQ(m_pWindow->GetMySlot(1).kRect.nState, sSLOT_RECT::NORMAL);
}

TEST_F(cTradeTest, ARightClickTakesAnOwnItemBackUnlessLocked)
{
    Placed(kOwnUID, kRing, 1, 2, 4);
    // Own slot 1 covers y 99 to 131 and slot 2 covers 145 to 177, so y 110 hits the empty slot and
    // y 150 the ring.
    EXPECT_FALSE(m_pWindow->OnRButtonUp(At(260, 110))) << "slot 1 holds nothing";
    EXPECT_TRUE(m_pWindow->OnRButtonUp(At(260, 150)));
    m_kNet.ExpectNext(1531, PayloadBuilder().U8(2).Data());
    Locked(kOwnUID, 1);
    EXPECT_FALSE(m_pWindow->OnRButtonUp(At(260, 150)));
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(cTradeTest, ADroppedBagItemIsOfferedAndOtherIconsAreRefused)
{
    Put(6, kPotion, 9);
    EXPECT_TRUE(m_pWindow->OnDropIcon(CCursor::ICON_INVENTORY, 6, 4));
    // The packet carries the bag place and the dropped count: 4 of the 9 potions at place 6.
    m_kNet.ExpectNext(1508, PayloadBuilder().U16(6).U16(4).Data());
    // The drop still counts as handled, but it ends in a message and no packet.
    EXPECT_TRUE(m_pWindow->OnDropIcon(2, 6, 4));
    EXPECT_EQ(Printed(11018), 1u);
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(cTradeTest, TheWindowGoneLeavesNoInteraction)
{
    // A frame runs first because the window type is registered while frames run; the reset then
    // has something to take back.
    Frames(1);
    m_pModel->ResetTrade();
    EXPECT_EQ(m_kNpcs.GetWindowType(), 177);
}

// ---------------------------------------------------------------- end to end

class TradeEndToEndTest : public TradeTest
{
};

TEST_F(TradeEndToEndTest, ARequestGoesOutTheServersStartOpensTheWindowAndAnOfferGoesOut)
{
    int32_t nTarget = kAnnUID;
    Fire(CTradeContents::EVENT_REQUEST_BY_ID, &nTarget);
    m_kNet.ExpectNext(1501, PayloadBuilder().U16(kAnnUID).Data());

    // The start comes in as a packet here, so the protocol's handler has to create the window.
    m_kNet.Deliver(1502, PayloadBuilder().U16(kAnnUID));
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsShowWindow());
    EXPECT_EQ(m_pModel->GetPartnerUID(), kAnnUID);

    Put(2, kPotion, 5);
    // The event names only the bag place. The count in the packet, 5, is the whole stack found
    // there.
    int32_t nIndex = 2;
    Fire(CTradeContents::EVENT_OFFER_ITEM, &nIndex);
    m_kNet.ExpectNext(1508, PayloadBuilder().U16(2).U16(5).Data());
}

} // namespace
} // namespace test
