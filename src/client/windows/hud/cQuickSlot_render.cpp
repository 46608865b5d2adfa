// The quick-slot bars' drawing: the frames, the entries with their masks and the key labels.
#include "client/windows/hud/cQuickSlot.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/cItemData.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/PartnerBattle.h"
#include "client/world/playerdata/QuickSlot.h"
#include "client/world/ICharacters.h"
#include "client/world/playerdata/cData_Inven.h"
#include "client/world/skills/cSkillList.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws a bar in two steps: LookOf decides from the entry, the skill list and the player's gauges
// what a slot shows, and RenderSlot paints that as frame, icon and masks in this order. Render
// picks the parts by bar and by whether the extra bar is open, and ends with the key labels.
// Drawing also changes state: LookOf ends a finished highlight and RenderSlot clears the hover
// that the mouse pass set.
constexpr int kFrameCells = 4;
constexpr float kItemPieRadius = 16.0f;
constexpr double kHighlightMs = 1000.0;
constexpr double kHighlightCycleMs = 500.0;
constexpr int kHighlightStateIndex = 2;  // the state sprite of masks 3 and 4

} // namespace

cQuickSlot::sSLOT_LOOK cQuickSlot::LookOf(int nSlot) const
{
    // The default look has type 0, an empty slot; its frame is still drawn.
    sSLOT_LOOK kLook;
    uint32_t nType = 0;
    uint32_t nId = 0;
    if (!GetEntry(nSlot, nType, nId))
        return kLook;
    // Gives -1 for anything but a ranged skill on bar 1, so it can be set before the kind is
    // known.
    kLook.nRangeCell = RangeCellNow(nSlot);
    if (nType == QuickSlot::KIND_ITEM) {
        kLook.nType = nType;
        kLook.nId = nId;
        kLook.bUnusable = IsItemBlockedInBattle(nId);
        return kLook;
    }
    if (nType != QuickSlot::KIND_SKILL)
        return kLook;
    CsC_AvObject* pUser = GetUser();
    cSkillList* pList = pUser != nullptr ? GetCharacters().GetSkillList(pUser) : nullptr;
    cSkillList::sSKILL* pSkill = pList != nullptr ? pList->GetSkill(static_cast<int32_t>(nId)) : nullptr;
    // An index the list does not hold (a stale settings file) draws an empty slot; the entry stays.
    if (pSkill == nullptr || pSkill->pSkill == nullptr)
        return kLook;
    kLook.nType = nType;
    kLook.nId = nId;
    const hud_frames::sGAUGES kGauges = hud_frames::GaugesOf(pUser);
    // A cost equal to what is left is still usable: at cost 30, 29 DS is masked and 30 is not.
    kLook.bUnusable = kGauges.nDS < HudRecords::DsCost(*pSkill->pSkill);
    if (pSkill->bHighlight != 0) {
        // The game time is in seconds. The highlight fades in twice within its one second: 750 ms
        // after the start gives fmod 250 / 500 = alpha 0.5. A start that lies ahead of the clock
        // is held at 0.
        const double dMs = (g_dGameTime - pSkill->dHighlightStart) * 1000.0;
        if (dMs >= kHighlightMs) {
            // Written to the skill list's own entry, which is why a const method can do it; the
            // highlight then ends for every reader of that entry.
            pSkill->bHighlight = 0;
        } else {
            kLook.bHighlight = true;
            kLook.fHighlightAlpha = static_cast<float>(std::fmod(std::max(dMs, 0.0), kHighlightCycleMs) / kHighlightCycleMs);
        }
    }
    return kLook;
}

