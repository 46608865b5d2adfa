// The consignment storage window: building, the requests of its buttons, the protocol's answers, the
// frame update, the mouse and the drawing.
#include "client/windows/commerce/cUnionStore.h"

#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/cMoneyIF.h"

#include <algorithm>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kClicked = 4;
constexpr int kButtonStyle = 12;
constexpr int kTitleSize = 11;
constexpr int kLabelSize = 8;
constexpr CsPoint kLabelAt{224, 35};
constexpr int kMoneyAlign = 2;
constexpr int kMoneySize = 8;
constexpr int kMoveStripHeight = 28;
constexpr int kTooltipWidth = 310;

} // namespace

cUnionStore::~cUnionStore()
{
    // Destroy also empties the model's records, so it is skipped for a window that isn't created.
    if (IsCreated())
        Destroy();
}

bool cUnionStore::BindContents()
{
    return m_kModel.Bind() != nullptr;
}

void cUnionStore::Destroy()
{
    DeleteScript();
    m_pClose = nullptr;
    m_pWithdraw = nullptr;
    m_pCollect = nullptr;
    // The money widget is owned here and not by the script, so it needs its own release.
    m_pMoney.reset();
    if (m_kModel != nullptr)
        m_kModel->ClearItems();
}

void cUnionStore::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript("Store_G\\Win_Union.tga", kDesignX, kDesignY, kWidth, kHeight, true, ANCHOR_PROPORTIONAL,
               ANCHOR_PROPORTIONAL, true);
    AddTitle(TranslateKorToEng(L"위탁상점 보관함"), 0, 0, kTitleSize, kGrey, kGrey, kGrey);
    cText::sTEXTINFO kLabel;
    kLabel.InitDefaultFont(kLabelSize, kGrey, kGrey, kGrey);
    kLabel.uAlign = cText::ALIGN_CENTER;
    kLabel.SetText(TranslateKorToEng(L"보관중인 물품"));
    AddText(&kLabel, kLabelAt.x, kLabelAt.y);
    m_pClose = AddButton(256, 7, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pWithdraw = AddButtonType(10, 225, 125, 27, kButtonStyle, TranslateKorToEng(L"위탁상점 회수"), UI_SOUND_NONE);
    m_pCollect = AddButtonType(185, 225, 85, 27, kButtonStyle, TranslateKorToEng(L"아이템 회수"), UI_SOUND_NONE);
    // Update decides from the next frame on whether there is something to collect.
    m_pCollect->SetEnable(false);
    m_pMoney = std::make_unique<cMoneyIF>();
    m_pMoney->Init(cMoneyIF::DISPLAY_BREAKDOWN, sMONEY{}, true, kGrey, kGrey, kGrey, kMoneyAlign, kMoneySize);
    // Only the first 18 of the 70 rectangles get a place. Index 8 falls in column 2 of row 1,
    // which gives x 21 + 82 = 103 and y 66 + 40 = 106.
    for (int i = 0; i < kPlacedSlots; ++i) {
        const int nColumn = i % kColumns;
        const int nRow = i / kColumns;
        m_akSlots[static_cast<size_t>(i)].SetPosSize(kFirstSlot.x + kSlotStepX * nColumn,
                                                     kFirstSlot.y + kSlotStepY * nRow, kSlotSize, kSlotSize);
    }

    if (m_kModel != nullptr) {
        // Clears the amount of an earlier visit, so it isn't shown while the new list is on its
        // way.
        m_kModel->SetMoney(0);
        // The window is disabled only if the request went out, because without an answer nothing
        // would enable it again.
        if (m_kModel->Request(UnionStoreContents::REQUEST_LIST))
            SetEnableWindow(false); // until the list answers
    }
    m_nCollectDelay = kCollectDelay;
    // Zero lets the first collection start without a wait. The delay counts only after a
    // successful one.
    m_nNextCollect = 0;
}

cUnionStore* cUnionStore::FindShown()
{
    return cGameInterface::GetShownWindowSafe<cUnionStore>();
}

// ---------------------------------------------------------------- requests and answers

void cUnionStore::Withdraw()
{
    // The window stays disabled through two answers: OnWithdrawAnswer asks for the list again, and
    // OnListAnswer then enables it.
    if (m_kModel != nullptr && m_kModel->Request(UnionStoreContents::REQUEST_WITHDRAW))
        SetEnableWindow(false);
}

void cUnionStore::Collect()
{
    // While this mark is set, a list answer that arrives in between doesn't enable the window.
    m_bCollectPending = true;
    SetEnableWindow(false);
    if (m_kModel != nullptr)
        m_kModel->Request(UnionStoreContents::REQUEST_COLLECT);
}

void cUnionStore::OnListAnswer(uint32_t nCode)
{
    if (!m_bCollectPending)
        SetEnableWindow(true);
    // Any other code leaves the flag as it was.
    if (nCode == kAnswerEmpty)
        m_bHasContents = false;
    else if (nCode == kAnswerDone)
        m_bHasContents = true;
}

void cUnionStore::OnCollectAnswer(uint32_t nCode)
{
    SetEnableWindow(true);
    // Any answer ends the wait: a pending mark left by a refused collection would keep every later list
    // answer from enabling the window again, and a disabled window cannot be closed.
    m_bCollectPending = false;
    // A refused collection changes neither the flag nor the delay, so the button can be used again
    // at once.
    if (nCode != kAnswerDone)
        return;
    // The storage is taken as empty first and marked again only when the move reports leftovers.
    // Update then offers the button once more after the delay.
    m_bHasContents = false;
    // With a tick of 50000 and the delay of 3000, the button comes back at 53000.
    m_nNextCollect = GetClientTick() + m_nCollectDelay;
    if (m_kModel != nullptr && m_kModel->MoveAllToInventory()) {
        m_bHasContents = true;
        PrintMessageByCode(kMsgNoRoom);
    }
}

