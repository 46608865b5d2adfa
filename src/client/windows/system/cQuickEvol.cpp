/*
 * Keeps a row of evolution slots in step with the partner's current form and draws it. SetPartner
 * clears the slots and lets BuildSlot fill those whose target is enabled in the evolution tree;
 * the rest show a bare frame. BuildSlot settles bEnabled once per rebuild, while the cooldown,
 * press and red masks are worked out at each draw. Place runs on every update and shifts the
 * window and the slot rectangles by the same lift, which RenderSlot has to undo for the
 * rectangles.
 */
#include "client/windows/system/cQuickEvol.h"

#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

#include "client/object/CsC_ModelTable.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/formula/GameFormula.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cImage.h"
#include "client/ui/cSprite.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"

#include <string>

namespace {

// The low four bits of a slot word are read as one number, while flags such as SLOT_RIDE are
// tested on the whole word.
constexpr uint32_t kStateMask = 15;
constexpr uint32_t kStateNone = 0;
constexpr uint32_t kStateLocked = 4;
constexpr uint32_t kStateThirdCell = 2;
constexpr int kThirdCell = 2;
constexpr uint16_t kExemptKind = 3;   // exempt from map limits and from the preceding-slot rule
constexpr int kRedMask = 4;
constexpr int kPressMaskKind = 3;
constexpr int kHoverMaskKind = 2;

// The frame has no parent and no place of its own, because Render stamps the same sprite into each
// cell.
std::unique_ptr<cSprite> MakeFrame(const char* pcTexture)
{
    auto pFrame = std::make_unique<cSprite>();
    pFrame->Init(nullptr, 0, 0, cQuickEvol::kCell, cQuickEvol::kCell, pcTexture, false, 1.0f, 1.0f, 1.0f);
    return pFrame;
}

const CsPelkoMng::sINFO* Creature(uint32_t nId)
{
    return g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), nId) : nullptr;
}

} // namespace

cQuickEvol::cQuickEvol()
{
    m_kEvolution.dDuration = kEvolutionCooldown;
    m_kRide.dDuration = kRideCooldown;
}

// Defined here, where cButton, cImage and cSprite are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
cQuickEvol::~cQuickEvol() = default;

int cQuickEvol::ExtraBarLift()
{
    return g_pResist != nullptr && g_pResist->m_CenterBar.bExtraQuickSlot != 0 ? kRowStep : 0;
}

CsRect cQuickEvol::SlotRect(int k, int nLift)
{
    // Slot 2 without a lift spans 62 to 83 across and 4 to 25 down, the 21-pixel icon inside its
    // 29-pixel cell. A lift of 44 moves the top to -40 and the bottom to -19.
    return {4 + kCell * k, 4 - nLift, 25 + kCell * k, 25 - nLift};
}

CPelkoUser* cQuickEvol::GetPartner() const
{
    return AsPelkoUser(m_kPartner.Get());
}

void cQuickEvol::Create(int nValue)
{
    if (!BeginCreate())
        return;
    InitScript(nullptr, kX, kBaseY - kRowStep * nValue, kWidth, kCell, false, ANCHOR_NONE, ANCHOR_FAR_EDGE);
    // Taken once, before any lift. Place subtracts from this fixed point on each update, so the 44
    // pixels never add up.
    m_ptDesign = GetRootClient();
    m_pFrame = MakeFrame("QuickSlot\\Evol.tga");
    m_pFrameX = MakeFrame("QuickSlot\\Evol_X.tga");
    for (int k = 0; k < kSlotCount; ++k)
        m_aSlot[static_cast<size_t>(k)].kRect = SlotRect(k, 0);
    m_pRide = std::make_unique<cButton>();
    m_pRide->Init(GetRoot(), kRideX, 0, kCell, kCell, "QuickSlot\\RideBtn.tga", false);
    m_pRide->SetTexToken(0, kCell);
    m_kEvolution.dDuration = kEvolutionCooldown;
    m_kRide.dDuration = kRideCooldown;
}

void cQuickEvol::Destroy()
{
    for (sSLOT& kSlot : m_aSlot)
        ClearSlot(kSlot);
    m_pFrame.reset();
    m_pFrameX.reset();
    // The ride button was initialised under the script's root, so it is released before
    // DeleteScript runs.
    m_pRide.reset();
    m_bRideShown = false;
    DeleteScript();
}

// Leaves kRect alone, since the rectangle depends on the slot's index and the lift, not on the
// partner.
void cQuickEvol::ClearSlot(sSLOT& kSlot)
{
    kSlot.pIcon.reset();
    kSlot.pLink = nullptr;
    kSlot.pTreeSlot = nullptr;
    kSlot.nPress = PRESS_NONE;
    kSlot.bEnabled = false;
}

