// The gift storage window's mouse pass: the close and refresh buttons, the tabs, the rows of the shown
// tab with their receive buttons and tooltips, the receive-all button and the scroll bar.
#include "client/windows/commerce/cServer_Reward.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/commerce/CommerceRecords.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"

#include "client/shell/IMessageBoxes.h"

#include <cstdint>

namespace {

// The two values are equal but come from different controls: this one from a button's mouse pass,
// the other from the tab group's. Keep them apart, so that one can change without the other.
constexpr int kClicked = 4;
constexpr int kTabChanged = 4;
constexpr int kTooltipWidth = 310;
constexpr int kTooltipSource = 57;  // the tooltips of the gift rows name this source window
// The values the confirmation box keeps: the key and 0, or the "all" mark.
constexpr int32_t kOneGift = 0;
constexpr int32_t kAllGifts = 1;

// The call runs the button's own mouse pass as well as reading its result, so ask once per button
// and pass. A missing button reads as not clicked.
bool Clicked(cButton* pButton)
{
    return pButton != nullptr && pButton->Update_ForMouse() == kClicked;
}

} // namespace

// The controls are asked in a fixed order, and the close button, the refresh button or a tab
// change ends the pass early. Every path returns the base window's result, not a control's; a zero
// from the base window skips the controls altogether.
int cServer_Reward::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    if (m_pClose != nullptr) {
        const int nClose = m_pClose->Update_ForMouse();
        // A click is also non-zero, so the next check leaves straight after the close and the rows
        // are not touched any more in this pass.
        if (nClose == kClicked && m_kContents != nullptr)
            CloseGiftStorage();
        if (nClose != 0)
            return nResult;
    }
    // The refresh's click handler registers the requests.
    if (m_pRefresh != nullptr && m_pRefresh->Update_ForMouse() != 0)
        return nResult;
    if (m_pTabs != nullptr && m_pTabs->Update_ForMouse() == kTabChanged) {
        PlayInterfaceSound(kSoundTab);
        return nResult;
    }
    if (GetTab() == TAB_PAID)
        UpdatePaidRows();
    else
        UpdateCompensationRows();
    if (m_pScroll != nullptr)
        m_pScroll->Update_ForMouse();
    const CsPoint kRoot = GetRootClient();
    // The title strip is tested in screen coordinates, from the root's corner. It comes last, so a
    // press that the close or refresh button took cannot start a drag.
    if (g_pCursor != nullptr &&
        g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kTitleStripHeight) != CCursor::OUTSIDE)
        BeginMoveWindow();
    return nResult;
}

// Both row updates call this on their way to the rows, so the range follows the list as gifts
// arrive or are received.
void cServer_Reward::SetScrollRange(size_t nEntries)
{
    if (m_pScroll != nullptr)
        m_pScroll->SetRange(0, static_cast<int>(nEntries));
}