void cQuickSlot::RenderSlot(int nSlot)
{
    sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(nSlot)];
    const CsPoint kAt = ScreenOf(kSlot);
    const sSLOT_LOOK kLook = LookOf(nSlot);
    if (kLook.nRangeCell >= 0 && m_pRangeFrame != nullptr) {
        // The range picture holds four cells side by side: cell 2 covers u from 0.5 to 0.75. The
        // cast keeps the division from being a whole-number one.
        const float fLeft = static_cast<float>(kLook.nRangeCell) / kFrameCells;
        m_pRangeFrame->RenderAtUV(kSlot.left - 3, kSlot.top - 2, fLeft, 0.0f, fLeft + 1.0f / kFrameCells, 1.0f);
    } else if (m_pSlotFrame != nullptr) {
        m_pSlotFrame->RenderAt(kSlot.left - 3, kSlot.top - 2);  // the frames stand at the window's corner
    }
    // The frame is already drawn, so without the icon renderer a slot still shows as empty.
    if (g_pIcon == nullptr)
        return;
    if (kLook.nType == QuickSlot::KIND_ITEM) {
        // Not null here: LookOf reports an item after GetEntry has found the set. In the same way
        // a skill look means that the list and its entry exist, so the skill branch does not test
        // them again.
        const sQUICKSLOT* pSet = GetSet();
        cItemData kItem{};
        kItem.m_nType = pSet->aSlot[nSlot].nID;  // the entry packs the id and the count as an item does
        g_pIcon->RenderItem(&kItem, kAt.x, kAt.y, true);
        g_pIcon->RenderCoolTimeObj(kAt.x, kAt.y, kItemPieRadius, cData_Inven::FindItemInfo(kLook.nId));
    } else if (kLook.nType == QuickSlot::KIND_SKILL) {
        const cSkillList* pList = GetCharacters().GetSkillList(GetUser());
        RenderSkillEntry(*pList->GetSkill(static_cast<int32_t>(kLook.nId)), kAt.x, kAt.y);
    }
    // Masks go over the icon, so they must follow it.
    if (kLook.bUnusable)
        g_pIcon->RenderMask(kMaskUnusable, kAt.x, kAt.y, kSlotSize, kSlotSize);
    if (kLook.bHighlight) {
        g_pIcon->RenderMaskIndexAlpha(kHighlightStateIndex, kAt.x, kAt.y, kSlotSize, kSlotSize, kLook.fHighlightAlpha);
        if (cSprite* pState = g_pIcon->GetStateSprite(kHighlightStateIndex))
            pState->SetAlpha(1.0f);  // the state sprite is shared: opaque again for the other masks
    }
    if (kSlot.nState == SLOT_OVER || kSlot.nState == SLOT_LEFT || kSlot.nState == SLOT_RIGHT)
        g_pIcon->RenderMask(kSlot.nState, kAt.x, kAt.y, kSlotSize, kSlotSize);
    // A hover is renewed by every mouse pass.
    if (kSlot.nState == SLOT_OVER)
        kSlot.nState = SLOT_NORMAL;
}

void cQuickSlot::RenderKeyLabels()
{
    for (cText* pLabel : m_apKeyLabel)
        if (pLabel != nullptr)
            pLabel->Render();
}

void cQuickSlot::Render()
{
    // Until Create has run there are no parts to draw.
    if (m_nBar == kNoBar)
        return;
    const CsPoint kRoot = GetRootClient();
    if (m_nBar == BAR_EXTRA) {
        const bool bOpen = IsExtraOpen();
        // Drawn before the test for a closed bar, since these buttons are how the player opens it.
        if (cButton* pFlip = bOpen ? m_pClose : m_pOpen)
            pFlip->Render();
        if (cButton* pCenter = GetCenterButton())
            pCenter->Render();
        // A closed bar ends here, without slots, overlay or labels.
        if (!bOpen) {
            RenderScript();
            return;
        }
        if (m_pExtraInfo != nullptr)
            m_pExtraInfo->Render();
        hud_frames::RenderPortrait(GetUser(), kRoot.x + 28, kRoot.y, 44, 43, true);
        for (int i = 0; i < kSlotCount; ++i)
            RenderSlot(i);
        RenderScript();
    } else {
        if (m_pInfo != nullptr)
            m_pInfo->Render();
        // With no owner the slots and their frames are left out, but the info button, the box and
        // the labels remain.
        if (m_pOwner != nullptr)
            for (int i = 0; i < kSlotCount; ++i)
                RenderSlot(i);
        RenderScript();
        // The box comes first so that the portrait lies on top of it.
        if (m_pPortraitBox != nullptr)
            m_pPortraitBox->Render();
        hud_frames::RenderPortrait(m_pOwner, kRoot.x + 28, kRoot.y, 44, 43, true);
    }
    // Darkens what is drawn so far; the key labels follow and stay on top.
    if (!IsEnableWindow() && GetDisableOverlay() != nullptr)
        GetDisableOverlay()->Render();
    RenderKeyLabels();
}
