// The element tab: the partner's five attribute chips and eleven natural-element chips, each with a gauge
// of its progress drawn through the stencil, and the take-out of a complete chip of the partner's own.
#include "client/windows/character/cPelkoStatus.h"

#include "client/network/cNetwork.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/windows/character/StencilMask.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "engine/main/scene/NiStencilProperty.h"

#include "client/shell/IMessageBoxes.h"

#include <string>

namespace {

constexpr char kBackground[] = "PelkoStatus\\Element\\NimbEle_Window.tga";
constexpr CsPoint kPortraitAt{28, 115};
constexpr int kPortraitSize = 57;
constexpr int kChipSlotSize = 64;
constexpr char kChipGauge[] = "PelkoStatus\\Element\\chip_guage.tga";
constexpr char kChipGold[] = "PelkoStatus\\Element\\chip_gold.tga";
constexpr char kChipLens[] = "PelkoStatus\\Element\\chip_lens.tga";
constexpr int kChipGaugeWidth = 42;
constexpr int kChipGaugeHeight = 5;
constexpr char kElementButton[] = "PelkoStatus\\Element\\button.tga";
constexpr char kElementGold[] = "PelkoStatus\\Element\\button_gold.tga";
constexpr char kElementFrame[] = "PelkoStatus\\Element\\slot.tga";
constexpr char kElementGauge[] = "PelkoStatus\\Element\\gauge.tga";
constexpr char kElementLens[] = "PelkoStatus\\Element\\lens.tga";
constexpr int kElementGaugeSize = 44;
// Pi / 180, for turning the table's degrees into radians: 90 degrees becomes about 1.5708.
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kTooltipWidth = 310;
// Slot 10, element 26. The mouse loops stop before it, so it gets neither a tooltip nor a
// take-out, and as the partner's own element it draws its icon alone.
constexpr int kLastElement = cPelkoStatus::kElementSlots - 1;  // never has a gauge of its own
constexpr int kChipKindAttribute = 0;  // the box's first data word, and the item table's chip map
constexpr int kChipKindElement = 1;

void Place(cSprite* pSprite, CsPoint kAt)
{
    if (pSprite != nullptr)
        pSprite->SetPos(kAt.x, kAt.y);
}

// Placed, then turned about its centre (the centre move lasts until the next placement).
void PlaceTurned(cSprite* pSprite, CsPoint kAt, float fAngle)
{
    if (pSprite == nullptr)
        return;
    pSprite->SetPos(kAt.x, kAt.y);
    pSprite->SetRotationCentre(fAngle);
}

void Draw(cSprite* pSprite)
{
    if (pSprite != nullptr)
        pSprite->Render();
}

} // namespace

// The mask has the size of its gauge, so sliding it away by the missing share leaves an overlap as
// large as the share reached. Both the percentage and the pixel count are truncated: a value of 99
// is still 0 percent, which moves the mask a full width or height away and shows nothing of the
// gauge.
CsPoint cPelkoStatus::GaugeMaskAt(int32_t nValue, int nWidth, int nHeight, bool bVertical, CsPoint kGauge)
{
    // A complete chip may carry a value up to 19999: the gauge is full, never more.
    int nPercent = static_cast<int>(static_cast<double>(nValue) / kCompleteValue * 100.0);
    if (nPercent > 100)
        nPercent = 100;
    // Moving the mask down uncovers the lower part. With a value of 2500 and a height of 44, 25
    // percent is 11 pixels, so the mask sits 33 pixels below the gauge's top.
    if (bVertical)
        return {kGauge.x, kGauge.y + (nHeight - static_cast<int>(nHeight * 0.01 * nPercent))};
    // Moving the mask left uncovers the left part. With a value of 2500 and a width of 42, 25
    // percent is 10.5, cut to 10, so the mask sits 32 pixels left of the gauge.
    return {kGauge.x - (nWidth - static_cast<int>(nWidth * 0.01 * nPercent)), kGauge.y};
}

// Compares the slot's element id with the natures of the current form's record: slot 3 is own when
// the list holds 19. Without a record no slot is own, which also keeps the element buttons from
// being polled.
bool cPelkoStatus::IsOwnElement(int nSlot) const
{
    const CsPelkoMng::sINFO* pCreature = CurrentCreature();
    if (pCreature == nullptr)
        return false;
    for (const int32_t nNature : pCreature->aNature)
        if (nNature == kFirstElement + nSlot)
            return true;
    return false;
}

