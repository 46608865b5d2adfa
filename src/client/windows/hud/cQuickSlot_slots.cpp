// The quick-slot bars' slots: use by click and key, tooltips, range frames, drag and drop.
#include "client/windows/hud/cQuickSlot.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsSkillMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cText.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/QuickSlot.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"
#include "client/world/skills/cSkillList.h"

#include <cmath>
#include <iterator>

namespace {

// The key messages on whose release a slot's key is used (WM_KEYUP, WM_SYSKEYUP).
constexpr uint32_t kKeyUp = 0x0101;
// Windows sends this one instead of WM_KEYUP when a key is released with Alt down, so bindings
// with Alt need it.
constexpr uint32_t kSysKeyUp = 0x0105;
// The first binding entry of each bar's eight slots.
constexpr int kFirstAction[cQuickSlot::BAR_COUNT] = {0, 8, 45};
// The range frames are worked out in this play mode alone; in others RangeCellNow gives -1.
constexpr int kFastPlayMode = 2;
constexpr uint16_t kRangedSkill = 2;

constexpr int kItemTooltipWidth = 310;
constexpr int kSkillTooltipWidth = 360;

cQuickSlotUse s_kDefaultUse;
// Never null: SetQuickSlotUse turns null into the default, so GetQuickSlotUse can dereference it
// untested.
cQuickSlotUse* s_pUse = &s_kDefaultUse;

} // namespace

int cQuickSlotUse::UseQuickSlot(CsC_AvObject* pOwner, const sQUICKSLOT& kSet, int32_t nEntry)
{
    return QuickSlot::UseQuickSlot(pOwner, kSet, nEntry);
}

void cQuickSlotUse::UseItemByPos(int32_t nPos)
{
    if (g_pDataMng != nullptr)
        g_pDataMng->UseItemByPos(nPos);
}

cQuickSlotUse& GetQuickSlotUse()
{
    return *s_pUse;
}

cQuickSlotUse* SetQuickSlotUse(cQuickSlotUse* pUse)
{
    // The replaced pointer may be the default itself; passing it back restores the earlier state.
    // Nothing is deleted here, so an installed object must outlive its use.
    cQuickSlotUse* pReplaced = s_pUse;
    s_pUse = pUse != nullptr ? pUse : &s_kDefaultUse;
    return pReplaced;
}

int cQuickSlot::KeyAction(int nBar, int nSlot)
{
    // Also catches kNoBar (999), which would otherwise index far outside kFirstAction.
    if (nBar < BAR_TAMER || nBar >= BAR_COUNT || nSlot < 0 || nSlot >= kSlotCount)
        return -1;
    // Slot 3 of bar 2 gives 45 + 3 = 48.
    return kFirstAction[nBar] + nSlot;
}

int cQuickSlot::RangeCell(const float (&afRange)[4], float fDistance)
{
    if (fDistance < afRange[0])
        return 0;
    if (fDistance < afRange[1])
        return 1;
    if (fDistance < afRange[2])
        return 2;
    if (fDistance >= afRange[3])
        return 3;
    return 0;
}

namespace {

// The skill list entry a skill entry names; null for an index outside the list (a stale settings file).
const cSkillList::sSKILL* SkillOf(CsC_AvObject* pUser, uint32_t nIndex)
{
    const cSkillList* pList = pUser != nullptr ? GetCharacters().GetSkillList(pUser) : nullptr;
    const cSkillList::sSKILL* pSkill = pList != nullptr ? pList->GetSkill(static_cast<int32_t>(nIndex)) : nullptr;
    // Tests the inner record as well, so callers can read pSkill->pSkill once the result is not
    // null.
    return pSkill != nullptr && pSkill->pSkill != nullptr ? pSkill : nullptr;
}

} // namespace

