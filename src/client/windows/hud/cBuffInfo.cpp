/*
 * Lays out a row of buff icons for one of four window kinds and handles its mouse input. Create
 * picks the layout from a table and builds the frame image, arrows, panels and time text that
 * drawing reuses. SetBuff hands in a borrowed list; while it is null, Update and the click handler
 * do nothing. Update has to run before hit testing and drawing, since it stores the window's
 * screen position in m_ptPos, to which both add their row offsets. Hover and click code walk the
 * list in drawing order and turn an entry's index into a pixel position.
 */
#include "client/windows/hud/cBuffInfo.h"

#include "client/network/GameRules.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/RecordLookup.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cImage.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cText.h"
#include "client/windows/common/HudFrameRecords.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/MessageBoxValues.h"
#include "client/windows/hud/cQuickSlot.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CTamer.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr int kEventDeck = 161;
constexpr int kEquipLiftSlot = 11;
constexpr int kEquipLift = 18;
// The rows' capacity reads the target window's design x (it always stands at 394).
constexpr int kTargetDesignX = 394;
constexpr int kRowLeft = 239;
constexpr int kTargetCapacity = 10;
constexpr int kBuffTooltipWidth = 300;
constexpr int kDeckTooltipWidth = 240;

struct sKIND_ROW
{
    int x, y, nWidth, nHeight, nAnchorX, nAnchorY, nFrame, nPitch, nDebuffOffset, nIconSize;
    bool bTimeText;
};

// Indexed by eSUB, so the order of the rows must match the enum. The frame is the icon plus 2
// pixels on each side, 20 + 4 = 24 and 15 + 4 = 19, which fits the offset of 2 at which
// RenderEntry places the icon.
const sKIND_ROW kKinds[cBuffInfo::SUB_COUNT] = {
    {239, 26, 160, 70, 0, 0, 24, 29, 37, 20, true},
    {239, 103, 160, 70, 0, 0, 24, 29, 37, 20, true},
    {399, 583, 160, 40, 0, cScriptUI::ANCHOR_FAR_EDGE, 24, 29, 37, 20, true},
    {394, 88, 160, 70, cScriptUI::ANCHOR_CENTER, 0, 19, 22, 24, 15, false},
};

int CapacityFromTarget()
{
    // Integer division drops the partial slot: (394 - 239) / 32 = 155 / 32 gives 4 icons.
    return (kTargetDesignX - kRowLeft) / cBuffInfo::kSlotPitch;
}

cBuffList* PlayerTamerList()
{
    CTamer* pTamer = AsTamer(hud_frames::PlayerTamer());
    return pTamer != nullptr ? pTamer->GetBuffList() : nullptr;
}

} // namespace

cBuffInfo::~cBuffInfo()
{
    // Inside a destructor the virtual call resolves to this class's own Destroy, so the owned
    // images and panels go before the base class is torn down.
    Destroy();
}

void cBuffInfo::CloseInternal()
{
    cBaseWindow::CloseInternal();
    // The list is borrowed, so closing drops the pointer without freeing anything, and Update
    // returns early until SetBuff supplies another.
    m_pList = nullptr;
}

void cBuffInfo::Destroy()
{
    DeleteScript();
    m_pFrameImage.reset();
    m_pTimeText.reset();
    m_pRightArrow.reset();
    m_pLeftArrow.reset();
    m_kPanels.clear();
    // Back to zero, so that the first Update after a new Create sees a changed slot count and
    // sizes the window, unless the row is empty.
    m_nShownSlots = 0;
}

