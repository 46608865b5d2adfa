// cBuffInfo: drawing the rows, the overflow panel and the deck effects.
#include "client/windows/hud/cBuffInfo.h"

#include "client/network/GameRules.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cImage.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cText.h"
#include "client/windows/common/HudFrameRecords.h"
#include "client/windows/common/HudFrameSupport.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr int kFrameBuff = 0;
constexpr int kFrameDebuff = 1;
constexpr int kFrameThird = 2;
constexpr int kFrameDeck = 3;
constexpr int kDebuffSheet = 12;
constexpr int kDeckSheet = 6;
// In seconds: the clock wedge covers at most the last minute of a buff.
constexpr int kFullClock = 60;
constexpr int kShadeMask = 7;

float PartnerFraction()
{
    CsC_AvObject* pPartner = hud_frames::PlayerPartner();
    const CsC_AvObject::sBASE_STAT* pStat = pPartner != nullptr ? pPartner->GetBaseStat() : nullptr;
    // Without a partner or its stats the fraction is 0, and no threshold of zero or more lies
    // below that, so nothing is shaded.
    return pStat != nullptr ? pStat->GetHPRate() : 0.0f;
}

int FullOf(const cBuffList::sBUFF& kEntry)
{
    // A buff of 300 seconds gets a full value of 60 and shows no wedge until its last minute,
    // while one of 20 seconds uses 20 and fills over its whole life.
    return std::min(kEntry.nDuration, kFullClock);
}

} // namespace

bool cBuffInfo::IsArrowShown() const
{
    if (m_pList == nullptr || m_nKind == SUB_THIRD)
        return false;
    // A deck needs room behind the buffs, so a row that is exactly full already shows the arrow.
    // With a capacity of 4, four buffs show it with a deck selected, but without a deck it takes
    // five.
    return static_cast<int>(m_pList->GetBuffs().size()) > m_nCapacity ||
           (m_nKind == SUB_TAMER && SelectedDeck() != kNoDeck &&
            static_cast<int>(m_pList->GetBuffs().size()) >= m_nCapacity);
}

CsPoint cBuffInfo::GetArrowPos() const
{
    return {m_nCapacity * kArrowPitch, 5};
}

CsPoint cBuffInfo::GetPanelSize() const
{
    return m_ptPanelSize;
}

void cBuffInfo::RenderClock(int x, int y, int32_t nRemain, int nFull)
{
    // Leaves out the wedge for endless entries, for a full value of zero, which would be the
    // divisor of the share, and for times not yet inside the full value. With 15 of 60 seconds
    // left the wedge covers 45 / 60, or three quarters.
    if (g_pIcon == nullptr || nFull <= 0 || nRemain < 0 || nRemain >= nFull)
        return;
    // The dark wedge covers the share of the full value already gone.
    g_pIcon->RenderCoolPie(x, y, m_nIconSize * 0.5f, static_cast<double>(nFull - nRemain), static_cast<double>(nFull));
}

// Draws one entry in layers: label, frame, icon, shade, then clock on top. x and y are relative to
// the window, and a negative nSheet means the sheet follows from the icon id.
void cBuffInfo::RenderEntry(const cBuffList::sBUFF& kEntry, int x, int y, int nFrameCell, int nSheet, bool bCount,
                            bool bLabel, int nFull)
{
    const int sx = m_ptPos.x + x;
    const int sy = m_ptPos.y + y;
    wchar_t szLabel[32] = {};
    if (bLabel && m_bTimeText && FormatTimeLabel(kEntry.nRemain, m_nKind, szLabel, std::size(szLabel))) {
        // One text object serves all labels, so the text must be set right before it is drawn.
        m_pTimeText->SetText(szLabel);
        m_pTimeText->RenderAt(sx + 11, sy + 24);
    }
    if (m_pFrameImage != nullptr)
        m_pFrameImage->RenderStateAt(sx, sy, nFrameCell);
    const int nIcon = kEntry.pBuff != nullptr ? hud_frames::Records::BuffIcon(*kEntry.pBuff) : 0;
    if (g_pIcon != nullptr)
        g_pIcon->RenderIcon(nSheet < 0 ? IconSheet(nIcon) : nSheet, sx + 2, sy + 2, m_nIconSize, m_nIconSize,
                            nIcon % 1000, bCount ? kEntry.nStack : 0);
    m_kDrawnIcons.push_back({x, y});
    // Limited to the buff frame, so debuffs and the third kind never get the shade.
    if (nFrameCell == kFrameBuff && IsShaded(kEntry.pBuff, PartnerFraction())) {
        // Stores an index into m_kDrawnIcons, which is why the icon has to be recorded first.
        m_kDrawnShades.push_back(static_cast<int>(m_kDrawnIcons.size()) - 1);
        if (g_pIcon != nullptr)
            g_pIcon->RenderMaskIndex(kShadeMask, sx + 2, sy + 2, m_nIconSize, m_nIconSize);
    }
    RenderClock(sx + 2, sy + 2, kEntry.nRemain, nFull);
}