int cQuickSlot::GetRangeState(int nSlot, float fDistance) const
{
    uint32_t nType = 0;
    uint32_t nId = 0;
    // The order matters: GetEntry must have filled nType before it is compared.
    if (m_nBar != BAR_PARTNER || !GetEntry(nSlot, nType, nId) || nType != QuickSlot::KIND_SKILL)
        return -1;
    const cSkillList::sSKILL* pSkill = SkillOf(GetUser(), nId);
    if (pSkill == nullptr || pSkill->pSkill->nRangeMode != kRangedSkill)
        return -1;
    const CsSkillMng::sINFO& kInfo = *pSkill->pSkill;
    // The record's four ranges in its order: the range, then columns 49-51.
    const float afRange[4] = {kInfo.fRange, kInfo.fRange49, kInfo.fRange50, kInfo.fRange51};
    return RangeCell(afRange, fDistance);
}

int cQuickSlot::RangeCellNow(int nSlot) const
{
    // Without a partner there is no position to measure from, and m_pOwner is dereferenced below.
    if (g_nPlayMode != kFastPlayMode || m_nBar != BAR_PARTNER || m_pOwner == nullptr)
        return -1;
    CsC_AvObject* pTarget = GetWorldHost().GetTarget();
    if (pTarget == nullptr)
        return -1;
    const NiPoint3& kFrom = m_pOwner->GetPos();
    const NiPoint3& kTo = pTarget->GetPos();
    // Height is ignored. The target's body range is then taken off, so the distance runs to its
    // edge: from (0, 0) to (30, 40) is 50, and a body range of 5 leaves 45. Standing inside the
    // body gives a negative value.
    const float fGround = std::hypot(kTo.x - kFrom.x, kTo.y - kFrom.y);
    return GetRangeState(nSlot, fGround - pTarget->GetBodyRange());
}

// --- tooltips and use ---

void cQuickSlot::ShowSlotTooltip(int nSlot)
{
    uint32_t nType = 0;
    uint32_t nId = 0;
    cTooltip* pTooltip = hud_frames::MainTooltip();
    // The hover test alone is not enough: an entry must be readable before its kind can choose the
    // tooltip.
    if (pTooltip == nullptr || !IsSlotsActive() || !GetEntry(nSlot, nType, nId))
        return;
    const CsPoint kAt = ScreenOf(m_aSlot[static_cast<size_t>(nSlot)]);
    if (nType == QuickSlot::KIND_ITEM) {
        // Anchored to the slot's rectangle on the screen and not to the mouse, so it stays put
        // while the cursor moves within the slot.
        pTooltip->SetTooltip(kAt.x, kAt.y, kSlotSize, kSlotSize, kItemTooltipWidth, cTooltip::KIND_ITEM,
                             static_cast<int>(nId), 0, WT_QUICK_SLOT);
        return;
    }
    if (nType != QuickSlot::KIND_SKILL || SkillOf(GetUser(), nId) == nullptr)
        return;
    // A partner's skill names its current form; a tamer's skill none.
    const int nForm = m_nBar == BAR_PARTNER ? GetCharacters().GetEvolutionSlot(m_pOwner) : 0;
    pTooltip->SetTooltip(kAt.x, kAt.y, kSlotSize, kSlotSize, kSkillTooltipWidth, cTooltip::KIND_SKILL,
                         static_cast<int>(nId), 0, nForm, 0, WT_QUICK_SLOT);
}

bool cQuickSlot::UseSlot(int nSlot)
{
    uint32_t nType = 0;
    uint32_t nId = 0;
    sQUICKSLOT* pSet = GetSet();
    if (pSet == nullptr || !GetEntry(nSlot, nType, nId) || nType == QuickSlot::KIND_EMPTY)
        return false;
    // A stale skill index is refused here, before the set is handed on.
    if (nType == QuickSlot::KIND_SKILL && SkillOf(GetUser(), nId) == nullptr)
        return false;
    // The answer is dropped: true from this method means that the slot was passed on for use, not
    // that the use succeeded.
    GetQuickSlotUse().UseQuickSlot(GetUser(), *pSet, nSlot);
    return true;
}

