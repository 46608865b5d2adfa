// The device tab: the device's model, the stored partners, the card frames and the chip slots.
#include "client/windows/character/cTamerStatus.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cIcon.h"
#include "client/ui/cRenderTex.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/cCharImage.h"

namespace {

// Lays out, draws and handles the mouse for the tab of the equipped device. CreateVokarTab places
// the largest number of slots once, and the four count methods then decide on each pass how many
// of them are in use. The mouse pass updates the slot states, ChipButtonUp and PartnerButtonUp act
// on them, and DropOnVokarTab asks the data manager to move a chip. Portraits are borrowed from
// the world host slot by slot and must be given back through RefreshPortrait or ReleasePortraits.
constexpr char kBackground[] = "TamerStatus\\Vice_Win.tga";
constexpr char kOpenFrame[] = "TamerStatus\\partner.tga";
constexpr char kLockedFrame[] = "TamerStatus\\partner_Lock.tga";
constexpr char kCardFrame[] = "TamerStatus\\card.tga";
constexpr char kChipFrame[] = "TamerStatus\\chipset.tga";
constexpr int kFrameWidth = 46;
constexpr int kFrameHeight = 43;
constexpr int kCardFrameSize = 40;
constexpr int kViewWidth = 118;
constexpr int kViewHeight = 138;
constexpr CsPoint kViewAt{69, 37};
constexpr int kDeviceCamera = 6;
constexpr float kViewHeightFactor = 1.8f;
constexpr float kViewZoom = 0.3f;
// The one item kind that DropOnVokarTab lets through from the inventory into a chip slot.
constexpr int kChipKind = 52;

constexpr int kTooltipSlotWidth = 140;
constexpr CsPoint kTooltipSlotArea{36, 36};
constexpr int kTooltipItemWidth = 310;
constexpr int kPopupWidth = 152;
constexpr int kPopupOffset = 32;

} // namespace

void cTamerStatus::CreateVokarTab()
{
    for (int i = 0; i < kPartnerSlots; ++i) {
        // Even slots go left and odd ones right, with two slots to a row. Slot 5 lands at x 206
        // and y 43 + 2 * 49 = 141.
        const int x = i % 2 == 0 ? 18 : 206;
        const int y = 43 + (i / 2) * 49;
        sSLOT_RECT& kSlot = m_akPartner[static_cast<size_t>(i)];
        kSlot.SetPosSize(x, y, kSlotSize, kSlotSize);
        kSlot.nState = SlotMouseState::NONE;
    }
    for (int n = 0; n < kCardSlots; ++n) {
        sSLOT_RECT& kSlot = m_akCard[static_cast<size_t>(n)];
        // Cards stand in one row, 46 apart: slot 2 starts at x 19 + 92 = 111.
        kSlot.SetPosSize(19 + 46 * n, 205, kSlotSize, kSlotSize);
        kSlot.nState = SlotMouseState::NONE;
    }
    constexpr int kRows[] = {285, 330, 375};
    constexpr int kColumns[] = {42, 89, 136, 183};
    for (int i = 0; i < kChipSlots; ++i) {
        sSLOT_RECT& kSlot = m_akChip[static_cast<size_t>(i)];
        // Chips fill rows of four. Slot 6 takes column 2 and row 1, so it sits at (136, 330). The
        // tables hold 12 places, which is the most kChipSlots may be without adding a row.
        kSlot.SetPosSize(kColumns[i % 4], kRows[i / 4], kSlotSize, kSlotSize);
        kSlot.nState = SlotMouseState::NONE;
    }
    // Model 0 stands for no portrait, so the first partner seen in a slot counts as a change and
    // RefreshPortrait loads it.
    m_anPortraitModel = {};

    m_pVokarBack = NewSprite(0, 0, kWidth, kBackHeight, kBackground);
    m_pOpenFrame = NewSprite(0, 0, kFrameWidth, kFrameHeight, kOpenFrame);
    m_pLockedFrame = NewSprite(0, 0, kFrameWidth, kFrameHeight, kLockedFrame);
    m_pCardFrame = NewSprite(0, 0, kCardFrameSize, kCardFrameSize, kCardFrame);
    m_pChipFrame = NewSprite(0, 0, kFrameWidth, kFrameHeight, kChipFrame);
    m_pDeviceView = std::make_unique<cRenderTex>();
    // If the render target cannot be set up the view is dropped, and RenderVokarTab then leaves
    // the device model out.
    if (!m_pDeviceView->Init(kViewWidth, kViewHeight, nullptr))
        m_pDeviceView.reset();
    m_kVokarTexts.push_back(NewText(52, 180, TranslateKorToEng(L"테어머스킬"), 9, cText::ALIGN_CENTER));
    m_kVokarTexts.push_back(NewText(52, 261, TranslateKorToEng(L"칩셋"), 9, cText::ALIGN_CENTER));
}