void cBuffInfo::Create(int nKind)
{
    if (!BeginCreate())
        return;
    m_nCapacity = CapacityFromTarget();
    // An out-of-range kind is pulled to the nearest end, for example 7 to 3, which keeps the
    // kKinds index valid.
    m_nKind = std::clamp(nKind, 0, SUB_COUNT - 1);
    const sKIND_ROW& kRow = kKinds[m_nKind];
    InitScript(nullptr, kRow.x, kRow.y, kRow.nWidth, kRow.nHeight, false, kRow.nAnchorX, kRow.nAnchorY);
    m_nPitch = kRow.nPitch;
    m_nDebuffOffset = kRow.nDebuffOffset;
    m_nIconSize = kRow.nIconSize;
    m_bTimeText = kRow.bTimeText;
    if (m_nKind == SUB_TARGET)
        m_nCapacity = kTargetCapacity;
    RefreshRowLift();

    m_pFrameImage = std::make_unique<cImage>();
    m_pFrameImage->Init(GetRoot(), 0, 0, kRow.nFrame, kRow.nFrame, "TargetWindow\\BuffInfo.tga", false, 1.0f, 1.0f,
                        1.0f);
    m_pFrameImage->SetTexToken(kFrameCell, 0);

    // A capacity of 4 puts both arrows at x = 4 * 29 = 116. They share one place because just one
    // of them is in use at a time.
    const int nArrowX = m_nCapacity * kArrowPitch;
    m_pRightArrow = std::make_unique<cButton>();
    m_pRightArrow->Init(GetRoot(), nArrowX, 5, 6, 18, "PelkoStatus\\Pelk_Expen_Rbut.tga", false);
    m_pRightArrow->SetTexToken(0, 32);
    m_pLeftArrow = std::make_unique<cButton>();
    m_pLeftArrow->Init(GetRoot(), nArrowX, 5, 6, 18, "PelkoStatus\\Pelk_Expen_Lbut.tga", false);
    m_pLeftArrow->SetTexToken(0, 32);

    m_kPanels.resize(m_nKind == SUB_THIRD ? 1 : 2);
    // The arrows must exist before this loop, since each panel keeps a raw pointer to the right
    // one, the arrow of a closed panel.
    for (sPANEL& kPanel : m_kPanels) {
        kPanel.pArrow = m_pRightArrow.get();
        kPanel.pPanel = std::make_unique<cPopUp>();
        kPanel.pPanel->Init(nullptr, 0, 0, 10, 10, 16, 16, "Control_G\\Popup\\ON2Dlg", "tga", false);
        kPanel.bOpen = false;
    }

    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(8, 0.98f, 0.98f, 0.98f);
    kInfo.uAlign = cText::ALIGN_CENTER;
    m_pTimeText = std::make_unique<cText>();
    m_pTimeText->Init(nullptr, 0, 0, kInfo, false);
}

void cBuffInfo::SetBuff(cBuffList* pList)
{
    // Ownership stays with the caller, who must pass null or another list before this one is
    // destroyed.
    m_pList = pList;
    SetShowWindow(pList != nullptr);
}

bool cBuffInfo::IsPanelOpen(int nPanel) const
{
    return nPanel >= 0 && nPanel < static_cast<int>(m_kPanels.size()) && m_kPanels[static_cast<size_t>(nPanel)].bOpen;
}

cButton* cBuffInfo::GetArrowInUse(int nPanel) const
{
    return nPanel >= 0 && nPanel < static_cast<int>(m_kPanels.size()) ? m_kPanels[static_cast<size_t>(nPanel)].pArrow
                                                                       : nullptr;
}

const cBuffList::BuffList* cBuffInfo::BuffRow() const
{
    // Null without a list. Callers that dereference the result check m_pList first.
    if (m_pList == nullptr)
        return nullptr;
    return m_nKind == SUB_THIRD ? &m_pList->GetSystemEffects() : &m_pList->GetBuffs();
}

uint32_t cBuffInfo::SelectedDeck()
{
    // The handler answers by writing through the pointer, so the preset kNoDeck survives when
    // nothing is written.
    uint32_t nDeck = kNoDeck;
    FireGameEvent(kEventDeck, &nDeck);
    return nDeck;
}

int cBuffInfo::DeckSlots() const
{
    // Reserves all three places as soon as a deck is selected, whether or not each effect is
    // active.
    return m_nKind == SUB_TAMER && SelectedDeck() != kNoDeck ? kDeckEffectCount : 0;
}

void cBuffInfo::RefreshRowLift()
{
    m_nRowLift = cQuickSlot::IsExtraOpen() ? cQuickSlot::kExtraLift : 0;
}

