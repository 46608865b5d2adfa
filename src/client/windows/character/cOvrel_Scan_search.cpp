// The egg scan window's automatic search, its help arrow and its five result cells.
#include "client/windows/character/cOvrel_Scan.h"

#include "client/ui/cIcon.h"
#include "client/ui/cSprite.h"

// Hides the help arrow even when nothing is found. The search position is both the start and the
// wrap end, so no slot is held back as it is for kind 91 in the sale window.
int32_t cOvrel_Scan::AutoSearch()
{
    ShowHelpArrow(false);
    return PlaceFound(
        FindBagItem(m_nSearchPos, m_nSearchPos, [](const cItemData& kItem) { return IsScannable(kItem.GetId()); }));
}

void cOvrel_Scan::ShowHelpArrow(bool bOn)
{
    m_bArrowAnimating = bOn ? 1 : 0;
    if (m_pArrow != nullptr)
        m_pArrow->SetVisible(bOn);
}

void cOvrel_Scan::UpdateExtras(float fElapsed)
{
    if (m_bArrowAnimating == 0)
        return;
    // The limits are tested before the step, so one frame may draw the arrow slightly past an end.
    // For example, from 66 a 0.1 s step gives 68; the next frame turns round, snaps to 67 and
    // moves to 65. The snap keeps the arrow from turning again on the following frame.
    if (m_fArrowY > kArrowBottom) {
        m_nArrowDirection = -m_nArrowDirection;
        m_fArrowY = kArrowBottom;
    } else if (m_fArrowY < kArrowTop) {
        m_nArrowDirection = -m_nArrowDirection;
        m_fArrowY = kArrowTop;
    }
    m_fArrowY += static_cast<float>(m_nArrowDirection) * fElapsed * kArrowSpeed;
    if (m_pArrow != nullptr)
        m_pArrow->SetPos(static_cast<int>(kArrowX), static_cast<int>(m_fArrowY));
}

bool cOvrel_Scan::HoverExtras(CsPoint kPoint)
{
    if (m_kContents == nullptr)
        return false;
    for (int i = 0; i < OvrelContents::kResultCount; ++i) {
        const OvrelContents::sRESULT kResult = m_kContents->GetResult(i);
        // Type 0 marks an empty cell. The point is compared without adding the root, so it has to
        // be relative to the window.
        if (kResult.kItem.m_nType == 0 || !kResult.kRect.PtInRect(kPoint))
            continue;
        ShowItemTooltip({kResult.kRect.left, kResult.kRect.top}, m_kContents->GetResultItem(i));
        return true;
    }
    return false;
}

void cOvrel_Scan::RenderExtras(CsPoint kRoot)
{
    if (m_kContents == nullptr || g_pIcon == nullptr)
        return;
    for (int i = 0; i < OvrelContents::kResultCount; ++i) {
        const OvrelContents::sRESULT kResult = m_kContents->GetResult(i);
        if (kResult.kItem.m_nType != 0)
            g_pIcon->RenderItem(&kResult.kItem, kRoot.x + kResult.kRect.left, kRoot.y + kResult.kRect.top, true);
    }
}