bool cQuickSlot::UseSlotInState(int nState, CsPoint kPos)
{
    if (!IsShowWindow() || !IsSlotsActive())
        return false;
    // kPos is a screen point; the slot rectangles are relative to the window.
    const CsPoint kRoot = GetRootClient();
    const CsPoint kPoint{kPos.x - kRoot.x, kPos.y - kRoot.y};
    for (int i = 0; i < kSlotCount; ++i) {
        const sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        // The release must fall on the slot that the mouse pass marked as pressed with the same
        // button. A slot that was dragged out is back to normal by then, so letting go does not
        // use it.
        if (kSlot.nState == nState && kSlot.PtInRect(kPoint))
            return UseSlot(i);
    }
    return false;
}

bool cQuickSlot::OnLButtonUp(CsPoint kPos)
{
    return UseSlotInState(SLOT_LEFT, kPos);
}

bool cQuickSlot::OnRButtonUp(CsPoint kPos)
{
    return UseSlotInState(SLOT_RIGHT, kPos);
}

// --- keys ---

bool cQuickSlot::OnHotKey(int nKeyEvent)
{
    if (g_pGameInput == nullptr || m_nBar == kNoBar)
        return false;
    const uint32_t uMessage = g_pGameInput->GetLastMessage().uMessage;
    // Acts on the release, so a key held down does not use the slot over and over.
    if (uMessage != kKeyUp && uMessage != kSysKeyUp)
        return false;
    for (int i = 0; i < kSlotCount; ++i) {
        const int nAction = KeyAction(m_nBar, i);
        // Key and modifier must both match, so two bindings may share a key and differ in the
        // modifier.
        if (g_pGameInput->IsBindingKey(static_cast<uint32_t>(nKeyEvent), nAction) &&
            g_pGameInput->IsBindingModifier(nAction)) {
            UseSlot(i);
            // The key counts as taken even when the slot is empty or its skill is stale.
            return true;
        }
    }
    return false;
}

void cQuickSlot::RefreshKeyLabels()
{
    const sMACRO_KEY* pBindings = g_pGameInput != nullptr ? g_pGameInput->GetBindings() : nullptr;
    for (int i = 0; i < kSlotCount; ++i) {
        cText* pLabel = m_apKeyLabel[static_cast<size_t>(i)];
        if (pLabel == nullptr)
            continue;
        // Cleared for each slot, so without bindings the label becomes empty and no name carries
        // over from the slot before.
        wchar_t szKey[64] = {};
        if (pBindings != nullptr)
            cGameInput::GetKeyName(pBindings, KeyAction(m_nBar, i), szKey, std::size(szKey));
        pLabel->SetText(szKey);
    }
}

// --- drag and drop ---

void cQuickSlot::HoldEntry(int nSlot, uint32_t nType, uint32_t nId)
{
    // Both callers have tested g_pCursor. The sub info set next (bar, kind, id) is what OnDropIcon
    // reads back when the icon lands on a bar.
    g_pCursor->SetIcon(CCursor::ICON_QUICK_SLOT, nSlot, 1, &m_aSlot[static_cast<size_t>(nSlot)]);
    g_pCursor->SetIconSubInfo(m_nBar, static_cast<int>(nType), static_cast<int>(nId));
}

void cQuickSlot::OnMouseOutWindow()
{
    cBaseWindow::OnMouseOutWindow();
    CheckDragOut();
}