void cUnionStore::OnWithdrawAnswer()
{
    // Keeps the window disabled until the refreshed list arrives, so no second request starts from
    // outdated contents.
    SetEnableWindow(false);
    if (m_kModel != nullptr)
        m_kModel->Request(UnionStoreContents::REQUEST_LIST);
}

// ---------------------------------------------------------------- per frame

void cUnionStore::Update(float*)
{
    // Both button states are worked out anew each frame, so the answer handlers only change the
    // flag and the time and never touch the button.
    if (m_pCollect != nullptr)
        m_pCollect->SetEnable(m_bHasContents && GetClientTick() >= m_nNextCollect);
    // A shop map of 0 leaves nothing to withdraw, so the button is off.
    if (m_pWithdraw != nullptr)
        m_pWithdraw->SetEnable(m_kModel != nullptr && m_kModel->GetShopMap() != 0);
    if (m_pMoney != nullptr && m_kModel != nullptr)
        m_pMoney->SetMoney(m_kModel->GetMoney());
    UpdateMoveWindow();
}

// Drawing, hovering and counting all go through this filter, so they agree on which cells are
// filled. The pointer comes from the model and is fetched again for each use instead of being
// stored.
const cItemData* cUnionStore::ShownRecord(int nIndex) const
{
    if (m_kModel == nullptr || nIndex < 0 || nIndex >= kPlacedSlots)
        return nullptr;
    const cItemData* pItem = m_kModel->GetItem(nIndex);
    return pItem != nullptr && pItem->GetId() != 0 ? pItem : nullptr;
}

int cUnionStore::CountShownRecords() const
{
    int nShown = 0;
    for (int i = 0; i < kPlacedSlots; ++i) {
        if (ShownRecord(i) != nullptr)
            ++nShown;
    }
    return nShown;
}

int cUnionStore::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    const auto Pressed = [](cButton* pButton) { return pButton != nullptr ? pButton->Update_ForMouse() : 0; };
    // A button with a nonzero state ends the pass. The return directly after Close uses only a
    // local value, so no member is read once the window has been closed.
    if (const int nState = Pressed(m_pClose); nState != 0) {
        if (nState == kClicked)
            Close(true);
        return nResult;
    }
    if (const int nState = Pressed(m_pWithdraw); nState != 0) {
        if (nState == kClicked)
            Withdraw();
        return nResult;
    }
    if (const int nState = Pressed(m_pCollect); nState != 0) {
        if (nState == kClicked)
            Collect();
        return nResult;
    }
    if (g_pCursor == nullptr)
        return nResult;
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kLocal = MousePosToWindowPos(kCursor.x, kCursor.y);
    // Stopping at the first hit is enough: cells are 32 wide and high with steps of 41 and 40, so
    // they never overlap.
    for (int i = 0; i < kPlacedSlots; ++i) {
        const cItemData* pItem = ShownRecord(i);
        if (pItem != nullptr && m_akSlots[static_cast<size_t>(i)].PtInRect(kLocal)) {
            ShowTooltip(i, *pItem);
            break;
        }
    }
    const CsPoint kRoot = GetRootClient();
    // Only the top 28 rows start a move. The close button lies inside this strip, from y 7 to 23,
    // but its press has already returned above.
    if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kMoveStripHeight) != CCursor::OUTSIDE)
        BeginMoveWindow();
    return nResult;
}

void cUnionStore::ShowTooltip(int nIndex, const cItemData& kItem)
{
    if (g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    const sSLOT_RECT& kSlot = m_akSlots[static_cast<size_t>(nIndex)];
    // Cell rectangles are relative to the window, while the tooltip is placed in screen terms, so
    // the root is added.
    const CsPoint kRoot = GetRootClient();
    // The tooltip only reads the record it is given.
    g_pTooltipMng->GetTooltip()->SetTooltip(kRoot.x + kSlot.left, kRoot.y + kSlot.top, kSlotSize, kSlotSize,
                                            kTooltipWidth, cTooltip::KIND_ITEM, static_cast<int>(kItem.GetId()), 0,
                                            kWindowType, 0, 0, 0, 0, 0, const_cast<cItemData*>(&kItem));
}

// ---------------------------------------------------------------- drawing

void cUnionStore::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    if (m_pMoney != nullptr)
        m_pMoney->Render(kRoot.x + kMoneyAt.x, kRoot.y + kMoneyAt.y);
    // Without the icon drawer the frame and the money still appear.
    if (g_pIcon == nullptr)
        return;
    for (int i = 0; i < kPlacedSlots; ++i) {
        const cItemData* pItem = ShownRecord(i);
        if (pItem == nullptr)
            continue;
        const sSLOT_RECT& kSlot = m_akSlots[static_cast<size_t>(i)];
        g_pIcon->RenderItem(pItem, kRoot.x + kSlot.left, kRoot.y + kSlot.top, true);
    }
}

void cUnionStore::ResetDevice()
{
    ResetDeviceScript();
    if (m_pMoney != nullptr)
        m_pMoney->ResetDevice();
}

void cUnionStore::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    // The base call handles the window's own children. The money widget isn't one of them and has
    // to be refreshed here.
    if (m_pMoney != nullptr)
        m_pMoney->ResetDevice();
}
