/*
 * Creates a pair of tinted bar sprites and draws a bar at a list line's height; the getters answer
 * null until Create has run, and RenderLineBar accepts that.
 */
#include "client/windows/common/LineBars.h"

#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"

namespace {

std::unique_ptr<cSprite> NewBar(int nWidth, int nHeight, float fTint, float fAlpha)
{
    auto pBar = std::make_unique<cSprite>();
    pBar->Init(nullptr, 0, 0, nWidth, nHeight, "Talk\\Common_Seletbar.tga", false, fTint, fTint, fTint);
    pBar->SetAlpha(fAlpha);
    return pBar;
}

} // namespace

void cLineBars::Create(int nWidth, int nHeight, float fTint)
{
    Delete();
    m_pHover = NewBar(nWidth, nHeight, fTint, 0.5f);
    m_pSelection = NewBar(nWidth, nHeight, fTint, 1.0f);
}

void cLineBars::Delete()
{
    m_pHover.reset();
    m_pSelection.reset();
}

void cLineBars::ResetDevice()
{
    for (cSprite* pBar : {m_pHover.get(), m_pSelection.get()}) {
        // Both pointers are null before Create and after Delete, so a device reset may arrive then
        // too.
        if (pBar != nullptr)
            pBar->ResetDevice();
    }
}

bool RenderLineBar(cSprite* pBar, const cStringList& kList, int nLine, int x, int nTop, int nGap)
{
    if (pBar == nullptr)
        return false;
    const int y = kList.GetStringPosY(nTop, nLine, nGap);
    // NOT_DRAWN is a marker and no height, so it must be tested before y is used.
    if (y == cStringList::NOT_DRAWN)
        return false;
    pBar->RenderAt(x, y);
    return true;
}
