// The element check window: building, the scan on the frame time, the request and its answer, the mouse
// and the drawing.
#include "client/windows/commerce/cElementItem_Check.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/commerce/ElementItemRules.h"
#include "client/windows/commerce/ItemWindowMouse.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/playerdata/cData_ServerSync.h"

#include <initializer_list>
#include <tuple>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kPressed = cButton::STATE_PRESSED;
constexpr int kClicked = 4;
constexpr int kIconInventory = 1;
constexpr int kDoneSound = 11;
// The three action buttons share this place, so exactly one of them may be visible at a time.
constexpr CsPoint kButtonAt{181, 146};
constexpr int kButtonWidth = 61;
constexpr int kButtonHeight = 28;
constexpr CsPoint kCostAt{18, 150};
constexpr int kStripHeight = 27;
constexpr int kTooltipMinWidth = 310;
constexpr int kItemTooltipKind = 1;
constexpr const char* kSetSound = "System\\interface_person_01.wav";
constexpr const char* kScanSound = "System\\System_return_01.wav";

cButton* OwnedButton(cElementItem_Check& kWindow, const wchar_t* pLabel)
{
    cButton* pButton = kWindow.AddButtonType(kButtonAt.x, kButtonAt.y, kButtonWidth, kButtonHeight, 0,
                                             TranslateKorToEng(pLabel), UI_SOUND_NONE);
    // Only the current one of the three is shown (SetCurrent).
    pButton->SetVisible(false);
    return pButton;
}

} // namespace

cElementItem_Check::~cElementItem_Check()
{
    if (IsCreated())
        Destroy();
}

// The window keeps no waiting flag of its own; the pending entry that SendRequest adds to the
// server sync is the only record of it.
bool cElementItem_Check::IsWaiting()
{
    return g_pDataMng != nullptr && g_pDataMng->GetServerSync().IsPending(cData_ServerSync::ELEMENT_SCAN);
}

