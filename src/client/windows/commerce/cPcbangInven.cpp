// The PC-room bag: building, the slot states and tooltips of the mouse pass, taking an item on a release,
// and the drawing.
#include "client/windows/commerce/cPcbangInven.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/windows/commerce/ItemSlotPass.h"
#include "client/windows/commerce/ItemWindowMouse.h"
#include "client/windows/commerce/SendingGameClient.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"

namespace {

constexpr float kGrey = 0.98f;
constexpr int kTitleSize = 11;
constexpr int kTooltipWidth = 310;
constexpr CsPoint kCloseAt{245, 6};
// Shown as it stands: the title is not one of the dictionary's texts.
constexpr const wchar_t* kTitle = L"Pc방 전용 아이템";
} // namespace

// Destroy is called here rather than left to the base class, because a base destructor can no
// longer reach this class's override.
cPcbangInven::~cPcbangInven()
{
    if (IsCreated())
        Destroy();
}

void cPcbangInven::Create(int)
{
    // m_bPlaced survives Destroy, so a later opening skips this block and the window comes back
    // where the player last left it. Slot rectangles are window-local: slot 0 starts at x 9 and
    // slot 6 at 9 + 36 * 6 = 225, ending at 257 inside the width of 266.
    if (!m_bPlaced) {
        m_bPlaced = true;
        SetRootClientDirect(g_nScreenWidth - kRightOffset, g_nScreenHeight - kBottomOffset);
        for (int i = 0; i < kSlotCount; ++i) {
            sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
            kSlot.SetPosSize(kFirstSlot.x + kSlotStep * i, kFirstSlot.y, kSlotSize, kSlotSize);
            kSlot.nState = sSLOT_RECT::NORMAL;
        }
    } else if (GetRoot() != nullptr) {
        Destroy();  // shown already: built once, not twice
    }
    BeginCreate();
    // The place is kept as it is (screen pixels), not laid out from the design screen again.
    const CsPoint kAt = GetRootClient();
    InitScript("Inventory\\PC_Win.tga", kAt.x, kAt.y, kWidth, kHeight, true, ANCHOR_PROPORTIONAL, ANCHOR_PROPORTIONAL,
               false);
    m_pClose = AddButton(kCloseAt.x, kCloseAt.y, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    AddTitle(kTitle, 0, 0, kTitleSize, kGrey, kGrey, kGrey);
}

void cPcbangInven::Destroy()
{
    DeleteScript();
    // The script owned the button, so the pointer is dropped with it.
    m_pClose = nullptr;
}

void cPcbangInven::Update(float*)
{
    UpdateMoveWindow();
}

void cPcbangInven::ResetDevice()
{
    ResetDeviceScript();
}

// Adds the window's current corner to the slot's local one, so the result follows a moved window.
// With the root at (700, 500), slot 2 gives (700 + 81, 500 + 33) = (781, 533). A slot out of range
// gives a default point.
CsPoint cPcbangInven::GetSlotScreenPos(int nSlot) const
{
    if (nSlot < 0 || nSlot >= kSlotCount)
        return {};
    const CsPoint kRoot = GetRootClient();
    const sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(nSlot)];
    return {kRoot.x + kSlot.left, kRoot.y + kSlot.top};
}

cItemData* cPcbangInven::LentItem(int nSlot)
{
    if (g_pDataMng == nullptr || nSlot < 0 || nSlot >= kSlotCount)
        return nullptr;
    // The reference leads into the player data itself, so writing through the returned pointer
    // changes the lent record; TakeItem relies on this to clear it. Type 0 marks an empty record.
    cItemData& kItem = g_pDataMng->GetPcRoom().aItem[nSlot];
    return kItem.m_nType != 0 ? &kItem : nullptr;
}

// ---------------------------------------------------------------- the mouse

