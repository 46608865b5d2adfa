// The quick evolution bar's mouse and keys: press and hover states of the buttons, the evolution tooltip
// while Shift is held, the ride button, releases over pressed buttons and the bound keys.
#include "client/windows/system/cQuickEvol.h"

#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cImage.h"
#include "client/world/characters/CPelkoUser.h"

namespace {

constexpr uint32_t kKeyUp = 257;      // WM_KEYUP
constexpr uint32_t kSysKeyUp = 261;   // WM_SYSKEYUP
constexpr int kFirstSlotAction = 16;  // actions 16-20 use slots 0-4
constexpr int kDevolveAction = 21;    // uses slot 8
constexpr int kDevolveSlot = 8;
constexpr int kRideAction = 37;

// A binding counts only when both its key and its modifier match, so a key shared by two actions
// is told apart by the modifier.
bool IsBound(int nKeyEvent, int nAction)
{
    return g_pGameInput->IsBindingKey(static_cast<uint32_t>(nKeyEvent), nAction) &&
           g_pGameInput->IsBindingModifier(nAction);
}

} // namespace

CsPoint cQuickEvol::CursorPoint() const
{
    const CsPoint kRoot = GetRootClient();
    const CsPoint kCursor = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{};
    // Slot rectangles are kept relative to the root and without the lift, so both are taken off
    // the cursor before any hit test. With a root at y 500, a lift of 30 and the cursor at y 540,
    // the tested y is 10. The tooltip placement adds both back.
    return {kCursor.x - kRoot.x, kCursor.y - kRoot.y - m_nLift};
}

int cQuickEvol::Update_ForMouse()
{
    Place();
    const int nResult = cBaseWindow::Update_ForMouse();
    CPelkoUser* pPartner = GetPartner();
    if (nResult == 0 || pPartner == nullptr || !pPartner->IsLoaded() || g_pCursor == nullptr)
        return nResult;

    const CsPoint kPoint = CursorPoint();
    const int nButton = g_pCursor->GetButtonState();
    for (sSLOT& kSlot : m_aSlot) {
        // A button showing its third picture answers only its key.
        if (!kSlot.bEnabled || kSlot.pIcon == nullptr || kSlot.pIcon->GetCurrentCell() != 0)
            continue;
        const bool bInside = kSlot.kRect.PtInRect(kPoint);
        // A new press marks the slot under the cursor and clears the others. While the primary
        // button stays held nothing is changed, so the mark survives until ReleaseButtons even if
        // the cursor wanders off. In other states only hover or none remains.
        if (nButton == CCursor::PRIMARY_DOWN || nButton == CCursor::SECONDARY_DOWN)
            kSlot.nPress = bInside ? PRESS_DOWN : PRESS_NONE;
        else if (nButton != CCursor::PRIMARY_HELD)
            kSlot.nPress = bInside ? PRESS_HOVER : PRESS_NONE;
    }

    // The first enabled slot under the cursor ends the search, whether or not its tooltip is
    // shown. Unlike the press loop, this one ignores the picture, so a button that answers only
    // its key still explains itself.
    for (int k = 0; k < kSlotCount; ++k) {
        const sSLOT& kSlot = m_aSlot[static_cast<size_t>(k)];
        if (!kSlot.bEnabled || kSlot.pIcon == nullptr || !kSlot.kRect.PtInRect(kPoint))
            continue;
        cTooltip* pTooltip = g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
        if (pTooltip != nullptr && g_pGameInput != nullptr && g_pGameInput->IsShiftDown() && kSlot.pLink != nullptr) {
            const CsPoint kRoot = GetRootClient();
            pTooltip->SetTooltip(kRoot.x + kSlot.kRect.left, kRoot.y + m_nLift + kSlot.kRect.top, kIconSize, kIconSize,
                                 kTooltipWidth, cTooltip::KIND_EVOL_SLOT, kWindowType, 0, kSlot.pLink->nSlotNumber,
                                 kSlot.pLink->nCreatureID, static_cast<int>(pPartner->GetModelID()), 0, k, 0);
        }
        break;
    }

    if (m_bRideShown && m_pRide != nullptr && m_pRide->Update_ForMouse() == 4)
        ToggleRide(!pPartner->IsRide());
    return nResult;
}

bool cQuickEvol::ReleaseButtons(CsPoint /*kPos*/)
{
    const CsPoint kPoint = CursorPoint();
    bool bUsed = false;
    for (int k = 0; k < kSlotCount; ++k) {
        sSLOT& kSlot = m_aSlot[static_cast<size_t>(k)];
        const bool bPressed = kSlot.nPress == PRESS_DOWN && kSlot.kRect.PtInRect(kPoint);
        // The mark is cleared for every slot, hit or not, and before UseSlot runs, so no press is
        // left over for a later release.
        kSlot.nPress = PRESS_NONE;
        if (bPressed) {
            UseSlot(k, false);
            bUsed = true;
        }
    }
    return bUsed;
}

bool cQuickEvol::OnHotKey(int nKeyEvent)
{
    if (g_pGameInput == nullptr)
        return false;
    const uint32_t uMessage = g_pGameInput->GetLastMessage().uMessage;
    // Acting on the release makes a held key count once, since Windows repeats only the key-down
    // message. The system variant arrives when Alt is down.
    if (uMessage != kKeyUp && uMessage != kSysKeyUp)
        return false;
    for (int nAction = kFirstSlotAction; nAction <= kDevolveAction; ++nAction) {
        if (IsBound(nKeyEvent, nAction)) {
            // Action 18 gives slot 2, while action 21 skips ahead to slot 8. The key counts as
            // handled even if UseSlot refuses the evolution.
            UseSlot(nAction == kDevolveAction ? kDevolveSlot : nAction - kFirstSlotAction, false);
            return true;
        }
    }
    CPelkoUser* pPartner = GetPartner();
    if (IsBound(nKeyEvent, kRideAction) && m_bRideShown && pPartner != nullptr) {
        ToggleRide(!pPartner->IsRide());
        return true;
    }
    return false;
}