// Gives 0 when the creature has no record. Slot types start at 1, so 0 matches none of them and no
// attribute slot is then treated as the partner's own.
int32_t cPelkoStatus::OwnAttribute() const
{
    const CsPelkoMng::sINFO* pCreature = CurrentCreature();
    return pCreature != nullptr ? pCreature->nAttribute : 0;
}

// Looks the record up by m_nCreatureId on every call, so the answers follow a change of form
// without anything cached here. It is null when the table is absent or lacks the id, and callers
// must test for that.
const CsPelkoMng::sINFO* cPelkoStatus::CurrentCreature() const
{
    return g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), m_nCreatureId) : nullptr;
}

// Takes the attribute type, counted from 1, while ElementValue takes the slot, counted from 0.
// Both give 0 without a partner, which the position update reads as no progress.
int32_t cPelkoStatus::AttributeValue(int nType) const
{
    return m_pPartner != nullptr ? m_pPartner->GetAttributeValue(nType) : 0;
}

int32_t cPelkoStatus::ElementValue(int nSlot) const
{
    return m_pPartner != nullptr ? m_pPartner->GetElementValue(nSlot) : 0;
}

// --- build ---

cSprite* cPelkoStatus::NewStencilSprite(int nWidth, int nHeight, const char* pcTexture, NiStencilProperty* pStencil)
{
    cSprite* pSprite = AdoptControl(std::make_unique<cSprite>());
    // A null texture selects the untextured variant, used for the masks; the gauges pass their
    // image.
    if (pcTexture != nullptr)
        pSprite->InitStencil(GetRoot(), 0, 0, nWidth, nHeight, pcTexture, false, pStencil, 1.0f, 1.0f, 1.0f);
    else
        pSprite->InitTexStencil(GetRoot(), 0, 0, nWidth, nHeight, nullptr, false, pStencil, 1.0f, 1.0f, 1.0f);
    return pSprite;
}