// Capped so that the result can index m_akPartner. It is 0 without a data manager, which is why
// loops bounded by it may use g_pDataMng without testing it again.
int cTamerStatus::ShownPartnerSlots() const
{
    return g_pDataMng != nullptr ? std::min(g_pDataMng->GetTactics().GetFrameCount(), kPartnerSlots) : 0;
}

// Not capped to the slot array, unlike the other counts, so a loop over slots has to combine it
// with ShownPartnerSlots.
int cTamerStatus::OpenedPartnerSlots() const
{
    return g_pDataMng != nullptr ? g_pDataMng->GetTactics().GetOpenSlotCount() : 0;
}

// Capped to the size of m_akChip and 0 without a data manager, so loops and drops bounded by it
// may use g_pDataMng directly.
int cTamerStatus::ChipSlotCount() const
{
    return g_pDataMng != nullptr ? std::min(g_pDataMng->GetVokar().GetChipSlotCount(), kChipSlots) : 0;
}

int cTamerStatus::CardSlotCount() const
{
    return g_pDataMng != nullptr ? std::min(g_pDataMng->GetVokar().GetGroupSlotCount(), kCardSlots) : 0;
}

// Brings one slot's portrait in line with the model it should show. The old portrait goes back to
// the host before the new one is fetched, and model 0 only gives back.
void cTamerStatus::RefreshPortrait(int i, uint32_t nModel)
{
    const size_t n = static_cast<size_t>(i);
    // Nothing to do while the model is unchanged and its portrait is held. If the host returned
    // null last time, the same model is asked for again on the next call.
    if (m_anPortraitModel[n] == nModel && (nModel == 0 || m_apPortrait[n] != nullptr))
        return;
    if (m_apPortrait[n] != nullptr)
        GetWorldHost().ReleasePortrait(m_apPortrait[n]);
    m_apPortrait[n] = nModel != 0 ? GetWorldHost().GetPortrait(nModel) : nullptr;
    m_anPortraitModel[n] = nModel;
}

void cTamerStatus::ReleasePortraits()
{
    for (size_t n = 0; n < m_apPortrait.size(); ++n) {
        if (m_apPortrait[n] != nullptr)
            GetWorldHost().ReleasePortrait(m_apPortrait[n]);
        m_apPortrait[n] = nullptr;
        // Clearing the model with the pointer keeps the pair in step, so a later RefreshPortrait
        // starts from an empty slot.
        m_anPortraitModel[n] = 0;
    }
}