void cQuickEvol::SetPartner(CPelkoUser* pPartner)
{
    m_kPartner.Set(pPartner);
    m_nSlotsInUse = g_nPlayMode == 2 ? kBattleSlotCount : kSlotCount;
    // All nine are cleared, not just those in use: the ninth must not outlive a switch to eight,
    // and pLink and pTreeSlot must not keep pointing at the former form's records.
    for (sSLOT& kSlot : m_aSlot)
        ClearSlot(kSlot);
    const CsEvolutionMng::sEVO_SLOT* pEntry = pPartner != nullptr ? pPartner->GetCurEvolEntry() : nullptr;
    if (pEntry != nullptr)
        for (int k = 0; k < m_nSlotsInUse; ++k)
            BuildSlot(k, *pPartner, *pEntry);

    m_bRideShown = false;
    if (pPartner != nullptr && g_pPelkoMng != nullptr) {
        // Riding needs both the flag on the current slot and a ride record for the partner's
        // model.
        const uint32_t nState = pPartner->GetSlotState(pPartner->GetCurEvolSlotNumber());
        m_bRideShown = (nState & CPelkoUser::SLOT_RIDE) != 0 &&
                       FindRecord(g_pPelkoMng->GetRideMap(), pPartner->GetModelID()) != nullptr;
    }
    // Nine cells of 29 make 261; the ride button adds a tenth, 290.
    SetWindowSize(m_bRideShown ? kRideWidth : kWidth, kCell);
    // An open evolution tooltip may describe a slot that was just rebuilt, so its request is
    // dropped.
    if (cTooltip* pTooltip = g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr)
        if (pTooltip->GetKind() == cTooltip::KIND_EVOL_SLOT)
            pTooltip->ClearRequest();
}

void cQuickEvol::BuildSlot(int k, const CPelkoUser& kPartner, const CsEvolutionMng::sEVO_SLOT& kEntry)
{
    const CsEvolutionMng::sEVO_LINK& kLink = kEntry.aLink[k];
    const CsEvolutionMng::sEVO_INFO* pTree = kPartner.GetEvolTree();
    // Slot number 0 marks a link without a target. Ruling it out here also keeps the nSlotNumber -
    // 1 below from going under 0.
    const CsEvolutionMng::sEVO_SLOT* pTreeSlot = pTree != nullptr && kLink.nSlotNumber != 0
                                                     ? pTree->FindSlot(kLink.nCreatureID)
                                                     : nullptr;
    if (pTreeSlot == nullptr || !pTreeSlot->IsEnabled())
        return;
    sSLOT& kSlot = m_aSlot[static_cast<size_t>(k)];
    kSlot.pLink = &kLink;
    kSlot.pTreeSlot = pTreeSlot;
    const CsPelkoMng::sINFO* pTarget = Creature(static_cast<uint32_t>(kLink.nCreatureID));
    const std::string strIcon =
        g_pModelTable != nullptr && pTarget != nullptr ? g_pModelTable->GetEvoIconPath(pTarget->nModelId) : std::string();
    kSlot.pIcon = std::make_unique<cImage>();
    kSlot.pIcon->Init(nullptr, 0, 0, kIconSize, kIconSize, strIcon.c_str(), false, 1.0f, 1.0f, 1.0f, false);
    kSlot.pIcon->SetTexToken(kIconCellWidth, 0);

    const uint32_t nWord = kPartner.GetSlotState(kLink.nSlotNumber);
    const uint32_t nState = nWord & kStateMask;
    // States 0 and 4 disable the slot; a state of 2 leaves it enabled and switches the picture to
    // cell 2.
    kSlot.bEnabled = nState != kStateNone && nState != kStateLocked;
    if (nState == kStateThirdCell)
        kSlot.pIcon->SetState(kThirdCell);
    // A blocked slot stays usable only if the slot before it is available: a blocked slot 4 is
    // disabled when slot 3 lacks SLOT_AVAILABLE. Kind 3 skips this rule.
    if ((nWord & CPelkoUser::SLOT_BLOCKED) != 0 && pTreeSlot->GetEvolutionKind() != kExemptKind &&
        (kPartner.GetSlotState(kLink.nSlotNumber - 1) & CPelkoUser::SLOT_AVAILABLE) == 0)
        kSlot.bEnabled = false;
}

void cQuickEvol::Place()
{
    m_nLift = ExtraBarLift();
    SetPosition(m_ptDesign.x, m_ptDesign.y - m_nLift);
    for (int k = 0; k < kSlotCount; ++k)
        m_aSlot[static_cast<size_t>(k)].kRect = SlotRect(k, m_nLift);
}

void cQuickEvol::Update(float* /*pfElapsed*/)
{
    Place();
}

void cQuickEvol::Highlight(int nButton)
{
    if (nButton >= 0 && nButton < kSlotCount)
        m_aSlot[static_cast<size_t>(nButton)].nPress = PRESS_HOVER;
}

void cQuickEvol::StartEvolutionCooldown()
{
    m_kEvolution.dLastStart = g_dGameTime;
}