// Builds the controls first and calls Reset last, because Reset already works on the analyse
// button, the bar and the cost display.
void cElementItem_Check::Create(int nValue)
{
    if (!BeginCreate())
        return;
    m_nOpenValue = nValue;
    InitScript("EI_Check\\Win.tga", 150, 165, 255, 183, true, 1, 1);
    m_pClose = AddButton(233, 7, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pBar = std::make_unique<cProgressBar>();
    m_pBar->Init(GetRoot(), cProgressBar::DRAW_STRETCH, 77, 57, 156, 13, 156, 0, "OvrelTrade\\Ovrel_ScanBar.tga", false);
    m_pBar->m_nRangeMin = 0;
    m_pBar->m_nRangeMax = kBarRange;
    m_pBarFill = MakeOwnedSprite(GetRoot(), 77, 57, 156, 13, "OvrelTrade\\Ovrel_ScanBar2.tga");
    m_pDone = OwnedButton(*this, L"완료");
    m_pAnalyse = OwnedButton(*this, L"분석");
    m_pCancel = OwnedButton(*this, L"취소");
    m_kItemRect.SetPosSize(20, 47, 32, 32);
    m_akSupplementRect[0].SetPosSize(100, 92, 32, 32);
    m_akSupplementRect[1].SetPosSize(145, 92, 32, 32);
    // Each tuple deduces to a wide string pointer and two ints, so texts of different length still
    // share one type and can stand in one list.
    for (const auto& [pText, x, y] : {std::tuple{L"분석 보조제", 16, 101}, std::tuple{L"확인 비용", 18, 153}}) {
        cText::sTEXTINFO kInfo;
        kInfo.InitDefaultFont(9, kGrey, kGrey, kGrey);
        kInfo.SetText(TranslateKorToEng(pText));
        AddText(&kInfo, x, y);
    }
    AddTitle(TranslateKorToEng(L"속성 확인창"), 0, 0, 11, kGrey, kGrey, kGrey);
    m_pCost = std::make_unique<cMoneyIF>();
    m_pCost->Init(cMoneyIF::DISPLAY_UNITS, sMONEY{}, false, kGrey, kGrey, kGrey, cText::ALIGN_LEFT, 9);
    // An NPC set before Create is dropped here, so it has to be assigned afterwards for the range
    // test in Update to work.
    m_pNpc = nullptr;
    Reset();
    // Locks the items of the tool's type for as long as the window exists; Destroy holds the
    // matching unlock.
    if (g_pDataMng != nullptr)
        g_pDataMng->GetInven().LockItemByType(kToolType, kToolSubType);
}

// Each position is unlocked before its copy is emptied, because the copy is what tells that the
// position is in use. After a second call there is nothing left to unlock.
void cElementItem_Check::ReleaseItems()
{
    if (g_pDataMng != nullptr && HasItem())
        g_pDataMng->UnlockPos(m_nItemIndex);
    m_kItem = cItemData{};
    for (int i = 0; i < kSupplements; ++i) {
        if (g_pDataMng != nullptr && m_akSupplement[static_cast<size_t>(i)].m_nType != 0)
            g_pDataMng->UnlockPos(m_anSupplementIndex[static_cast<size_t>(i)]);
        m_akSupplement[static_cast<size_t>(i)] = cItemData{};
    }
}

void cElementItem_Check::Reset()
{
    m_bScanning = false;
    ReleaseItems();
    // The index may only be cleared after ReleaseItems, which needs it to unlock the item's
    // position.
    m_nItemIndex = 0;
    SetCurrent(m_pAnalyse);
    if (m_pAnalyse != nullptr)
        m_pAnalyse->SetEnable(false);
    SetProgress(0);
    m_nCost = 0;
    m_bCostShort = false;
    if (m_pCost != nullptr) {
        m_pCost->ChangeColor(kGrey, kGrey, kGrey);
        m_pCost->SetMoney(sMONEY{});
    }
}

// m_pCurrent also decides what a click does in Update_ForMouse, so the visible button and the
// action change together here.
void cElementItem_Check::SetCurrent(cButton* pButton)
{
    m_pCurrent = pButton;
    for (cButton* pEach : {m_pDone, m_pAnalyse, m_pCancel}) {
        if (pEach != nullptr)
            pEach->SetVisible(pEach == pButton);
    }
}

void cElementItem_Check::SetProgress(int nValue)
{
    if (m_pBar != nullptr)
        m_pBar->SetBarPos(nValue);
}

void cElementItem_Check::CloseInternal()
{
    cBaseWindow::CloseInternal();
    // Update reports this window's type on every pass, so it has to be taken back when the window
    // closes.
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(CNpcMng::kNoWindow);
}

void cElementItem_Check::Destroy()
{
    // The positions are released while the copies and indexes still exist. The cost, fill and bar
    // are owned here and go before DeleteScript, as the bar and its fill were built on the
    // script's root.
    ReleaseItems();
    if (g_pDataMng != nullptr)
        g_pDataMng->GetInven().UnlockItemByType(kToolType, kToolSubType);
    m_pCost.reset();
    m_pBarFill.reset();
    m_pBar.reset();
    DeleteScript();
    // These pointers are not owned; set to null, they make the null tests in Reset and
    // Update_ForMouse hold until the next Create.
    m_pClose = m_pCurrent = m_pDone = m_pAnalyse = m_pCancel = nullptr;
    m_pNpc = nullptr;
    m_bScanning = false;
}

// Goes to CloseInternal directly, since Close would refuse while an answer is awaited and the
// window would stay open after death.
void cElementItem_Check::OnDie()
{
    if (IsEnableWindow())
        CloseInternal();
}

void cElementItem_Check::OnExtraClose()
{
    if (IsEnableWindow())
        CloseInternal();
}

void cElementItem_Check::OnUnlockAll()
{
    ReleaseItems();
}

// Stays open while the server's answer is awaited. Callers see the refusal as false.
bool cElementItem_Check::Close(bool bSound)
{
    if (IsWaiting())
        return false;
    return cBaseWindow::Close(bSound);
}

bool cElementItem_Check::OnEscape()
{
    // The result is ignored: the key counts as used even when the window refuses to close.
    Close(true);
    return true;
}

// ---------------------------------------------------------------- items

bool cElementItem_Check::CanAcceptItem(int nIndex) const
{
    // The scan has two phases, the local bar and then the wait for the server, and the item must
    // not change in either.
    if (m_bScanning || IsWaiting()) {
        PrintMessageByCode(kMsgBusy);
        return false;
    }
    const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nIndex) : nullptr;
    const CsItemMng::sINFO* pRecord = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetItemTable(nIndex) : nullptr;
    // A missing slot or record gives the same message as an item that is no element.
    if (pSlot == nullptr || pRecord == nullptr || !ElementItem::IsElement(*pRecord)) {
        PrintMessageByCode(kMsgNotElement);
        return false;
    }
    // A rate other than 0 means the element has been analysed already, so it cannot be scanned
    // again.
    if (pSlot->m_nRate != 0) {
        PrintMessageByCode(kMsgAnalysed);
        return false;
    }
    return true;
}

