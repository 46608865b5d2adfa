// The event sprite pop-ups' drawing.
#include "client/windows/hud/cBGSprite.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cSprite.h"
#include "client/ui/cSpriteAni.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/windows/common/HudRecords.h"

#include <cstdint>

namespace {

constexpr int kCapsuleSize = 128;
// The capsule's place on each of the three backgrounds, from the root's corner, indexed by
// m_nBackground - 1.
constexpr CsPoint kCapsuleAt[] = {{33, 74}, {168, 60}, {170, 60}};
constexpr int kDigitX[] = {12, 43, 80, 111};
constexpr int kDigitY = 7;
// The colon is 7 wide and fills 72 to 79, between the second digit's end at 71 and the third
// digit's start at 80.
constexpr CsPoint kColonAt{72, 22};
constexpr int kLinesX = 42, kLinesY = 3, kLineGap = 2;
constexpr int kIconSize = 26;
constexpr int kCountdownW = 141, kCountdownH = 160;

} // namespace

void cBGSprite::Render()
{
    const CsPoint kAt = GetRootClient();
    if (m_nMode == MODE_CAPSULE) {
        // Looked up on each draw, so an item id set after opening still takes effect. With no
        // table or no such item the second type counts as 0, which gives cell 0.
        const CsItemMng::sINFO* pItem =
            g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), m_nItemID) : nullptr;
        m_nCapsuleCell = HudRecords::CapsuleCell(pItem != nullptr ? pItem->nSubClass : 0);
    }
    RenderScript();
    switch (m_nMode) {
    case MODE_CAPSULE:
        // The range test guards the index into kCapsuleAt, since m_nBackground is 0 until a
        // capsule has been built.
        if (m_pCellImage != nullptr && m_nBackground >= 1 && m_nBackground <= 3) {
            const CsPoint kCell = kCapsuleAt[m_nBackground - 1];
            // One cell's width as a share of the texture: on a 512 wide texture it is 0.25, so
            // cell 2 covers 0.5 to 0.75.
            const float fCellU = kCapsuleSize * m_pCellImage->GetInvTexWidth();
            const float fCellV = kCapsuleSize * m_pCellImage->GetInvTexHeight();
            m_pCellImage->RenderAtUV(kAt.x + kCell.x, kAt.y + kCell.y, fCellU * m_nCapsuleCell, 0.0f,
                                     fCellU * (m_nCapsuleCell + 1), fCellV);
        }
        break;
    case MODE_ATTENDANCE: {
        const bool bAvailable = g_pDataMng != nullptr && g_pDataMng->IsAttendanceAvailable();
        if (cButton* pButton = bAvailable ? m_pEnabledButton.get() : m_pDisabledButton.get())
            pButton->Render();
        m_kLines.Render(kAt.x + kLinesX, kAt.y + kLinesY, kLineGap, 0);
        break;
    }
    case MODE_PC_ROOM:
        if (m_pCloseButton != nullptr)
            m_pCloseButton->Render();
        break;
    case MODE_COUNTDOWN:
        RenderCountdown();
        break;
    case MODE_TIMED_ITEM:
        RenderTimedItem(kAt);
        break;
    case MODE_ITEMS:
        RenderItems(kAt);
        break;
    case MODE_QUIZ:
        if (m_pTabletButton != nullptr)
            m_pTabletButton->Render();
        break;
    default:
        break;
    }
}

void cBGSprite::RenderCountdown()
{
    // Once the one-shot timer is armed the numeral is no longer drawn, though the window stays
    // until the timer ends.
    if (m_bTimer || m_apNumeral[0] == nullptr)
        return;
    const int nDigit = static_cast<int>(m_fValue) % 10;
    const sUV kUV = NumeralUV(nDigit + 1, nDigit);
    // Centred across the screen with its middle a third of the way down: 442, 176 on a 1024 x 768
    // screen.
    m_apNumeral[0]->RenderAtUV(g_nScreenWidth / 2 - kCountdownW / 2, g_nScreenHeight / 3 - kCountdownH / 2, kUV.l,
                               kUV.t, kUV.r, kUV.b);
}

void cBGSprite::RenderTimedItem(CsPoint kAt)
{
    if (m_pCellImage != nullptr)
        m_pCellImage->Render();
    // The digits are cut from whole milliseconds. 754.5 seconds give 754500: tens 1, ones 12 - 10
    // = 2, seconds 754 - 720 = 34, shown as 12:34.
    const auto nMs = static_cast<int64_t>(m_fValue * 1000.0f);
    const int64_t nTens = nMs / 600000;
    const int64_t nOnes = nMs / 60000 - 10 * nTens;
    const int64_t nSeconds = nMs / 1000 - (nMs / 60000) * 60;
    const int64_t anDigit[] = {nTens, nOnes, nSeconds / 10, nSeconds % 10};
    for (int i = 0; i < 4; ++i) {
        if (m_apNumeral[i] == nullptr)
            continue;
        const int nValue = static_cast<int>(anDigit[i]);
        const sUV kUV = NumeralUV(nValue, nValue);
        m_apNumeral[i]->RenderAtUV(kAt.x + kDigitX[i], kAt.y + kDigitY, kUV.l, kUV.t, kUV.r, kUV.b);
    }
    if (m_apNumeral[4] != nullptr)
        m_apNumeral[4]->RenderAt(kAt.x + kColonAt.x, kAt.y + kColonAt.y);
}

// The root's position is not needed, because StartNextIcon already stored the icon's place in
// screen pixels.
void cBGSprite::RenderItems(CsPoint)
{
    // An index past the end, as with an empty list, draws no icon, but the star is still drawn so
    // its animation can play out.
    if (m_nItemID < m_kIcons.size() && g_pIcon != nullptr)
        g_pIcon->RenderItemIdAlpha(m_kIcons[m_nItemID], static_cast<int>(m_fIconX), static_cast<int>(m_fIconY),
                                   kIconSize, kIconSize, m_fIconAlpha);
    if (m_pStar != nullptr)
        m_pStar->Render();
}