// Draws the background first, then the device model, partners, cards, chips and texts. It also
// keeps the portraits current, since RefreshPortrait is called from the partner loop.
void cTamerStatus::RenderVokarTab()
{
    const CsPoint kRoot = GetRootClient();
    if (m_pVokarBack != nullptr)
        m_pVokarBack->Render();
    const cItemData* pDevice = EquipItem(kEquipCount);
    CsC_AvObject* pNpc = g_pNpcObjMng != nullptr ? g_pNpcObjMng->GetEventNpc() : nullptr;
    // The model in the view is the event NPC, not the device item itself. It appears only while a
    // device is equipped and such an NPC exists.
    if (pDevice != nullptr && m_pDeviceView != nullptr && pNpc != nullptr) {
        CsGBSubCamera* pCamera = UI::GetCameraView().GetSubCamera(kDeviceCamera);
        // Height scale and zoom are set before the character is drawn, on each pass.
        m_pDeviceView->m_fHeightScale = kViewHeightFactor;
        m_pDeviceView->m_fZoom = kViewZoom;
        // The event NPC stands in the view fully drawn and moving, wherever it stands in the world.
        if (CsC_AlphaProp* pAlpha = pNpc->GetAlphaProp())
            pAlpha->SetAlphaValue(1.0f);
        pNpc->AdvanceAnimation();
        m_pDeviceView->BeginRender();
        m_pDeviceView->RenderCharacter(pCamera, pNpc, false);
        m_pDeviceView->EndRender(pCamera, kRoot.x + kViewAt.x, kRoot.y + kViewAt.y);
    }

    const int nOpened = OpenedPartnerSlots();
    for (int i = 0; i < ShownPartnerSlots(); ++i) {
        sSLOT_RECT& kSlot = m_akPartner[static_cast<size_t>(i)];
        const CsPoint kAt = ScreenOf(kSlot);
        const sCHAR_INFO* pRecord = g_pDataMng->GetTactics().GetRecord(i);
        const uint32_t nModel = pRecord != nullptr ? CharacterRecords::PartnerModel(*pRecord) : 0;
        // Slots past the opened count show only the locked frame, without portrait or state mark.
        // With 5 shown and 3 opened, slots 3 and 4 are locked.
        if (i >= nOpened) {
            if (m_pLockedFrame != nullptr)
                m_pLockedFrame->RenderAt(kAt.x - 7, kAt.y - 6);
            continue;
        }
        if (m_pOpenFrame != nullptr)
            m_pOpenFrame->RenderAt(kAt.x - 7, kAt.y - 6);
        // Called for model 0 as well, so that the portrait of a partner who has left the slot is
        // given back.
        RefreshPortrait(i, nModel);
        if (nModel != 0) {
            // The host may have no portrait yet even though the model is known; the lock mask is
            // drawn either way.
            if (cCharImage* pPortrait = m_apPortrait[static_cast<size_t>(i)])
                pPortrait->RenderSmall(kAt, {kSlotSize, kSlotSize});
            if (g_pDataMng->IsLockedPos(kPartnerPos + i))
                RenderLockMask(kAt);
        }
        RenderSlotState(kSlot, kAt);
    }
    // Card slots have only a frame and a state mark here.
    for (int n = 0; n < CardSlotCount(); ++n) {
        sSLOT_RECT& kSlot = m_akCard[static_cast<size_t>(n)];
        const CsPoint kAt = ScreenOf(kSlot);
        if (m_pCardFrame != nullptr)
            m_pCardFrame->RenderAt(kAt.x - 4, kAt.y - 4);
        RenderSlotState(kSlot, kAt);
    }
    for (int i = 0; i < ChipSlotCount(); ++i) {
        sSLOT_RECT& kSlot = m_akChip[static_cast<size_t>(i)];
        const CsPoint kAt = ScreenOf(kSlot);
        // The frame starts 7 left of the slot and 6 above it, the same border as for the partner
        // frames.
        if (m_pChipFrame != nullptr)
            m_pChipFrame->RenderAt(kAt.x - 7, kAt.y - 6);
        const cItemData* pChip = g_pDataMng->GetVokar().GetChip(i);
        if (pChip != nullptr && pChip->GetId() != 0) {
            if (g_pIcon != nullptr)
                g_pIcon->RenderItem(pChip, kAt.x, kAt.y, true);
            if (g_pDataMng->IsLockedPos(kChipPos + i))
                RenderLockMask(kAt);
        }
        // Comes last so that the state mark lies over the chip and its lock mask, and is drawn for
        // empty slots too.
        RenderSlotState(kSlot, kAt);
    }
    for (cText* pText : m_kVokarTexts)
        pText->Render();
}