void cQuickSlot::CheckDragOut()
{
    if (g_pCursor == nullptr)
        return;
    // With the button up no drag can start, so pressed and hovered slots go back to normal;
    // disabled ones keep their state.
    if (g_pCursor->GetButtonState() != CCursor::PRIMARY_HELD) {
        for (sSLOT_RECT& kSlot : m_aSlot)
            if (kSlot.nState != SLOT_DISABLED)
                kSlot.nState = SLOT_NORMAL;
        return;
    }
    sQUICKSLOT* pSet = GetSet();
    // An icon already on the cursor must not be overwritten by a second pick-up.
    if (g_pCursor->GetIconKind() != CCursor::ICON_NONE || pSet == nullptr || !IsSlotsActive())
        return;
    const CsPoint kPoint = WindowPoint();
    for (int i = 0; i < kSlotCount; ++i) {
        sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        // Looks for a slot pressed on an earlier pass that the cursor has since left.
        if (kSlot.nState != SLOT_LEFT || kSlot.PtInRect(kPoint))
            continue;
        sQUICKSLOT::sENTRY& kEntry = pSet->aSlot[i];
        if (kEntry.nKind == QuickSlot::KIND_ITEM || kEntry.nKind == QuickSlot::KIND_SKILL) {
            // The entry moves to the cursor: it is read first and emptied right after, so from
            // here on the cursor holds the record of it.
            HoldEntry(i, kEntry.nKind, kEntry.nID & QuickSlot::kIdMask);
            kEntry = {QuickSlot::KIND_EMPTY, sQUICKSLOT::kEmptyID};
        }
        // Also done for an empty slot, or it would stay pressed after the cursor has left it.
        kSlot.nState = SLOT_NORMAL;
    }
}

bool cQuickSlot::OnDropIcon(int nKind, int nId, int /*nCount*/)
{
    if (g_pCursor == nullptr || !IsSlotsActive())
        return false;
    const int nSlot = SlotAt(WindowPoint());
    sQUICKSLOT* pSet = GetSet();
    if (nSlot < 0 || pSet == nullptr)
        return false;
    // A copy, because the calls below may write the new entry into this very slot.
    const sQUICKSLOT::sENTRY kOld = pSet->aSlot[nSlot];
    int nAnswer = QuickSlot::REFUSED;
    switch (nKind) {
    case CCursor::ICON_INVENTORY:
        nAnswer = QuickSlot::SetQuickSlotItem(nId, m_nBar, *pSet, nSlot);
        break;
    case CCursor::ICON_TAMER_SKILL:
        // The third argument is 0 for the tamer's skills; the partner case passes the cursor's sub
        // owner plus 1, so 0 stays free for the tamer.
        nAnswer = QuickSlot::SetQuickSlotSkill(m_nBar, static_cast<uint32_t>(nId), 0, *pSet, nSlot);
        break;
    case CCursor::ICON_PARTNER_SKILL:
        nAnswer = QuickSlot::SetQuickSlotSkill(m_nBar, static_cast<uint32_t>(nId), g_pCursor->GetSubOwner() + 1,
                                               *pSet, nSlot);
        break;
    case CCursor::ICON_QUICK_SLOT:
        // The kind checked is the bar the entry came from.
        nAnswer = QuickSlot::PlaceQuickSlotEntry(g_pCursor->GetSubOwner(), static_cast<uint32_t>(g_pCursor->GetSubKind()),
                                                 static_cast<uint32_t>(g_pCursor->GetSubId()), m_nBar, *pSet, nSlot);
        break;
    default:
        // Any other kind of icon gets a message, and the drop still counts as handled.
        PrintMessageByCode(QuickSlot::kMsgNotAllowed);
        return true;
    }
    // A refusal printed its message; the icon stays on the cursor.
    if (nAnswer == QuickSlot::REFUSED)
        return true;
    // Comes after the switch, which reads the cursor's sub info, and before HoldEntry, whose new
    // icon it would otherwise drop.
    g_pCursor->ReleaseIcon();
    // A swap: dropping item A on a slot with skill B leaves A in the slot and B on the cursor,
    // with this bar as its origin.
    if (nAnswer == QuickSlot::REPLACED)
        HoldEntry(nSlot, kOld.nKind, kOld.nID & QuickSlot::kIdMask);
    // Clears a hover or press left from before the drop; the next mouse pass sets the state anew.
    m_aSlot[static_cast<size_t>(nSlot)].nState = SLOT_NORMAL;
    return true;
}