// Builds the stencil properties first, because the mask and gauge sprites take them as they are
// initialised. A slot whose layout record is missing stays unbuilt with null controls, and the
// other methods skip it by bBuilt or by its empty draw bits.
void cPelkoStatus::CreateElementTab()
{
    // Each group of chips has its own stencil number, 1 for the attributes and 2 for the elements,
    // shared by the masks and gauges of that group.
    m_spAttributeMask = NewStencilMask(kAttributeStencil);
    m_spAttributeGauge = NewStencilMasked(kAttributeStencil);
    m_spElementMask = NewStencilMask(kElementStencil);
    m_spElementGauge = NewStencilMasked(kElementStencil);
    m_pElementBack = NewSprite(0, 0, kWidth, kHeight, kBackground);

    for (int i = 0; i < kAttributeTypes; ++i) {
        sCHIP_SLOT& kSlot = m_akAttribute[static_cast<size_t>(i)];
        // Reset before the lookup, so that a slot without a record keeps no pointers or draw bits
        // from an earlier build.
        kSlot = sCHIP_SLOT{};
        const CsPelkoMng::sATTRIBUTE_TYPE* pLayout =
            g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetAttributeTypeMap(), static_cast<uint32_t>(i + 1)) : nullptr;
        if (pLayout == nullptr)
            continue;
        kSlot.bBuilt = true;
        kSlot.kSlot = CharacterRecords::LayoutSlot(*pLayout);
        kSlot.kGauge = CharacterRecords::LayoutGauge(*pLayout);
        // An attribute answers the mouse over its whole 64 pixel slot. The rectangle is in window
        // coordinates, as it is tested against WindowPoint.
        kSlot.kHover = {kSlot.kSlot.x, kSlot.kSlot.y, kSlot.kSlot.x + kChipSlotSize, kSlot.kSlot.y + kChipSlotSize};
        const std::string strIcon = CharacterRecords::LayoutIcon(*pLayout);
        kSlot.pButton = NewButton(kSlot.kSlot.x, kSlot.kSlot.y, kChipSlotSize, kChipSlotSize, strIcon.c_str(), 0, kChipSlotSize);
        kSlot.pMask = NewStencilSprite(kChipGaugeWidth, kChipGaugeHeight, nullptr, m_spAttributeMask);
        // The mask is still rendered, for its effect on the stencil; zero alpha keeps it from
        // being seen.
        kSlot.pMask->SetAlpha(0.0f);
        kSlot.pGauge = NewStencilSprite(kChipGaugeWidth, kChipGaugeHeight, kChipGauge, m_spAttributeGauge);
        kSlot.pGold = NewSprite(kSlot.kSlot.x, kSlot.kSlot.y, kChipSlotSize, kChipSlotSize, kChipGold);
        kSlot.pLens = NewSprite(kSlot.kGauge.x, kSlot.kGauge.y, kChipGaugeWidth, kChipGaugeHeight, kChipLens);
    }
    for (int j = 0; j < kElementSlots; ++j) {
        sCHIP_SLOT& kSlot = m_akElement[static_cast<size_t>(j)];
        kSlot = sCHIP_SLOT{};
        // The nature table is keyed by element id, so slots 0 to 10 read records 16 to 26.
        const CsPelkoMng::sNATURE_TYPE* pLayout =
            g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetNatureTypeMap(), static_cast<uint32_t>(kFirstElement + j))
                                   : nullptr;
        if (pLayout == nullptr)
            continue;
        kSlot.bBuilt = true;
        kSlot.kSlot = CharacterRecords::LayoutSlot(*pLayout);
        kSlot.kGauge = CharacterRecords::LayoutGauge(*pLayout);
        kSlot.fAngle = CharacterRecords::LayoutDegrees(*pLayout) * kRadiansPerDegree;
        // Unlike an attribute, an element is hovered over its 44 pixel gauge and not over its
        // slot. The slot's art is turned by fAngle, while the gauge stays upright and fits a plain
        // rectangle.
        kSlot.kHover = {kSlot.kGauge.x, kSlot.kGauge.y, kSlot.kGauge.x + kElementGaugeSize,
                        kSlot.kGauge.y + kElementGaugeSize};
        const std::string strIcon = CharacterRecords::LayoutIcon(*pLayout);
        kSlot.pButton = NewButton(kSlot.kSlot.x, kSlot.kSlot.y, kChipSlotSize, kChipSlotSize, kElementButton, 0, kChipSlotSize);
        kSlot.pGold = NewSprite(kSlot.kSlot.x, kSlot.kSlot.y, kChipSlotSize, kChipSlotSize, kElementGold);
        kSlot.pFrame = NewSprite(kSlot.kSlot.x, kSlot.kSlot.y, kChipSlotSize, kChipSlotSize, kElementFrame);
        kSlot.pIcon = NewSprite(kSlot.kSlot.x, kSlot.kSlot.y, kChipSlotSize, kChipSlotSize, strIcon.c_str());
        kSlot.pMask = NewStencilSprite(kElementGaugeSize, kElementGaugeSize, nullptr, m_spElementMask);
        kSlot.pMask->SetAlpha(0.0f);
        kSlot.pGauge = NewStencilSprite(kElementGaugeSize, kElementGaugeSize, kElementGauge, m_spElementGauge);
        kSlot.pLens = NewSprite(kSlot.kGauge.x, kSlot.kGauge.y, kElementGaugeSize, kElementGaugeSize, kElementLens);
    }
    // Sets the draw bits and positions at once, so a render that comes before the next regular
    // update has valid ones.
    UpdateElementTab();
}

// Resetting the slots also clears bBuilt and nDraw, so a later update, render or mouse pass finds
// nothing to touch instead of using pointers to deleted controls.
void cPelkoStatus::DestroyElementTab()
{
    // The controls go with the window's owned controls; the stencils with their last user.
    m_akAttribute = {};
    m_akElement = {};
    m_pElementBack = nullptr;
    m_spAttributeMask = nullptr;
    m_spAttributeGauge = nullptr;
    m_spElementMask = nullptr;
    m_spElementGauge = nullptr;
}

// --- the position update: what each slot draws this frame, and where ---