// Does not judge the item, so callers ask CanAcceptItem first. An item or supplement still held is
// released before the new one is locked.
void cElementItem_Check::SetItem(int nIndex)
{
    const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nIndex) : nullptr;
    const CsItemMng::sINFO* pRecord = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetItemTable(nIndex) : nullptr;
    if (pSlot == nullptr || pRecord == nullptr)
        return;
    ReleaseItems();
    m_nItemIndex = nIndex;
    g_pDataMng->LockPos(nIndex);
    m_kItem = *pSlot;
    // After a finished scan the done button may still be the current one; a new item brings the
    // analyse button back without Finish.
    SetCurrent(m_pAnalyse);
    if (m_pAnalyse != nullptr)
        m_pAnalyse->SetEnable(true);
    SetProgress(0);
    m_nCost = ElementItem::CheckCost(*pRecord);
    m_bCostShort = ElementItem::IsShort(m_nCost);
    if (m_pCost != nullptr) {
        if (m_bCostShort)
            m_pCost->ChangeColor(1.0f, 0.0f, 0.0f);
        else
            m_pCost->ChangeColor(kGrey, kGrey, kGrey);
        sMONEY kCost;
        kCost.Set(m_nCost);
        m_pCost->SetMoney(kCost);
    }
    // Undoes the enabling above when the player cannot pay, so a short cost shows in red and the
    // scan cannot be started.
    if (m_bCostShort && m_pAnalyse != nullptr)
        m_pAnalyse->SetEnable(false);
    PlayInterfaceSoundFile(kSetSound);
}

bool cElementItem_Check::OnDropIcon(int nKind, int nId, int)
{
    // Icons that do not come from the inventory are reported as not handled.
    if (nKind != kIconInventory)
        return false;
    if (CanAcceptItem(nId))
        SetItem(nId);
    // The cursor lets go of the icon even when the item was refused, and the drop still counts as
    // handled.
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
    return true;
}

// ---------------------------------------------------------------- the scan

void cElementItem_Check::StartScan()
{
    PlayInterfaceSoundFile(kScanSound);
    m_fElapsed = 0.0f;
    SetCurrent(m_pCancel);
    m_bScanning = true;
}

void cElementItem_Check::CancelScan()
{
    // After SendRequest the cancel button is still the current one although the scan flag is off.
    // A click then lands here and gets the busy message, because the request can no longer be
    // taken back.
    if (!m_bScanning) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    m_bScanning = false;
    SetCurrent(m_pAnalyse);
    SetProgress(0);
}

void cElementItem_Check::Finish()
{
    PlayInterfaceSound(kDoneSound);
    Reset();
}

void cElementItem_Check::Update(float* pfElapsed)
{
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(kWindowType);
    if (m_bScanning && !IsWaiting()) {
        m_fElapsed += pfElapsed != nullptr ? *pfElapsed : 0.0f;
        // The bar counts in thousandths of a second: 1.5 seconds elapsed set it to 1500.
        SetProgress(static_cast<int>(m_fElapsed * 1000.0f));
        if (m_fElapsed > kScanTime)
            SendRequest();
    }
    UpdateMoveWindow();
    // This runs on every pass, so when Close refuses because an answer is awaited, it is tried
    // again until the answer has come.
    if (m_pNpc != nullptr && !m_pNpc->IsInRange(kNpcRange))
        Close(true);
}

void cElementItem_Check::SendRequest()
{
    // Cleared first, so the next Update does not send the request a second time.
    m_bScanning = false;
    if (g_pDataMng == nullptr)
        return;
    // AddWait takes its values by address as 32-bit integers, hence the local copies.
    int32_t nNpcID = m_pNpc != nullptr ? m_pNpc->GetID() : 0;
    int32_t nIndex = m_nItemIndex;
    auto nCost = static_cast<int32_t>(m_nCost);
    int32_t nOpen = m_nOpenValue;
    g_pDataMng->GetServerSync().AddWait(cData_ServerSync::ELEMENT_SCAN, 0, &nNpcID, &nIndex, &nCost, &nOpen);
}