int cPcbangInven::Update_ForMouse()
{
    // A zero from the base class ends the pass before any slot state, tooltip or window move is
    // touched.
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    if (ItemWindowMouse::UpdateCloseButton(m_pClose, *this))
        return nResult;
    if (g_pCursor == nullptr)
        return nResult;
    const CsPoint kCursor = g_pCursor->GetPos();
    // Slots are tested in window coordinates, while the title strip below is tested in screen
    // coordinates through the root's corner.
    const CsPoint kPoint = MousePosToWindowPos(kCursor.x, kCursor.y);
    const bool bHit = ItemSlotPass::Update(m_aSlot, kPoint, g_pCursor->GetButtonState());
    // Slots are 32 wide at a step of 36, so the gap between them lets at most one show its
    // tooltip.
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_aSlot[static_cast<size_t>(i)].PtInRect(kPoint.x, kPoint.y) && LentItem(i) != nullptr)
            ShowTooltip(i);
    }
    const CsPoint kRoot = GetRootClient();
    // A move starts only when no slot was hit, and only from the top 28 pixels; the slots begin at
    // y 33, below that strip.
    if (!bHit && g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kTitleStripHeight) != CCursor::OUTSIDE)
        BeginMoveWindow();
    return nResult;
}

void cPcbangInven::ShowTooltip(int nSlot)
{
    cItemData* pItem = LentItem(nSlot);
    if (pItem == nullptr || g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    const CsPoint kAt = GetSlotScreenPos(nSlot);
    // The tooltip gets the slot's screen rectangle and a pointer to the live record, not a copy.
    g_pTooltipMng->GetTooltip()->SetTooltip(kAt.x, kAt.y, kSlotSize, kSlotSize, kTooltipWidth, cTooltip::KIND_ITEM,
                                            static_cast<int>(pItem->GetId()), 0, kWindowType, 0, 0, 0, 0, 0, pItem);
}

bool cPcbangInven::OnLButtonUp(CsPoint kPos)
{
    return Release(kPos, ItemSlotPass::kPrimaryPressed);
}

bool cPcbangInven::OnRButtonUp(CsPoint kPos)
{
    return Release(kPos, ItemSlotPass::kSecondaryPressed);
}

// The slot state remembers which button went down, so a slot pressed with the right button is not
// taken by a left release. Pressing slot 1 and releasing over slot 3 takes nothing, and the reset
// of every slot leaves no old press behind. The result is true even if TakeItem then refuses, for
// instance for lack of room.
bool cPcbangInven::Release(CsPoint kPos, int nPressedState)
{
    const CsPoint kPoint = MousePosToWindowPos(kPos.x, kPos.y);
    bool bTaken = false;
    for (int i = 0; i < kSlotCount; ++i) {
        sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        if (kSlot.nState == nPressedState && kSlot.PtInRect(kPoint.x, kPoint.y) && LentItem(i) != nullptr) {
            TakeItem(i);
            bTaken = true;
        }
        ItemSlotPass::Reset(kSlot);
    }
    return bTaken;
}

void cPcbangInven::TakeItem(int nSlot)
{
    cItemData* pItem = LentItem(nSlot);
    if (pItem == nullptr)
        return;
    // g_pDataMng needs no test of its own here: LentItem returns null without it.
    if (g_pDataMng->GetInven().CountEmptySlots() == 0) {
        PrintMessageByCode(kMsgNoRoom);
        return;
    }
    if (g_pDataMng->GetPcRoom().nFlag == 0)
        return;
    // The record goes only with a request that really leaves: otherwise the lent item would vanish
    // until the server sent the list again.
    cCliGame* pGame = SendingGameClient();
    if (pGame == nullptr)
        return;
    // The id and count are read from the record, so the request has to be sent before the record
    // is cleared.
    pGame->SendPcbang_3942(static_cast<uint32_t>(nSlot), pItem->GetId(), pItem->GetCount());
    *pItem = cItemData{};
}

// ---------------------------------------------------------------- drawing

void cPcbangInven::Render()
{
    RenderScript();
    if (g_pIcon == nullptr)
        return;
    for (int i = 0; i < kSlotCount; ++i) {
        sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        const CsPoint kAt = GetSlotScreenPos(i);
        if (const cItemData* pItem = LentItem(i))
            g_pIcon->RenderItem(pItem, kAt.x, kAt.y, true);
        // The mask is drawn after the icon so that it lies on top. Pressed states are kept past
        // this frame, because Release still has to compare them.
        if (kSlot.nState != sSLOT_RECT::NORMAL)
            g_pIcon->RenderMask(kSlot.nState, kAt.x, kAt.y, kSlotSize, kSlotSize);
        // The hover is found again every frame.
        if (kSlot.nState == sSLOT_RECT::OVER)
            kSlot.nState = sSLOT_RECT::NORMAL;
    }
}