void cPelkoStatus::UpdateElementTab()
{
    const int32_t nOwn = OwnAttribute();
    for (int i = 0; i < kAttributeTypes; ++i) {
        sCHIP_SLOT& kSlot = m_akAttribute[static_cast<size_t>(i)];
        const int nType = i + 1;
        kSlot.nValue = AttributeValue(nType);
        // Cleared before the bBuilt test, so that an unbuilt slot can never draw: its sprites are
        // null.
        kSlot.nDraw = 0;
        if (!kSlot.bBuilt)
            continue;
        // The partner's own attribute shows its button even with no progress. The gauge is left
        // out while the button is held down, but the gold frame and the lens stay.
        if (nType == nOwn) {
            kSlot.nDraw = DRAW_BUTTON | DRAW_GOLD | DRAW_LENS;
            if (!kSlot.pButton->IsPressed())
                kSlot.nDraw |= DRAW_GAUGE;
        } else if (nType >= 2 && nType <= 4 && kSlot.nValue != 0) {
            // Another attribute shows just its gauge and lens, and only for types 2 to 4 once it
            // has some progress.
            kSlot.nDraw = DRAW_GAUGE | DRAW_LENS;
        }
        if (kSlot.nDraw & DRAW_BUTTON)
            Place(kSlot.pButton, kSlot.kSlot);
        if (kSlot.nDraw & DRAW_GOLD)
            Place(kSlot.pGold, kSlot.kSlot);
        if (kSlot.nDraw & DRAW_GAUGE) {
            Place(kSlot.pMask, GaugeMaskAt(kSlot.nValue, kChipGaugeWidth, kChipGaugeHeight, false, kSlot.kGauge));
            Place(kSlot.pGauge, kSlot.kGauge);
        }
        if (kSlot.nDraw & DRAW_LENS)
            Place(kSlot.pLens, kSlot.kGauge);
    }
    for (int j = 0; j < kElementSlots; ++j) {
        sCHIP_SLOT& kSlot = m_akElement[static_cast<size_t>(j)];
        kSlot.nValue = ElementValue(j);
        kSlot.nDraw = 0;
        if (!kSlot.bBuilt)
            continue;
        const bool bOwn = IsOwnElement(j);
        // Tested before the general own case, which would otherwise give the last slot a gauge,
        // gold and a lens.
        if (bOwn && j == kLastElement) {
            kSlot.nDraw = DRAW_ICON;
        } else if (bOwn) {
            // An own element shows a plain frame until its chip is complete, then a button in its
            // place. At 4000 it draws the frame and a gauge whose mask sits 27 pixels down (44 -
            // 17); at 10000 it draws the button, with the full gauge unless the button is pressed.
            kSlot.nDraw = DRAW_ICON | DRAW_GOLD | DRAW_LENS;
            if (!IsCompleteValue(kSlot.nValue))
                kSlot.nDraw |= DRAW_FRAME | DRAW_GAUGE;
            else if (kSlot.pButton->IsPressed())
                kSlot.nDraw |= DRAW_BUTTON;
            else
                kSlot.nDraw |= DRAW_BUTTON | DRAW_GAUGE;
        } else if (kSlot.nValue != 0) {
            kSlot.nDraw = DRAW_FRAME | DRAW_GAUGE | DRAW_ICON | DRAW_LENS;
        }
        // Button, frame and gold share the slot's angle so that they cover each other. The icon,
        // gauge, mask and lens are not turned, and GaugeMaskAt relies on that: it moves the mask
        // straight down.
        if (kSlot.nDraw & DRAW_BUTTON)
            PlaceTurned(kSlot.pButton, kSlot.kSlot, kSlot.fAngle);
        if (kSlot.nDraw & DRAW_FRAME)
            PlaceTurned(kSlot.pFrame, kSlot.kSlot, kSlot.fAngle);
        if (kSlot.nDraw & DRAW_GOLD)
            PlaceTurned(kSlot.pGold, kSlot.kSlot, kSlot.fAngle);
        if (kSlot.nDraw & DRAW_ICON)
            Place(kSlot.pIcon, kSlot.kSlot);
        if (kSlot.nDraw & DRAW_GAUGE) {
            Place(kSlot.pMask,
                  GaugeMaskAt(kSlot.nValue, kElementGaugeSize, kElementGaugeSize, true, kSlot.kGauge));
            Place(kSlot.pGauge, kSlot.kGauge);
        }
        if (kSlot.nDraw & DRAW_LENS)
            Place(kSlot.pLens, kSlot.kGauge);
    }
}