// Always returns false, even when a tooltip was requested, so the caller cannot tell from the
// result whether a slot was hit.
bool cTamerStatus::MouseVokarTab(int nCursor)
{
    const CsPoint kPoint = WindowPoint();
    // Starts a drag when the pointer has left a chip slot that was pressed before. Only the left
    // button does this here, and it must run before Apply is given the same slot states.
    if (nCursor == CCursor::PRIMARY_HELD)
        ChipButtonUp(SlotMouseState::LEFT_PRESSED, false, kPoint);

    // Sized for the largest counts of all three groups. Since each loop below is capped to its own
    // group, the packed list cannot run past the end.
    std::array<sSLOT_RECT*, kPartnerSlots + kCardSlots + kChipSlots> apSlots{};
    size_t nSlots = 0;
    // The smaller of the two counts leaves out locked slots and also keeps the index inside the
    // slot array.
    for (int i = 0; i < std::min(OpenedPartnerSlots(), ShownPartnerSlots()); ++i)
        apSlots[nSlots++] = &m_akPartner[static_cast<size_t>(i)];
    for (int n = 0; n < CardSlotCount(); ++n)
        apSlots[nSlots++] = &m_akCard[static_cast<size_t>(n)];
    for (int i = 0; i < ChipSlotCount(); ++i)
        apSlots[nSlots++] = &m_akChip[static_cast<size_t>(i)];
    // Unlike the tamer tab, this tab passes a rule of its own, with bIdleHover switched off.
    sSLOT_RULE kRule;
    kRule.bIdleHover = false;
    SlotMouseState::Apply(nCursor, kPoint, std::span(apSlots.data(), nSlots), kRule);

    for (int i = 0; i < std::min(OpenedPartnerSlots(), ShownPartnerSlots()); ++i) {
        const sSLOT_RECT& kSlot = m_akPartner[static_cast<size_t>(i)];
        const sCHAR_INFO* pRecord = g_pDataMng->GetTactics().GetRecord(i);
        const uint32_t nModel = pRecord != nullptr ? CharacterRecords::PartnerModel(*pRecord) : 0;
        if (nModel != 0 && kSlot.PtInRect(kPoint)) {
            RequestTooltip(kSlot, kTooltipSlotWidth, cTooltip::KIND_SLOT_LEVEL, i, static_cast<int>(nModel), 0,
                           nullptr, kTooltipSlotArea);
            // A partner under the pointer ends the pass, so the chips are not looked at.
            return false;
        }
    }
    for (int i = 0; i < ChipSlotCount(); ++i) {
        const sSLOT_RECT& kSlot = m_akChip[static_cast<size_t>(i)];
        cItemData* pChip = g_pDataMng->GetVokar().GetChip(i);
        // Only filled chip slots get a tooltip, although empty ones were passed to Apply above.
        if (pChip != nullptr && pChip->GetId() != 0 && kSlot.PtInRect(kPoint)) {
            RequestTooltip(kSlot, kTooltipItemWidth, cTooltip::KIND_ITEM, static_cast<int>(pChip->GetId()),
                           kWindowType, 0, pChip);
            break;
        }
    }
    return false;
}

// Opens the release menu for the partner whose slot holds the given pressed state with the pointer
// still on it.
void cTamerStatus::PartnerButtonUp(int nButton, CsPoint kPoint)
{
    if (g_pDataMng == nullptr)
        return;
    // Every shown slot counts here, so a partner left in a locked slot still gets its menu.
    for (int i = 0; i < ShownPartnerSlots(); ++i) {
        sSLOT_RECT& kSlot = m_akPartner[static_cast<size_t>(i)];
        const sCHAR_INFO* pRecord = g_pDataMng->GetTactics().GetRecord(i);
        // A slot without a record or with model 0 is empty and is skipped.
        if (kSlot.nState != nButton || !kSlot.PtInRect(kPoint) || pRecord == nullptr ||
            CharacterRecords::PartnerModel(*pRecord) == 0)
            continue;
        // A partner whose position is locked gets the waiting message instead of the menu.
        if (g_pDataMng->IsLockedPos(kPartnerPos + i)) {
            PrintMessageByCode(kMsgWaiting);
        } else if (g_pPopUpWindow != nullptr) {
            const CsPoint kAt = ScreenOf(kSlot);
            // The menu opens at the slot's screen position and carries the slot index, which tells
            // it which partner is meant.
            g_pPopUpWindow->SetPopup(kAt.x, kAt.y, kPopupWidth, kPopupOffset, cPopUpWindow::KIND_MERCENARY_RELEASE, i,
                                     0);
        }
        return;
    }
}