int cBuffInfo::GetRowLift() const
{
    // The result is zero or negative because y grows downwards. With the extra bar closed and the
    // equipment slot filled it is 0 - 18 = -18, which moves the row up by 18.
    int nLift = -m_nRowLift;
    if (g_pDataMng != nullptr && g_pDataMng->GetEquip().HasItem(kEquipLiftSlot))
        nLift -= kEquipLift;
    return nLift;
}

int cBuffInfo::IconSheet(int nIconId)
{
    // The thousands of the id select the sheet and RenderEntry uses the remainder as the cell: id
    // 2345 is cell 345 on sheet 12. Ids from 4000 on share sheet 15.
    if (nIconId < 2000)
        return 11;
    if (nIconId < 3000)
        return 12;
    if (nIconId < 4000)
        return 13;
    return 15;
}

bool cBuffInfo::FormatTimeLabel(int32_t nRemain, int nKind, wchar_t* szBuffer, size_t nSize)
{
    if (nRemain < 0)  // no end
        return false;
    // From one hour on, only the third kind gets a label, in whole hours rounded down: 7199
    // seconds show as 1 H. The other kinds show none.
    if (nRemain >= 3600) {
        if (nKind != SUB_THIRD)
            return false;
        std::swprintf(szBuffer, nSize, L"%d H", nRemain / 3600);
        return true;
    }
    // Minutes round down as well, so 125 seconds read as 2 and the unit changes to seconds at 59.
    // The translated text serves as the format string and must keep exactly one %d.
    if (nRemain >= 60)
        std::swprintf(szBuffer, nSize, TranslateKorToEng(L"%d분"), nRemain / 60);
    else
        std::swprintf(szBuffer, nSize, TranslateKorToEng(L"%d초"), nRemain);
    return true;
}

bool cBuffInfo::IsShaded(const CsBuffMng::sBUFF_INFO* pBuff, float fPartnerFraction)
{
    if (pBuff == nullptr || hud_frames::Records::BuffSkill(*pBuff) == 0 || g_pSkillMng == nullptr)
        return false;
    // The skill record may be absent from the table even when the buff names a skill, in which
    // case the icon stays unshaded.
    const CsSkillMng::sINFO* pSkill =
        FindRecord(g_pSkillMng->GetSkillMap(), static_cast<uint32_t>(hud_frames::Records::BuffSkill(*pBuff)));
    if (pSkill == nullptr)
        return false;
    const int32_t nKind = hud_frames::Records::ApplyKind(*pSkill);
    if (nKind != 42 && nKind != 44 && nKind != 47)
        return false;
    // The threshold is a percentage and the comparison is strict: 30 becomes 0.3, which shades at
    // a health fraction of 0.5 but not at exactly 0.3.
    return static_cast<float>(hud_frames::Records::ApplyThreshold(*pSkill)) / 100.0f < fPartnerFraction;
}

void cBuffInfo::RemoveBattleEndBuff()
{
    // Only the rows that show the tamer's own list act on it (a target's or partner's buff of the same
    // id must not take the tamer's away); the walk stops before the list changes.
    if (m_nKind != SUB_TAMER && m_nKind != SUB_THIRD)
        return;
    cBuffList* pTamerList = PlayerTamerList();
    const CTamer* pTamer = AsTamer(hud_frames::PlayerTamer());
    const cBuffList::BuffList* pRow = BuffRow();
    if (pTamerList == nullptr || pRow == nullptr)
        return;
    const bool bBattle = pTamer != nullptr && pTamer->IsBattle();
    bool bRemove = false;
    for (const cBuffList::sBUFF& kEntry : *pRow) {
        if (kEntry.pBuff == nullptr || kEntry.pBuff->nID != kBattleEndBuff)
            continue;
        // Battle ends the buff at once. Outside battle it goes when its time reaches exactly 0, so
        // an endless entry with a negative time stays.
        if (bBattle || kEntry.nRemain == 0) {
            bRemove = true;
            break;
        }
    }
    if (bRemove)
        pTamerList->RemoveBuff(kBattleEndBuff);
}

