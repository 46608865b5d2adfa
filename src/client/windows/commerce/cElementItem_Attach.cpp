// The element attach window: building, the frame, the mouse and the drawing.
#include "client/windows/commerce/cElementItem_Attach.h"
#include "client/windows/commerce/ItemWindowMouse.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/playerdata/ItemUseFields.h"

#include <cstdio>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kPressed = cButton::STATE_PRESSED;
constexpr int kClicked = 4;
constexpr int kIconInventory = 1;
constexpr int kWidth = 255;
constexpr int kStripHeight = 27;
constexpr int kSocketSize = 32;
constexpr int kFrameSize = 40;
constexpr int kFrameInset = 4;
// The mask numbers share their values with the slots' nState: 2 is hovered, 3 left pressed, 4
// right pressed. Render hands nState straight to RenderMask, so changing a state's number also
// changes the mask drawn for it.
constexpr int kMaskOwn = 6;
constexpr int kMaskSelected = 3;
constexpr int kMaskHover = 2;
constexpr CsPoint kAttachCostAt{18, 224};
constexpr CsPoint kDetachCostAt{18, 261};
constexpr int kTooltipMinWidth = 310;
constexpr int kItemTooltipKind = 1;

// The socket frame by equipment type: 22-25 their own, any other the first.
int FrameOf(int nEquipmentType)
{
    // Type 23 gives index 2, which is the sprite loaded from Outbox_3.tga, since the files count
    // from 1.
    return nEquipmentType >= 22 && nEquipmentType <= 25 ? nEquipmentType - 21 : 0;
}

} // namespace

cElementItem_Attach::~cElementItem_Attach()
{
    // Destroy gives back inventory locks that Create and the slots took, so it runs only for a
    // window that was built.
    if (IsCreated())
        Destroy();
}