// --- render ---

void cPelkoStatus::RenderChipSlot(const sCHIP_SLOT& kSlot)
{
    if (kSlot.nDraw & DRAW_BUTTON)
        Draw(kSlot.pButton);
    if (kSlot.nDraw & DRAW_FRAME)
        Draw(kSlot.pFrame);
    if (kSlot.nDraw & DRAW_GAUGE) {
        // The invisible mask marks the share of the gauge that shows; the gauge fills only that.
        Draw(kSlot.pMask);
        // Must come after the mask, whose stencil marks it depends on.
        Draw(kSlot.pGauge);
    }
    if (kSlot.nDraw & DRAW_ICON)
        Draw(kSlot.pIcon);
    if (kSlot.nDraw & DRAW_GOLD)
        Draw(kSlot.pGold);
    if (kSlot.nDraw & DRAW_LENS)
        Draw(kSlot.pLens);
}

void cPelkoStatus::RenderElementTab()
{
    if (m_pElementBack != nullptr) {
        m_pElementBack->Render();
        // The portrait is placed relative to the background's own position, so it moves along with
        // the window.
        const CsPoint kOrigin = m_pElementBack->GetClient();
        if (m_pPartner != nullptr)
            hud_frames::RenderPortrait(m_pPartner, kOrigin.x + kPortraitAt.x, kOrigin.y + kPortraitAt.y, kPortraitSize,
                                       kPortraitSize);
    }
    for (const sCHIP_SLOT& kSlot : m_akAttribute)
        RenderChipSlot(kSlot);
    for (const sCHIP_SLOT& kSlot : m_akElement)
        RenderChipSlot(kSlot);
}

// --- mouse ---

bool cPelkoStatus::MouseElementTab()
{
    const CsPoint kPoint = WindowPoint();
    const int32_t nOwn = OwnAttribute();
    for (int i = 0; i < kAttributeTypes; ++i) {
        sCHIP_SLOT& kSlot = m_akAttribute[static_cast<size_t>(i)];
        const int nType = i + 1;
        if (!kSlot.bBuilt || nType != nOwn)
            continue;
        // Polled before the chip is checked, so the button follows the mouse even while its chip
        // is incomplete. Of its results only 4 leads on to the take-out.
        const int nButton = kSlot.pButton->Update_ForMouse();
        // Types 1 (none) and 5 (unknown) have no chip to take out.
        if (nType >= 2 && nType <= 4 && IsCompleteValue(AttributeValue(nType)) && nButton == 4 &&
            net::g_pGame != nullptr) {
            // The chip map counts from 0 while the types with a chip start at 2, so type 3 asks
            // for index 1.
            TakeOutChip(kChipKindAttribute, nType - 2);
            return true;
        }
    }
    // Starts at type 2, so type 1 has no tooltip. Slots that draw nothing now still answer. A hit
    // returns before the element buttons below are polled.
    for (int nType = 2; nType <= kAttributeTypes; ++nType) {
        const sCHIP_SLOT& kSlot = m_akAttribute[static_cast<size_t>(nType - 1)];
        if (!kSlot.bBuilt || !kSlot.kHover.PtInRect(kPoint))
            continue;
        // The own type is passed only for the partner's own slot; the others pass 0.
        ChipTooltip(kSlot, AttributeValue(nType), nType == nOwn ? nType : 0);
        return true;
    }
    for (int j = 0; j < kLastElement; ++j) {
        sCHIP_SLOT& kSlot = m_akElement[static_cast<size_t>(j)];
        if (!kSlot.bBuilt || !IsOwnElement(j))
            continue;
        // The turned button answers the mouse over its square, then turns back for the render.
        Place(kSlot.pButton, kSlot.kSlot);
        const int nButton = kSlot.pButton->Update_ForMouse();
        // Turned back only if this frame draws the button. Otherwise its place does not matter,
        // since the position update sets it again before the bit is set.
        if (kSlot.nDraw & DRAW_BUTTON)
            PlaceTurned(kSlot.pButton, kSlot.kSlot, kSlot.fAngle);
        if (IsCompleteValue(ElementValue(j)) && nButton == 4 && net::g_pGame != nullptr) {
            TakeOutChip(kChipKindElement, j);
            return true;
        }
    }
    // Covers elements that are not the partner's own too, even at zero progress.
    for (int j = 0; j < kLastElement; ++j) {
        const sCHIP_SLOT& kSlot = m_akElement[static_cast<size_t>(j)];
        if (!kSlot.bBuilt || !kSlot.kHover.PtInRect(kPoint))
            continue;
        ChipTooltip(kSlot, ElementValue(j), 0);
        return true;
    }
    return false;
}