void cBuffInfo::Update(float* pfElapsed)
{
    (void)pfElapsed;
    if (m_pList == nullptr)
        return;
    RemoveBattleEndBuff();
    if (m_nKind != SUB_THIRD) {
        const int nSlots = static_cast<int>(m_pList->GetBuffs().size()) + DeckSlots();
        // Resizing happens only when the count changes. Three buffs plus a selected deck make 6
        // slots, so the width is 6 * 32 + 29 = 221.
        if (nSlots != m_nShownSlots) {
            m_nShownSlots = nSlots;
            SetWindowSize(nSlots * kSlotPitch + kArrowPitch, 70);
        }
        m_nCapacity = CapacityFromTarget();
    }
    // Refreshed on each update with a list, so tooltips, icons and the panel follow a window that
    // has moved.
    m_ptPos = GetRootClient();
}

// The coordinates are relative to the window. At a pitch of 29 the 24 pixel cell leaves a gap of 5
// pixels between icons that hits nothing.
bool cBuffInfo::InSlot(CsPoint kLocal, int x, int y) const
{
    CsRect kRect;
    kRect.SetPosSize(x, y, kFrameCell, kFrameCell);
    return kRect.PtInRect(kLocal);
}

void cBuffInfo::ShowBuffTooltip(const cBuffList::sBUFF& kEntry, int x, int y, int nMainId)
{
    // The tooltip receives the address of the list's own entry, not a copy made here.
    if (cTooltip* pTooltip = hud_frames::MainTooltip())
        pTooltip->SetTooltip(m_ptPos.x + x, m_ptPos.y + y, kFrameCell, kFrameCell, kBuffTooltipWidth,
                             cTooltip::KIND_BUFF, nMainId, 0, 0, 0, 0, 0, 0, 0,
                             const_cast<cBuffList::sBUFF*>(&kEntry));
}

bool cBuffInfo::ShowDeckEffectTooltip(int nPos, int nIndex, int nOffsetX, int nOffsetY)
{
    if (m_nKind != SUB_TAMER || g_pCursor == nullptr || SelectedDeck() == kNoDeck)
        return false;
    // The query carries the effect index in and the effect id out. The second element starts at 0,
    // which counts as no effect.
    int anQuery[2] = {nIndex, 0};
    FireGameEvent(167, anQuery);
    if (anQuery[1] == 0)
        return false;
    const int x = nOffsetX + nPos * m_nPitch;
    const int y = nOffsetY;
    const CsPoint kLocal = MousePosToWindowPos(g_pCursor->GetPos().x, g_pCursor->GetPos().y);
    if (!InSlot(kLocal, x, y))
        return false;
    if (cTooltip* pTooltip = hud_frames::MainTooltip())
        pTooltip->SetTooltip(m_ptPos.x + x, m_ptPos.y + y, kFrameCell, kFrameCell, kDeckTooltipWidth,
                             cTooltip::KIND_DECK_EFFECT, nIndex, 0);
    return true;
}