void cElementItem_Attach::Create(int nValue)
{
    if (!BeginCreate())
        return;
    m_nOpenValue = nValue;
    InitScript("EI_Item\\Attach_Win.tga", 150, 165, kWidth, 330, true, 1, 1);
    cText::sTEXTINFO kName;
    kName.InitDefaultFont(9, kGrey, kGrey, kGrey);
    kName.uAlign = cText::ALIGN_CENTER;
    kName.SetText(L" ");
    m_pName = AddText(&kName, 125, 39);
    cText::sTEXTINFO kLabel;
    kLabel.InitDefaultFont(9, kGrey, kGrey, kGrey);
    kLabel.SetText(TranslateKorToEng(L"합성 비용"));
    AddText(&kLabel, 39, 227);
    AddTitle(TranslateKorToEng(L"장비 합성창"), 0, 0, 11, kGrey, kGrey, kGrey);
    m_pClose = AddButton(234, 7, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pAttach = AddButtonType(176, 218, 61, 28, 0, TranslateKorToEng(L"합성"), UI_SOUND_NONE);
    m_pDetach = AddButtonType(176, 256, 61, 28, 0, TranslateKorToEng(L"해제"), UI_SOUND_NONE);
    // The plate, the two cost widgets and the frames are held by this class and not by the script,
    // so Destroy, Render and ResetChildPosition each have to handle them separately.
    m_pDetachPlate = MakeOwnedSprite(GetRoot(), 10, 261, 148, 20, "EI_Item\\DetachCost.tga");
    m_kEquipRect.SetPosSize(EquipRect().left, EquipRect().top, kSocketSize, kSocketSize);
    m_kEquipRect.nState = 0;
    for (std::unique_ptr<cMoneyIF>* ppWidget : {&m_pAttachCost, &m_pDetachCost}) {
        *ppWidget = std::make_unique<cMoneyIF>();
        (*ppWidget)->Init(cMoneyIF::DISPLAY_UNITS, sMONEY{}, false, kGrey, kGrey, kGrey, cText::ALIGN_LEFT, 9);
    }
    for (int i = 0; i < kFrames; ++i) {
        char szFile[32];
        std::snprintf(szFile, sizeof szFile, "EI_Item\\Outbox_%d.tga", i + 1);
        m_apFrame[static_cast<size_t>(i)] = MakeOwnedSprite(GetRoot(), 0, 0, kFrameSize, kFrameSize, szFile);
    }
    // The NPC is forgotten here, so it has to be handed over after Create. While it is null,
    // Update skips the distance check.
    m_pNpc = nullptr;
    m_nPending = 0;
    Reset(false);
    // This comes after the cost widgets are made and the slots are reset, so the first drawing
    // already has its amounts.
    UpdateCosts();
    // The lock on the tool items lasts as long as the built window: Destroy undoes it with the
    // same type and subtype.
    if (g_pDataMng != nullptr)
        g_pDataMng->GetInven().LockItemByType(kToolType, kToolSubType);
}

void cElementItem_Attach::CloseInternal()
{
    Reset(true);
    cBaseWindow::CloseInternal();
    // Update writes this window's type into the NPC manager on each pass, so closing has to take
    // it out again.
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(CNpcMng::kNoWindow);
}

void cElementItem_Attach::Destroy()
{
    m_pAttachCost.reset();
    m_pDetachCost.reset();
    for (std::unique_ptr<cSprite>& pFrame : m_apFrame)
        pFrame.reset();
    // The sprites were made on the script's root, so they are released before DeleteScript.
    m_pDetachPlate.reset();
    m_nPending = 0;
    // The slot locks are given back while m_kEquip and m_anSource still tell which slots are held.
    OnUnlockAll();
    if (g_pDataMng != nullptr)
        g_pDataMng->GetInven().UnlockItemByType(kToolType, kToolSubType);
    DeleteScript();
    m_pAttach = m_pDetach = m_pClose = nullptr;
    m_pName = nullptr;
    m_pNpc = nullptr;
}

void cElementItem_Attach::OnExtraClose()
{
    // Close refuses while a request is pending, so the pending mark is dropped first. A disabled
    // window still stays open.
    m_nPending = 0;
    Close(false);
}

void cElementItem_Attach::OnUnlockAll()
{
    // The equipment's lock is released before m_kEquip is emptied, because HasEquip decides
    // whether there is one to release.
    if (g_pDataMng != nullptr && HasEquip())
        g_pDataMng->UnlockPos(m_nEquipIndex);
    m_kEquip = cItemData{};
    // An entry of m_anSource that is zero or more is the bag slot of a placed stone, locked while
    // it lies here. The negative marks are kNone for an empty socket and kOwn for a stone already
    // set in the equipment; neither holds a lock, so both are skipped.
    for (size_t s = 0; s < m_anSource.size(); ++s) {
        if (m_anSource[s] < 0)
            continue;
        if (g_pDataMng != nullptr)
            g_pDataMng->UnlockPos(m_anSource[s]);
        m_anSource[s] = kNone;
        m_apRecord[s] = nullptr;
    }
}

bool cElementItem_Attach::Close(bool bSound)
{
    // While an answer is outstanding the window stays, so that the equipment and stones it
    // concerns keep their places and locks.
    if (m_nPending != 0 || !IsEnableWindow())
        return false;
    if (bSound)
        PlayCloseSound();
    CloseInternal();
    return true;
}

bool cElementItem_Attach::OnEscape()
{
    // The result of Close is ignored: the method returns true even when the window refuses to
    // close.
    Close(true);
    return true;
}

void cElementItem_Attach::Update(float*)
{
    UpdateCosts();
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(kWindowType);
    UpdateMoveWindow();
    // If Close refuses because a request is pending, the test runs again at the next update, so
    // the window closes once the answer is in and the tamer is still out of range.
    if (m_pNpc != nullptr && !m_pNpc->IsInRange(kNpcRange))
        Close(true);
}

// ---------------------------------------------------------------- the mouse

bool cElementItem_Attach::ButtonPass(cButton* pButton, void (cElementItem_Attach::*pAction)(), bool& bHandled)
{
    if (pButton == nullptr)
        return false;
    const int nState = pButton->Update_ForMouse();
    // A held button ends the mouse pass without running its action. Otherwise the press would go
    // on to the slots and to the dragging of the window.
    if (nState == kPressed) {
        bHandled = true;
        return true;
    }
    if (nState == kClicked) {
        (this->*pAction)();
        bHandled = true;
        return true;
    }
    return false;
}

bool cElementItem_Attach::SocketTooltip(CsPoint kLocal)
{
    // Returns true only when a tooltip was set, which the caller takes as the cursor being over a
    // filled slot. Without equipment there is nothing to describe.
    if (g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr || !HasEquip())
        return false;
    cTooltip& kTooltip = *g_pTooltipMng->GetTooltip();
    const CsPoint kRoot = GetRootClient();
    if (m_kEquipRect.PtInRect(kLocal)) {
        kTooltip.SetTooltip(kRoot.x + m_kEquipRect.left, kRoot.y + m_kEquipRect.top, kSocketSize, kSocketSize,
                            kTooltipMinWidth, kItemTooltipKind, static_cast<int>(m_kEquip.GetId()), 0, kWindowType, 0,
                            0, 0, 0, 0, &m_kEquip);
        return true;
    }
    for (int s = 0; s < m_nSocketCount; ++s) {
        const sSLOT_RECT& kRect = m_akSocketRect[static_cast<size_t>(s)];
        const int32_t nSource = m_anSource[static_cast<size_t>(s)];
        if (nSource == kNone || !kRect.PtInRect(kLocal))
            continue;
        // A stone from the bag is copied out of its slot. One already in the equipment has no
        // slot, so an item is put together from the equipment's socket type and rate and from the
        // bind kind in its record. The tooltip receives a pointer to the result, which is why it
        // is a member and not a local that would end with this call.
        if (nSource >= 0) {
            const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nSource) : nullptr;
            m_kTooltipSlot = pSlot != nullptr ? *pSlot : cItemData{};
        } else {
            m_kTooltipSlot = cItemData{};
            m_kTooltipSlot.m_nType = cItemData::PackType(m_kEquip.m_nSocket[s], 1);
            m_kTooltipSlot.m_nRate = HudRecords::SocketRate(m_kEquip, s);
            const CsItemMng::sINFO* pRecord = m_apRecord[static_cast<size_t>(s)];
            m_kTooltipSlot.m_nBound = pRecord != nullptr && HudRecords::BindKind(*pRecord) != 0 ? 1 : 0;
        }
        kTooltip.SetTooltip(kRoot.x + kRect.left, kRoot.y + kRect.top, kSocketSize, kSocketSize, kTooltipMinWidth,
                            kItemTooltipKind, static_cast<int>(m_kTooltipSlot.GetId()), 0, kWindowType, s, 0, 0, 0,
                            0, &m_kTooltipSlot);
        return true;
    }
    return false;
}