void cBuffInfo::Render()
{
    // Cleared before the early return, so the queries report nothing when no list is shown.
    m_kDrawnIcons.clear();
    m_kDrawnDeck.clear();
    m_kDrawnShades.clear();
    RenderScript();
    if (m_pList == nullptr || m_pFrameImage == nullptr)
        return;

    if (m_nKind == SUB_THIRD) {
        int i = 0;
        // The row is drawn without a capacity check or stack counts. Labels are requested for
        // every entry, and FormatTimeLabel refuses the endless ones.
        for (const cBuffList::sBUFF& kEntry : m_pList->GetSystemEffects())
            RenderEntry(kEntry, i++ * kArrowPitch, GetRowLift(), kFrameThird, kDebuffSheet, false, true, kFullClock);
        return;
    }

    const cBuffList::BuffList& kBuffs = m_pList->GetBuffs();
    int i = 0;
    for (const cBuffList::sBUFF& kEntry : kBuffs) {
        if (i >= m_nCapacity)
            break;
        const bool bLabel = kEntry.nRemain >= 0 && kEntry.nRemain < 3600;
        RenderEntry(kEntry, i * m_nPitch, 0, kFrameBuff, -1, true, bLabel, FullOf(kEntry));
        ++i;
    }
    // After the loop i is the number of buffs drawn. Below the capacity, the deck effects continue
    // at position i; a full row sends them to the panel instead.
    if (i < m_nCapacity) {
        if (m_nKind == SUB_TAMER)
            RenderDeckEffects(i, m_nIconSize, m_nIconSize, 0, 0);
    } else if (IsArrowShown()) {
        sPANEL& kPanel = m_kPanels[0];
        kPanel.pArrow->SetPos(GetArrowPos().x, GetArrowPos().y);
        kPanel.pArrow->Render();
        if (kPanel.bOpen) {
            const int nDeck = m_nKind == SUB_TAMER && SelectedDeck() != kNoDeck ? ActiveDeckEffects() : 0;
            // Counts what does not fit in the row. Seven buffs with a capacity of 4 and no deck
            // leave 3, so the panel is 29 * 3 + 5 = 92 wide.
            const int nExtra = static_cast<int>(kBuffs.size()) + nDeck - m_nCapacity;
            m_ptPanelSize = {m_nPitch * nExtra + 5, 33};
            const int nPanelX = m_nCapacity * kSlotPitch;
            kPanel.pPanel->ReSize(m_ptPos.x + nPanelX, m_ptPos.y - 4, m_ptPanelSize.x, m_ptPanelSize.y);
            kPanel.pPanel->Render();
            int k = 0;
            int nIndex = 0;
            for (const cBuffList::sBUFF& kEntry : kBuffs) {
                if (nIndex++ < m_nCapacity)
                    continue;
                // Panel entries carry no time label, and their clock runs against a fixed 60
                // seconds rather than the buff's own duration.
                RenderEntry(kEntry, nPanelX + 5 + k++ * m_nPitch, 0, kFrameBuff, -1, true, false, kFullClock);
            }
            if (m_nKind == SUB_TAMER)
                RenderDeckEffects(k, m_nIconSize, m_nIconSize, nPanelX + 5, 0);
        }
    }

    // The debuff row stops at the capacity: it has no overflow panel.
    i = 0;
    for (const cBuffList::sBUFF& kEntry : m_pList->GetDebuffs()) {
        if (i >= m_nCapacity)
            break;
        const bool bLabel = kEntry.nRemain >= 0 && kEntry.nRemain < 3600;
        RenderEntry(kEntry, i * m_nPitch, m_nDebuffOffset, kFrameDebuff, kDebuffSheet, false, bLabel, FullOf(kEntry));
        ++i;
    }
}

int cBuffInfo::ActiveDeckEffects() const
{
    int nCount = 0;
    for (int i = 0; i < kDeckEffectCount; ++i) {
        // Each query passes the index in and reads the answer from the second element, preset to 0
        // so that an unanswered event counts as inactive.
        int anQuery[2] = {i, 0};
        FireGameEvent(164, anQuery);
        if (anQuery[1] != 0)
            ++nCount;
    }
    return nCount;
}

// Uses m_pList and m_pFrameImage without checking them, so both must be set; Render tests them
// before it calls this.
void cBuffInfo::RenderDeckEffects(int nFirst, int nIconWidth, int nIconHeight, int nOffsetX, int nOffsetY)
{
    if (m_nKind != SUB_TAMER)
        return;
    uint32_t nDeck = SelectedDeck();
    if (nDeck == kNoDeck)
        return;
    FireGameEvent(151, &nDeck);
    const uint32_t nNow = static_cast<uint32_t>(net::GetGameServerTime());
    int nPos = nFirst;
    for (int i = 0; i < kDeckEffectCount; ++i) {
        int anEffect[2] = {i, 0};
        FireGameEvent(167, anEffect);
        // A missing effect takes no place, because nPos moves on only after something is drawn.
        if (anEffect[1] == 0)
            continue;
        const int x = nOffsetX + nPos * m_nPitch;
        const int sx = m_ptPos.x + x;
        const int sy = m_ptPos.y + nOffsetY;
        m_pFrameImage->RenderStateAt(sx, sy, kFrameDeck);
        if (g_pIcon != nullptr)
            g_pIcon->RenderIcon(kDeckSheet, sx + 2, sy + 2, nIconWidth, nIconHeight,
                                hud_frames::Records::DeckEffectIcon(anEffect[1]) % 1000, 0);
        m_kDrawnDeck.push_back({x, nOffsetY});
        ++nPos;
        for (const auto& kKey : m_pList->GetTimedKeys()) {
            // Skipping keys that have run out also keeps the unsigned subtraction below from
            // wrapping round to a huge value.
            if (kKey.first != i || kKey.second < nNow)
                continue;
            int anDuration[2] = {i, 0};
            FireGameEvent(169, anDuration);
            if (anDuration[1] == 0)
                return;
            // The wedge shows the time gone: with a duration of 300 and 100 left it covers 200 /
            // 300.
            if (g_pIcon != nullptr)
                g_pIcon->RenderCoolPie(sx + 2, sy + 2, nIconWidth * 0.5f,
                                       static_cast<double>(anDuration[1]) - static_cast<double>(kKey.second - nNow),
                                       static_cast<double>(anDuration[1]));
            // The first matching key settles the clock, so an effect gets one wedge at most.
            break;
        }
    }
}