// Follows the pattern of EquipButtonUp: find the slot in the given pressed state, inside or
// outside as asked, and handle only that one. Here the lock is tested first, and UseItem is asked
// only for the right button.
void cTamerStatus::ChipButtonUp(int nButton, bool bInside, CsPoint kPoint)
{
    if (g_pDataMng == nullptr)
        return;
    for (int i = 0; i < ChipSlotCount(); ++i) {
        sSLOT_RECT& kSlot = m_akChip[static_cast<size_t>(i)];
        if (kSlot.nState != nButton || kSlot.PtInRect(kPoint) != bInside)
            continue;
        const cItemData* pChip = g_pDataMng->GetVokar().GetChip(i);
        const int nPos = kChipPos + i;
        // An empty slot ends the call and keeps its state.
        if (pChip == nullptr || pChip->GetId() == 0)
            return;
        if (g_pDataMng->IsLockedPos(nPos)) {
            PrintMessageByCode(kMsgWaiting);
            return;
        }
        if (nButton == SlotMouseState::RIGHT_PRESSED) {
            if (g_pDataMng->UseItem(nPos))
                g_pDataMng->MoveToEmptySlot(nPos);
        } else if (g_pCursor != nullptr) {
            // The cursor gets the slot index and the slot's address, which ties the dragged icon
            // to the place it came from.
            g_pCursor->SetIcon(CCursor::ICON_DEVICE, i, 1, &kSlot);
        }
        // A slot that is FIXED after the drag began keeps that state; any other is cleared so that
        // the same press is not handled twice.
        if (kSlot.nState != SlotMouseState::FIXED)
            kSlot.nState = SlotMouseState::NONE;
        return;
    }
}

// Unlike on the tamer tab, the target slot matters here. Away from the chip slots the result is
// false and the cursor keeps its icon.
bool cTamerStatus::DropOnVokarTab(int nKind, int nPos)
{
    const CsPoint kPoint = WindowPoint();
    int nSlot = -1;
    for (int i = 0; i < ChipSlotCount(); ++i)
        if (m_akChip[static_cast<size_t>(i)].PtInRect(kPoint))
            nSlot = i;
    // Without a data manager there are no chip slots and nSlot stays -1, so past this point
    // g_pDataMng is valid.
    if (nSlot < 0)
        return false;
    switch (nKind) {
    case CCursor::ICON_INVENTORY: {
        const CsItemMng::sINFO* pItem = g_pDataMng->GetInven().GetItemTable(nPos);
        // An item of another kind, or one without a table record, is not moved and gives no
        // message, but the icon is still released below.
        if (pItem == nullptr || CharacterRecords::ItemKind(*pItem) != kChipKind)
            break;
        // UseItem has to agree before the move is sent. The target is the chip position of the
        // slot under the pointer: slot 2 is kChipPos + 2.
        if (g_pDataMng->UseItem(nPos))
            g_pDataMng->SendItemMove(nPos, kChipPos + nSlot, 0);
        break;
    }
    case CCursor::ICON_DEVICE:  // the cursor hands a chip's position
        if (g_pDataMng->UseItem(nPos))
            g_pDataMng->SendItemMove(nPos, kChipPos + nSlot, 0);
        break;
    case CCursor::ICON_WAREHOUSE:
        PrintMessageByCode(kMsgFromWarehouse);
        break;
    default:
        PrintMessageByCode(kMsgCannotEquip);
        break;
    }
    // Reached from each case, so a refused item leaves the cursor as well.
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
    return true;
}