int cElementItem_Attach::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    // The order matters from here on: close button, then the two action buttons, then the slots,
    // and the title strip last. Whatever takes the mouse first keeps it from the rest.
    if (ItemWindowMouse::UpdateCloseButton(m_pClose, *this))
        return nResult;
    bool bHandled = false;
    // The test stops at the first button that takes the mouse, so at most one action runs in a
    // pass.
    if (ButtonPass(m_pAttach, &cElementItem_Attach::Attach, bHandled) ||
        ButtonPass(m_pDetach, &cElementItem_Attach::Detach, bHandled))
        return nResult;
    if (g_pCursor == nullptr)
        return nResult;
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kRoot = GetRootClient();
    const CsPoint kLocal{kCursor.x - kRoot.x, kCursor.y - kRoot.y};
    // The slots' states: hovered, left or right pressed (the release handlers read them).
    const int nButton = g_pCursor->GetButtonState();
    bool bHit = false;
    // Hover ends as soon as the cursor leaves a slot, but the pressed states 3 and 4 stay until a
    // release handler clears them. A plain hover does not overwrite them either, so the handler
    // can still see where the press began if this pass runs first after the release.
    auto StepState = [&](sSLOT_RECT& kRect) {
        if (!kRect.PtInRect(kLocal)) {
            if (kRect.nState == kMaskHover)
                kRect.nState = 0;
            return;
        }
        bHit = true;
        if (nButton == CCursor::PRIMARY_DOWN)
            kRect.nState = 3;
        else if (nButton == CCursor::SECONDARY_DOWN)
            kRect.nState = 4;
        else if (kRect.nState != 3 && kRect.nState != 4)
            kRect.nState = kMaskHover;
    };
    if (HasEquip()) {
        StepState(m_kEquipRect);
        for (int s = 0; s < m_nSocketCount; ++s)
            StepState(m_akSocketRect[static_cast<size_t>(s)]);
    }
    // A slot under the cursor keeps the window from being dragged, even an empty one that has no
    // tooltip.
    if (SocketTooltip(kLocal) || bHit)
        return nResult;
    ItemWindowMouse::MoveByStrip(*this, kWidth, kStripHeight);
    return nResult;
}