// The inventory slot must hold the result before this runs, since the window's copy is simply read
// from it again.
void cElementItem_Check::OnCheckResult()
{
    if (g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    for (size_t i = 0; i < m_akSupplement.size(); ++i) {
        cItemData& kSupplement = m_akSupplement[i];
        if (kSupplement.m_nType == 0)
            continue;
        // One of each supplement is used up. When that was the last, the type becomes 0 and the
        // position is released here, because ReleaseItems skips emptied entries; the others stay
        // locked until then.
        kSupplement.DecreaseCount(1);
        if (kSupplement.m_nType == 0)
            g_pDataMng->UnlockPos(m_anSupplementIndex[i]);
    }
    // HasItem keeps an item that was released during the wait from coming back into the window.
    if (const cItemData* pSlot = kInven.GetSlot(m_nItemIndex); pSlot != nullptr && HasItem())
        m_kItem = *pSlot;
    SetCurrent(m_pDone);
    ElementItem::Celebrate("_Quest\\Quest_Mission.wav", "system\\TradeEnd.nif");
}

// ---------------------------------------------------------------- the mouse and the drawing

int cElementItem_Check::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    if (ItemWindowMouse::UpdateCloseButton(m_pClose, *this))
        return nResult;
    if (m_pCurrent != nullptr) {
        const int nState = m_pCurrent->Update_ForMouse();
        // While the button is held down the pass ends here, so the press does not also reach the
        // tooltip or the window drag.
        if (nState == kPressed)
            return nResult;
        if (nState == kClicked) {
            if (m_pCurrent == m_pAnalyse)
                StartScan();
            else if (m_pCurrent == m_pCancel)
                CancelScan();
            else
                Finish();
            return nResult;
        }
    }
    if (g_pCursor == nullptr)
        return nResult;
    // The item's rectangle is relative to the window: a cursor at (635, 460) over a root at (600,
    // 400) is tested as (35, 60).
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kRoot = GetRootClient();
    if (HasItem() && ItemRect().PtInRect(kCursor.x - kRoot.x, kCursor.y - kRoot.y)) {
        if (g_pTooltipMng != nullptr && g_pTooltipMng->GetTooltip() != nullptr)
            g_pTooltipMng->GetTooltip()->SetTooltip(kRoot.x + ItemRect().left, kRoot.y + ItemRect().top, 32, 32,
                                                    kTooltipMinWidth, kItemTooltipKind,
                                                    static_cast<int>(m_kItem.GetId()), 0, kWindowType,
                                                    m_kItem.m_nRate, 0, 0, 0, 0, &m_kItem);
        return nResult;
    }
    // Reached only when neither a button nor the item took the mouse. The strip is as wide as the
    // window, 255, and 27 high.
    ItemWindowMouse::MoveByStrip(*this, 255, kStripHeight);
    return nResult;
}

void cElementItem_Check::Render()
{
    RenderScript();
    if (HasItem()) {
        const CsPoint kRoot = GetRootClient();
        if (g_pIcon != nullptr)
            g_pIcon->RenderItem(&m_kItem, kRoot.x + ItemRect().left, kRoot.y + ItemRect().top, true);
        if (m_pCost != nullptr)
            m_pCost->Render(kRoot.x + kCostAt.x, kRoot.y + kCostAt.y);
        if (m_pBar != nullptr)
            m_pBar->Render();
        // The second bar image is drawn over the first once the item has a rate, which it gets
        // when OnCheckResult reads the slot again.
        if (m_kItem.m_nRate != 0 && m_pBarFill != nullptr)
            m_pBarFill->Render();
    }
}

void cElementItem_Check::ResetDevice()
{
    ResetDeviceScript();
    ResetChildPosition();
}

void cElementItem_Check::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    // These three are owned here and not added to the script, so they are refreshed by hand. The
    // list type is spelled out because the pointers have different classes and share only the base
    // cWindow.
    for (cWindow* pControl : std::initializer_list<cWindow*>{m_pBar.get(), m_pCost.get(), m_pBarFill.get()}) {
        if (pControl != nullptr)
            pControl->ResetDevice();
    }
}