void cServer_Reward::SetRowTooltip(int nRow, uint32_t nItemID, const cItemData* pItem)
{
    if (g_pCursor == nullptr || g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    const CsRect& kIcon = m_aRow[static_cast<size_t>(nRow)].kIcon;
    const CsPoint kCursor = g_pCursor->GetPos();
    // The icon rectangles are window-local, so the cursor is converted for the hit test and the
    // root is added back for the tooltip. With the root at x 300, an icon at 20 is anchored at
    // 320.
    const CsPoint kPoint = MousePosToWindowPos(kCursor.x, kCursor.y);
    if (!kIcon.PtInRect(kPoint.x, kPoint.y))
        return;
    const CsPoint kRoot = GetRootClient();
    g_pTooltipMng->GetTooltip()->SetTooltip(kRoot.x + kIcon.left, kRoot.y + kIcon.top, kIconSize, kIconSize,
                                            kTooltipWidth, cTooltip::KIND_ITEM, static_cast<int>(nItemID), 0,
                                            kTooltipSource, 0, 0, 0, 0, 0, const_cast<cItemData*>(pItem));
}

void cServer_Reward::UpdatePaidRows()
{
    if (m_kContents == nullptr)
        return;
    if (Clicked(m_pReceiveAll)) {
        ReceiveAll();
        return;
    }
    SetScrollRange(m_kContents->GetPaidGifts().size());
    const int nFirst = GetFirstKey();
    for (int r = 0; r < kRows; ++r) {
        const cItemData* pGift = m_kContents->GetPaidGift(nFirst + r);
        // A missing gift or one of type 0 is an empty row: its receive button is not asked and it
        // has no tooltip.
        if (pGift == nullptr || pGift->m_nType == 0)
            continue;
        if (Clicked(m_aRow[static_cast<size_t>(r)].pReceive))
            ReceiveRow(r);
        SetRowTooltip(r, pGift->GetId(), pGift);
    }
}

void cServer_Reward::UpdateCompensationRows()
{
    if (m_kContents == nullptr)
        return;
    if (Clicked(m_pReceiveAll)) {
        ReceiveAll();
        return;
    }
    SetScrollRange(m_kContents->GetCompensations().size());
    for (int r = 0; r < kRows; ++r) {
        const CsRewardMng::sINFO* pReward = RewardOfRow(r);
        if (pReward == nullptr)
            continue;
        if (Clicked(m_aRow[static_cast<size_t>(r)].pReceive))
            ReceiveRow(r);
        // A compensation has no item data of its own here, so the tooltip works from the item
        // number alone.
        SetRowTooltip(r, static_cast<uint32_t>(pReward->nItemId), nullptr);
    }
}

// ---------------------------------------------------------------- the receipts

void cServer_Reward::ReceiveAll()
{
    if (m_kContents == nullptr)
        return;
    if (GetTab() == TAB_PAID) {
        if (m_kContents->GetPaidGifts().empty())
            return;
        PrintMessageByCode(kMsgConfirm);
        // The values go to the last box, so the message must be printed before them. The key is 0
        // because the second value already marks all gifts.
        const int32_t aValues[] = {0, kAllGifts};
        GetMessageBoxes().KeepValuesInLastBox(aValues, 2);
        return;
    }
    // The compensations are received without a confirmation; the game client fires the request.
    if (m_kContents->GetCompensations().empty() || net::g_pGame == nullptr)
        return;
    net::g_pGame->NotifyItemRewardEnd();
}

void cServer_Reward::ReceiveRow(int nRow)
{
    if (m_kContents == nullptr || nRow < 0 || nRow >= kRows)
        return;
    // The row number is relative to the scroll position: with a first key of 12, row 3 stands for
    // key 15.
    const int32_t nKey = GetFirstKey() + nRow;
    if (GetTab() == TAB_COMPENSATION) {
        const auto& kList = m_kContents->GetCompensations();
        const auto it = kList.find(nKey);
        if (it != kList.end() && RewardOfRow(nRow) != nullptr && net::g_pGame != nullptr)
            net::g_pGame->NotifyItemReward(1, it->second);
        return;
    }
    const cItemData* pGift = m_kContents->GetPaidGift(nKey);
    if (pGift == nullptr || pGift->m_nType == 0 || g_pDataMng == nullptr)
        return;
    // Room is checked before the question is asked, so a full inventory gives a sound and a
    // message but no confirmation box.
    if (!g_pDataMng->GetInven().CanAdd(pGift->GetId(), pGift->GetCount())) {
        PlayInterfaceSound(kSoundNoRoom);
        PrintMessageByCode(kMsgNoRoom);
        return;
    }
    const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(pGift->GetId());
    // An item without a table record gets the plain confirmation.
    const bool bWarn = pInfo != nullptr && CommerceRecords::ReceiptWarning(*pInfo) != 0;
    PrintMessageByCode(bWarn ? kMsgConfirmWarning : kMsgConfirm);
    const int32_t aValues[] = {nKey, kOneGift};
    GetMessageBoxes().KeepValuesInLastBox(aValues, 2);
}