void cQuickEvol::Render()
{
    RenderScript();
    const CsPoint kOrigin = GetRootClient();
    // Runs over all nine cells even when eight are in use, so the last one then shows only its
    // frame.
    for (int k = 0; k < kSlotCount; ++k) {
        if (m_pFrame != nullptr)
            m_pFrame->RenderAt(kOrigin.x + kCell * k, kOrigin.y);
        RenderSlot(k, kOrigin);
    }
    if (!m_bRideShown || m_pRide == nullptr)
        return;
    m_pRide->Render();
    if (g_pIcon != nullptr && !m_kRide.IsReady(g_dGameTime)) {
        const CsPoint kAt = m_pRide->GetClient();
        // The sweep is inset 3 pixels on each side, giving a radius of (29 - 6) / 2 = 11.5.
        g_pIcon->RenderCoolTime(kAt.x + 3, kAt.y + 3, static_cast<float>(kCell - 6) / 2.0f, &m_kRide);
    }
}

void cQuickEvol::RenderSlot(int k, const CsPoint& kOrigin)
{
    sSLOT& kSlot = m_aSlot[static_cast<size_t>(k)];
    if (!kSlot.bEnabled || kSlot.pIcon == nullptr || kSlot.pTreeSlot == nullptr)
        return;
    // Drawn on top of the plain frame that Render has already put in this cell.
    if (kSlot.pTreeSlot->nCol30 == 3 && m_pFrameX != nullptr)
        m_pFrameX->RenderAt(kOrigin.x + kCell * k, kOrigin.y);
    // The rectangles count from the design position, which lies m_nLift below the drawn bar.
    const int x = kOrigin.x + kSlot.kRect.left;
    // With the bar drawn at 666 and a lift of 44, the top is 666 + 44 - 40 = 670, the same 4
    // pixels inside the frame as without a lift.
    const int y = kOrigin.y + m_nLift + kSlot.kRect.top;
    kSlot.pIcon->RenderAt(x, y);
    if (g_pIcon == nullptr)
        return;
    if (!m_kEvolution.IsReady(g_dGameTime))
        g_pIcon->RenderCoolTime(x, y, static_cast<float>(kIconSize) / 2.0f, &m_kEvolution);
    if (kSlot.nPress == PRESS_DOWN)
        g_pIcon->RenderMask(kPressMaskKind, x, y, kIconSize, kIconSize);
    else if (kSlot.nPress == PRESS_HOVER) {
        g_pIcon->RenderMask(kHoverMaskKind, x, y, kIconSize, kIconSize);
        // Hover lasts for one draw and must be set again for the next, while PRESS_DOWN is left as
        // it is.
        kSlot.nPress = PRESS_NONE;
    }
    CPelkoUser* pPartner = GetPartner();
    if (pPartner == nullptr || kSlot.pLink == nullptr)
        return;
    const CTamerUser* pTamer = g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr;
    const int32_t nLevel = pPartner->GetBaseStat() != nullptr ? pPartner->GetBaseStat()->m_nLevel : 0;
    // A missing tamer or stat record counts as level 0, so the slot turns red as soon as any level
    // is needed.
    const int32_t nTamerLevel = pTamer != nullptr && pTamer->GetBaseStat() != nullptr ? pTamer->GetBaseStat()->m_nLevel : 0;
    const CsPelkoMng::sINFO* pOwn = pPartner->GetTableInfo();
    const int32_t nNeeded = pOwn != nullptr ? GameFormula::GetEvolutionCost(pOwn->nId, nLevel,
                                                                             static_cast<uint32_t>(kSlot.pLink->nCreatureID))
                                            : 0;
    // The value from GetEvolutionCost is compared with the tamer's level, not the partner's: 30
    // needed against a tamer at 25 gives red.
    bool bRed = nTamerLevel < nNeeded;
    // Item and stat requirements count only for a slot flagged available, and they can add the red
    // mask but not remove it.
    if ((pPartner->GetSlotState(kSlot.pLink->nSlotNumber) & CPelkoUser::SLOT_AVAILABLE) != 0)
        bRed = bRed || !MeetsRequirements(*pPartner, *kSlot.pTreeSlot);
    // The mask is only a hint; bEnabled stays as BuildSlot set it.
    if (bRed)
        g_pIcon->RenderMaskIndex(kRedMask, x, y, kIconSize, kIconSize);
}

void cQuickEvol::ResetDevice()
{
    ResetDeviceScript();
    for (sSLOT& kSlot : m_aSlot)
        if (kSlot.pIcon != nullptr)
            kSlot.pIcon->ResetDevice();
    // The ride button is cast so that the list has a single element type.
    for (cSprite* pSprite : {m_pFrame.get(), m_pFrameX.get(), static_cast<cSprite*>(m_pRide.get())})
        if (pSprite != nullptr)
            pSprite->ResetDevice();
}