// Selects the socket whose stone Detach is to work on. Press and release must both fall on the
// same socket: the state shows the press, the position the release. It returns false in every
// case.
bool cElementItem_Attach::OnLButtonUp(CsPoint kPos)
{
    if (!HasEquip())
        return false;
    const CsPoint kRoot = GetRootClient();
    const CsPoint kLocal{kPos.x - kRoot.x, kPos.y - kRoot.y};
    for (int s = 0; s < m_nSocketCount; ++s) {
        sSLOT_RECT& kRect = m_akSocketRect[static_cast<size_t>(s)];
        // Only a stone already set in the equipment can be selected; one merely laid in from the
        // bag is taken out with the right button.
        if (m_anSource[static_cast<size_t>(s)] != kOwn)
            continue;
        if (m_nPending != 0) {
            PrintMessageByCode(kMsgBusy);
            // Leaving the loop instead of the method lets the pressed states below be cleared as
            // well.
            break;
        }
        if (kRect.nState == 3 && kRect.PtInRect(kLocal))
            m_nSelected = s;
    }
    m_kEquipRect.nState = 0;
    for (sSLOT_RECT& kRect : m_akSocketRect)
        kRect.nState = 0;
    return false;
}

// Takes things back out: a right click on the equipment resets the whole window, one on a stone
// from the bag frees just that socket. Stones already set in the equipment are skipped, as their
// source is negative.
bool cElementItem_Attach::OnRButtonUp(CsPoint kPos)
{
    if (!HasEquip())
        return false;
    const CsPoint kRoot = GetRootClient();
    const CsPoint kLocal{kPos.x - kRoot.x, kPos.y - kRoot.y};
    if (m_kEquipRect.nState == 4 && m_kEquipRect.PtInRect(kLocal)) {
        Reset(true);
        return false;
    }
    for (int s = 0; s < m_nSocketCount; ++s) {
        sSLOT_RECT& kRect = m_akSocketRect[static_cast<size_t>(s)];
        int32_t& nSource = m_anSource[static_cast<size_t>(s)];
        if (nSource < 0)
            continue;
        if (m_nPending != 0) {
            PrintMessageByCode(kMsgBusy);
            break;
        }
        if (kRect.nState == 4 && kRect.PtInRect(kLocal)) {
            // The slot is unlocked before kNone is written, because nSource refers to the array
            // entry and the index would be lost.
            if (g_pDataMng != nullptr)
                g_pDataMng->UnlockPos(nSource);
            m_apRecord[static_cast<size_t>(s)] = nullptr;
            nSource = kNone;
        }
    }
    m_kEquipRect.nState = 0;
    for (sSLOT_RECT& kRect : m_akSocketRect)
        kRect.nState = 0;
    return false;
}

bool cElementItem_Attach::OnDropIcon(int nKind, int nId, int)
{
    if (nKind != kIconInventory) {
        PrintMessageByCode(kMsgNotInventory);
        return false;
    }
    // The last three digits of the icon's id are the bag index: 2007 gives 7.
    const int nIndex = nId % 1000;
    if (g_pCursor == nullptr)
        return true;
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kRoot = GetRootClient();
    const CsPoint kLocal{kCursor.x - kRoot.x, kCursor.y - kRoot.y};
    // The cursor lets go of the icon whether or not the item passes the check, so a refused item
    // does not stay attached to the mouse.
    if (m_kEquipRect.PtInRect(kLocal)) {
        if (CheckEquip(nIndex))
            SetEquip(nIndex);
        g_pCursor->ReleaseIcon();
        return true;
    }
    for (int s = 0; s < m_nSocketCount; ++s) {
        if (!m_akSocketRect[static_cast<size_t>(s)].PtInRect(kLocal))
            continue;
        int nSocket = s;
        // PlaceElement relies on CheckElement having accepted the item for this socket, so the two
        // calls belong together.
        if (CheckElement(nIndex, nSocket))
            PlaceElement(nIndex, nSocket);
        g_pCursor->ReleaseIcon();
        return true;
    }
    return true;
}