// Shows the raw value against 10000 next to the hovered square. The value is not capped here, so a
// complete chip of 12000 is passed on as 12000, unlike in the gauge.
void cPelkoStatus::ChipTooltip(const sCHIP_SLOT& kSlot, int32_t nValue, int32_t nOwnAttribute)
{
    cTooltip* pTooltip = g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
    if (pTooltip == nullptr)
        return;
    const CsPoint kAt = ScreenOf(kSlot.kHover);
    pTooltip->SetTooltip(kAt.x, kAt.y, kSlot.kHover.right - kSlot.kHover.left, kSlot.kHover.bottom - kSlot.kHover.top,
                         kTooltipWidth, cTooltip::KIND_EXP, nValue, 0, kCompleteValue, 0, nOwnAttribute);
}

// Only asks for confirmation: neither the partner's progress nor the inventory is changed here.
// Room is checked first, so with a full inventory the player sees that message and no box; missing
// player data counts as full.
void cPelkoStatus::TakeOutChip(int nKind, int nIndex)
{
    if (g_pDataMng == nullptr || g_pDataMng->GetInven().CountEmptySlots() == 0) {
        PrintMessageByCode(kMsgInventoryFull);
        return;
    }
    // Goes from kind and index to an item id, then to the item record that supplies the name. A
    // gap at either step ends quietly without a box. The second lookup may use g_pItemMng
    // unchecked, because pChip is null without it.
    const int32_t* pChip = g_pItemMng != nullptr ? g_pItemMng->FindAttributeData(nKind, nIndex) : nullptr;
    const CsItemMng::sINFO* pItem =
        pChip != nullptr ? FindRecord(g_pItemMng->GetItemMap(), static_cast<uint32_t>(*pChip)) : nullptr;
    if (pItem == nullptr)
        return;
    std::wstring strName = HudRecords::FieldText(pItem->szName);
    PrintMessageByCode(kMsgTakeOutChip, strName.data());
    // The box's OK sends both words as the two bytes of 1603.
    const int32_t anValues[2] = {nKind, nIndex};
    // Has to follow the message directly, as the values go to the last box opened; a message box
    // opened in between would receive them instead.
    GetMessageBoxes().KeepValuesInLastBox(anValues, 2);
}

// Null for a type outside 1 to 5 and also for a slot whose layout record was missing.
cButton* cPelkoStatus::GetAttributeButton(int nType) const
{
    return nType >= 1 && nType <= kAttributeTypes ? m_akAttribute[static_cast<size_t>(nType - 1)].pButton : nullptr;
}

cButton* cPelkoStatus::GetElementButton(int nSlot) const
{
    return nSlot >= 0 && nSlot < kElementSlots ? m_akElement[static_cast<size_t>(nSlot)].pButton : nullptr;
}

// Points into the window's own array, so the contents change with each update and are reset when
// the tab is destroyed. An unbuilt slot is returned as well; check bBuilt before using its
// sprites.
const cPelkoStatus::sCHIP_SLOT* cPelkoStatus::GetAttributeSlot(int nType) const
{
    return nType >= 1 && nType <= kAttributeTypes ? &m_akAttribute[static_cast<size_t>(nType - 1)] : nullptr;
}

const cPelkoStatus::sCHIP_SLOT* cPelkoStatus::GetElementSlot(int nSlot) const
{
    return nSlot >= 0 && nSlot < kElementSlots ? &m_akElement[static_cast<size_t>(nSlot)] : nullptr;
}
