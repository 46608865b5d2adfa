/*
 * Moves the panel's position and size level between the option record and the window, and steps
 * the window through its sizes. LoadLayout has to run before the panel is built, since building
 * reads the level and position it sets; SaveLayout writes the same fields back. NextSize changes
 * the level, and Relayout then fits the window and its controls to it.
 */
#include "client/windows/social/ChatBase.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/option/COptionMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cScrollBar.h"

#include <algorithm>

namespace {

// These three values match those Create uses, so a resized panel looks the same as a freshly built
// one; change both together.
constexpr int kScrollExtra = 36;
constexpr int kNewestTop = 51;
constexpr int kSizeTop = 67;

} // namespace

CsPoint ChatBase::ClampPosition(CsPoint ptPos, int nLevel, int nScreenWidth, int nScreenHeight)
{
    ptPos.x = std::clamp(ptPos.x, 0, std::max(0, nScreenWidth - kWidth));
    ptPos.y = std::clamp(ptPos.y, 0, std::max(0, nScreenHeight - kBaseHeight));
    // The first clamp allows only for the smallest panel; this one fits the real height. On a
    // 768-pixel screen a level 7 panel saved at 700 goes to 683, then to 768 - 442 = 326.
    if (ptPos.y + PanelHeight(nLevel) >= nScreenHeight)
        ptPos.y = nScreenHeight - PanelHeight(nLevel);
    return ptPos;
}

void ChatBase::LoadLayout()
{
    if (IsCreated() || g_pOptionMng == nullptr)
        return;
    const COptionUIChat::sDATA* pData = g_pOptionMng->GetOptionData(m_nOptionID, true);
    if (pData == nullptr)
        return;
    m_kLayout = *pData;
    // The level is brought into range first, because the clamp below derives the panel height from
    // it.
    m_nLevel = std::clamp(m_kLayout.nExLevel, 0, kMaxLevel);
    m_bSecondView = m_kLayout.bShowEtc;
    const CsPoint ptPos = ClampPosition({m_kLayout.nX, m_kLayout.nY}, m_nLevel, g_nScreenWidth, g_nScreenHeight);
    m_kLayout.nX = ptPos.x;
    m_kLayout.nY = ptPos.y;
}

void ChatBase::SaveLayout()
{
    if (g_pOptionMng == nullptr)
        return;
    // Without a root the position last kept in m_kLayout is written, which is what Destroy stored
    // there.
    if (GetRoot() != nullptr) {
        m_kLayout.nX = GetRootClient().x;
        m_kLayout.nY = GetRootClient().y;
    }
    m_kLayout.nExLevel = m_nLevel;
    m_kLayout.bShowEtc = m_bSecondView;
    g_pOptionMng->SetOption(m_nOptionID, &m_kLayout);
}

void ChatBase::NextSize()
{
    m_nLevel = m_nLevel >= kMaxLevel ? 0 : m_nLevel + 1;
    // The qualified call runs this class's version even where a panel overrides Relayout.
    ChatBase::Relayout();
}

void ChatBase::Relayout()
{
    if (GetRoot() == nullptr)
        return;
    // The bottom edge stays: one step up, or the whole way down when the level wrapped to 0.
    const CsPoint ptRoot = GetRootClient();
    // This assumes the level has just moved by one step. From level 2 to 3 the height grows from
    // 187 to 238 and the top rises 51; from 7 to 0 it shrinks by 357 and the top drops as far.
    const int nMove = m_nLevel == 0 ? kLevelStep * kMaxLevel : -kLevelStep;
    const int nHeight = PanelHeight(m_nLevel);
    SetRootClientSize(ptRoot.x, ptRoot.y + nMove, kWidth, nHeight, false);
    ResetDevice();
    if (m_pFrame != nullptr)
        m_pFrame->ReSize(0, 0, kWidth, nHeight);
    if (m_pNewestButton != nullptr)
        m_pNewestButton->SetPosReset(kSideX, kLevelStep * m_nLevel + kNewestTop);
    if (m_pSizeButton != nullptr)
        m_pSizeButton->SetPosReset(kSideX, kLevelStep * m_nLevel + kSizeTop);
    if (m_pScrollBar != nullptr) {
        // The position is taken before the bar is resized and given a new range, then put back
        // last.
        const int nPos = m_pScrollBar->GetCurPos();
        m_pScrollBar->ReSize(m_pScrollBar->GetSize().x, kLevelStep * m_nLevel + kScrollExtra, 0, 0, kWidth, nHeight);
        m_pScrollBar->SetRenderCount(PageRows());
        m_pScrollBar->SetRange(0, m_kRows.GetSize());
        m_pScrollBar->SetCurPosIndex(nPos);
    }
}