int cBuffInfo::Update_ForMouse()
{
    if (m_nKind == SUB_THIRD && GetRoot() != nullptr)
        GetRoot()->SetPos(m_ptPos.x, m_ptPos.y + GetRowLift());
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || m_pList == nullptr || g_pCursor == nullptr)
        return nResult;

    // Only the buff row's arrow is drawn and answers (the debuff row has no overflow).
    if (IsArrowShown()) {
        // Index 0 is the buff row's panel. IsArrowShown is false for the third kind and without a
        // list.
        sPANEL& kPanel = m_kPanels[0];
        const int nState = kPanel.pArrow != nullptr ? kPanel.pArrow->Update_ForMouse() : 0;
        // State 4 is the one that flips the panel, and the arrow in use changes with it so that
        // the button matches the open state.
        if (nState == 4) {
            kPanel.bOpen = !kPanel.bOpen;
            kPanel.pArrow = kPanel.bOpen ? m_pLeftArrow.get() : m_pRightArrow.get();
        }
        // A non-zero arrow state ends the handling here, so no slot behind the arrow shows a
        // tooltip.
        if (nState != 0)
            return nResult;
    }

    const CsPoint kLocal = MousePosToWindowPos(g_pCursor->GetPos().x, g_pCursor->GetPos().y);
    const cBuffList::BuffList* pRow = BuffRow();
    if (m_nKind == SUB_THIRD) {
        int i = 0;
        for (const cBuffList::sBUFF& kEntry : *pRow) {
            if (InSlot(kLocal, i * m_nPitch, GetRowLift())) {
                ShowBuffTooltip(kEntry, i * m_nPitch, GetRowLift(), m_nKind);
                return nResult;
            }
            ++i;
        }
        return nResult;
    }

    int i = 0;
    for (const cBuffList::sBUFF& kEntry : *pRow) {
        if (i >= m_nCapacity)
            break;
        if (InSlot(kLocal, i * m_nPitch, 0)) {
            ShowBuffTooltip(kEntry, i * m_nPitch, 0, m_nKind);
            return nResult;
        }
        ++i;
    }
    // Holds the number of places the buffs take in the row. Free places mean the deck effects
    // follow in the row itself; a full row leaves them to the open panel.
    const int nInRow = i;
    if (m_nKind == SUB_TAMER && nInRow < m_nCapacity) {
        for (int k = 0, nPos = nInRow; k < kDeckEffectCount && nPos < m_nCapacity; ++k, ++nPos)
            if (ShowDeckEffectTooltip(nPos, k, 0, 0))
                return nResult;
    } else if (IsPanelOpen(0)) {
        const int nPanelX = m_nCapacity * kSlotPitch;
        int k = 0;
        int nIndex = 0;
        for (const cBuffList::sBUFF& kEntry : *pRow) {
            // The first m_nCapacity entries are already in the row, so with a capacity of 4 the
            // panel starts at index 4.
            if (nIndex++ < m_nCapacity)
                continue;
            if (InSlot(kLocal, nPanelX + 7 + k * m_nPitch, 2)) {
                ShowBuffTooltip(kEntry, nPanelX + 7 + k * m_nPitch, 2, SUB_TAMER);
                return nResult;
            }
            ++k;
        }
        if (m_nKind == SUB_TAMER)
            for (int d = 0; d < kDeckEffectCount; ++d)
                if (ShowDeckEffectTooltip(k + d, d, nPanelX + 5, 0))
                    return nResult;
    }
    i = 0;
    for (const cBuffList::sBUFF& kEntry : m_pList->GetDebuffs()) {
        if (i >= m_nCapacity)
            break;
        if (InSlot(kLocal, i * m_nPitch, m_nDebuffOffset)) {
            ShowBuffTooltip(kEntry, i * m_nPitch, m_nDebuffOffset, m_nKind);
            return nResult;
        }
        ++i;
    }
    return nResult;
}

bool cBuffInfo::OnRButtonUp(CsPoint kPos)
{
    if (m_nKind == SUB_TARGET || m_pList == nullptr || !IsShowWindow())
        return false;
    const CsPoint kLocal = MousePosToWindowPos(kPos.x, kPos.y);
    const int y = m_nKind == SUB_THIRD ? GetRowLift() : 0;
    int i = 0;
    for (const cBuffList::sBUFF& kEntry : *BuffRow()) {
        if (i >= m_nCapacity)
            break;
        // The index advances before the checks, so a buff that cannot be cancelled still takes up
        // its place and later ones keep their positions.
        const int x = i++ * m_nPitch;
        if (kEntry.pBuff == nullptr || !hud_frames::Records::IsCancellable(*kEntry.pBuff) ||
            hud_frames::Records::BuffSkill(*kEntry.pBuff) == 0 || !InSlot(kLocal, x, y))
            continue;
        // The box has to be opened first, because the values are then attached to the newest box:
        // the kind of the list's owner and the id of the buff to cancel.
        PrintMessageByCode(kCancelBox);
        const int32_t anValues[2] = {hud_frames::KindOf(m_pList->GetOwner()), static_cast<int32_t>(kEntry.pBuff->nID)};
        KeepValuesInNewestBox(anValues, 2);
        return true;
    }
    return false;
}

void cBuffInfo::ResetDevice()
{
    ResetDeviceScript();
    // Create builds the text, arrows and panels together with the frame image, so this one check
    // covers them all.
    if (m_pFrameImage == nullptr)
        return;
    m_pFrameImage->ResetDevice();
    m_pTimeText->ResetDevice();
    m_pRightArrow->ResetDevice();
    m_pLeftArrow->ResetDevice();
    for (sPANEL& kPanel : m_kPanels)
        kPanel.pPanel->ResetDevice();
}