// ---------------------------------------------------------------- drawing

void cElementItem_Attach::Render()
{
    RenderScript();
    // Without equipment there are no sockets and no costs to show, so the script's own controls
    // are all that is drawn.
    if (!HasEquip())
        return;
    const CsPoint kRoot = GetRootClient();
    if (g_pIcon != nullptr)
        g_pIcon->RenderItem(&m_kEquip, kRoot.x + m_kEquipRect.left, kRoot.y + m_kEquipRect.top, true);
    if (m_pAttachCost != nullptr)
        m_pAttachCost->Render(kRoot.x + kAttachCostAt.x, kRoot.y + kAttachCostAt.y);
    if (g_pIcon != nullptr && m_kEquipRect.nState != 0)
        g_pIcon->RenderMask(m_kEquipRect.nState, kRoot.x + m_kEquipRect.left, kRoot.y + m_kEquipRect.top,
                            kSocketSize, kSocketSize);
    const CsItemMng::sINFO* pEquip = cData_Inven::FindItemInfo(m_kEquip.GetId());
    // Equipment whose record is not found counts as type 0 and gets the first frame.
    cSprite* pFrame = m_apFrame[static_cast<size_t>(FrameOf(pEquip != nullptr ? ItemUse::Type(*pEquip) : 0))].get();
    for (int s = 0; s < m_nSocketCount; ++s) {
        sSLOT_RECT& kRect = m_akSocketRect[static_cast<size_t>(s)];
        const int x = kRoot.x + kRect.left;
        const int y = kRoot.y + kRect.top;
        // The frame is 40 wide around a 32 wide slot, so it starts (40 - 32) / 2 = 4 to the left
        // and above. The sprite hangs on the window's root and takes window positions, while the
        // icon calls take positions with the root already added.
        if (pFrame != nullptr)
            pFrame->RenderAt(kRect.left - kFrameInset, kRect.top - kFrameInset);
        if (g_pIcon == nullptr)
            continue;
        // The masks are laid over the icon in a fixed order: the mark of a set stone, then the
        // selection, then hover or press on top. Drawing the icon later would cover them.
        if (const CsItemMng::sINFO* pRecord = m_apRecord[static_cast<size_t>(s)]) {
            g_pIcon->RenderItemById(static_cast<uint32_t>(pRecord->nID), x, y, 1);
            if (m_anSource[static_cast<size_t>(s)] == kOwn)
                g_pIcon->RenderMask(kMaskOwn, x, y, kSocketSize, kSocketSize);
        }
        if (s == m_nSelected)
            g_pIcon->RenderMask(kMaskSelected, x, y, kSocketSize, kSocketSize);
        if (kRect.nState != 0) {
            g_pIcon->RenderMask(kRect.nState, x, y, kSocketSize, kSocketSize);
            // A hover lasts for one drawing and is set again by the next mouse pass if the cursor
            // is still there. Pressed states are left alone for the release handlers.
            if (kRect.nState == kMaskHover)
                kRect.nState = 0;
        }
    }
    // The script draws only the label of the attach cost; the detach cost and its plate appear
    // once a socket is selected.
    if (m_nSelected != kNone) {
        if (m_pDetachPlate != nullptr)
            m_pDetachPlate->Render();
        if (m_pDetachCost != nullptr)
            m_pDetachCost->Render(kRoot.x + kDetachCostAt.x, kRoot.y + kDetachCostAt.y);
    }
}

void cElementItem_Attach::ResetDevice()
{
    ResetDeviceScript();
    ResetChildPosition();
}

void cElementItem_Attach::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    // The script does not know these controls, so they are reset here by hand. Each is tested
    // because they are empty before Create and after Destroy.
    for (const std::unique_ptr<cSprite>& pFrame : m_apFrame) {
        if (pFrame != nullptr)
            pFrame->ResetDevice();
    }
    for (cWindow* pControl : {static_cast<cWindow*>(m_pAttachCost.get()), static_cast<cWindow*>(m_pDetachCost.get()),
                              static_cast<cWindow*>(m_pDetachPlate.get())}) {
        if (pControl != nullptr)
            pControl->ResetDevice();
    }
}
