// The HP bars' frame: updating, placing over the heads, the far-to-near sort and drawing.

#include "client/ui/cHpBarMng.h"

#include "client/ui/OverlayDepthSort.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cSprite.h"

namespace {

// A fill stretched to its width; nothing for a width of 0 or less.
void DrawFill(cSprite* pFill, int x, int y, int nWidth)
{
    // Tamer bars are not clamped to 0..1, so this test also covers a negative width.
    if (pFill == nullptr || nWidth <= 0)
        return;
    pFill->RenderSize(x, y, nWidth, sHP_BAR::kFillHeight);
}

void DrawFrame(cSprite* pFrame, int x, int y)
{
    if (pFrame != nullptr)
        pFrame->RenderAt(x, y);
}

} // namespace

void cHpBarMng::Render()
{
    // Updating comes before the gauge test, so bars of vanished or distant objects go back to
    // their pools even while gauges are hidden.
    UpdateBars();
    if (!IsGaugeShown())
        return;
    PlaceBars();
    SortFarToNear(m_kVisible, m_kSorted);
    for (const sHP_BAR* pBar : m_kSorted)
        DrawBar(*pBar);
    // These pointers must not outlive the frame, since the next UpdateBars may return their bars
    // to a pool.
    m_kVisible.clear();
    m_kSorted.clear();
}

void cHpBarMng::UpdateBars()
{
    const NiPoint3 kTamer = UI::GetWorldView().GetOwnCharacters().kTamerPos;
    for (auto it = m_kBars.begin(); it != m_kBars.end();) {
        if ((*it)->Update(kTamer)) {
            ++it;
            continue;
        }
        // The bar is freed while the iterator is still valid; erase then yields the next element,
        // so this branch does not advance by itself.
        FreeHpBar(*it);
        it = m_kBars.erase(it);
    }
}

void cHpBarMng::PlaceBars()
{
    UI::IWorldView& kWorld = UI::GetWorldView();
    for (sHP_BAR* pBar : m_kBars) {
        UI::sWORLD_OBJECT kObject;
        // A bar skipped here or below stays in m_kBars and is tried again next frame.
        if (!kWorld.FindObject(UI::OBJECT_CHARACTER, pBar->nObjectID, kObject))
            continue;
        if (!kObject.bLoaded || !kObject.bRender)
            continue;
        NiPoint3 kAnchor = kObject.kPos;
        kAnchor.z += kObject.fHeight + kAnchorRaise;
        const NiPoint3 kScreen = kWorld.WorldToScreen(kAnchor);
        if (kScreen.z < 0.0f || kScreen.z > 1.0f)
            continue;
        // 53 / 2 is 26 in whole numbers, so an anchor at screen x 400 gives a left edge of 374.
        pBar->x = static_cast<int>(kScreen.x - static_cast<float>(sHP_BAR::kFrameWidth / 2));
        pBar->y = static_cast<int>(kScreen.y);
        if (!IsOnScreen(pBar->x, pBar->y, sHP_BAR::kFrameWidth, sHP_BAR::kFrameHeight))
            continue;
        pBar->fDepth = kScreen.z;
        // Cleared on each collection, so no flag from an earlier frame reaches the sort.
        pBar->bSorted = false;
        m_kVisible.push_back(pBar);
    }
}


void cHpBarMng::DrawBar(const sHP_BAR& kBar)
{
    const int x = kBar.x;
    const int y = kBar.y;
    switch (kBar.nType) {
    case sHP_BAR::TYPE_MONSTER:
        DrawFrame(kBar.pFrame, x, y);
        DrawFill(kBar.pHpFill, x + 1, y + 1, kBar.nHpWidth);
        break;
    case sHP_BAR::TYPE_PARTNER:
        // The upper frame covers rows y - 4 to y + 2 and the lower one y + 2 to y + 8, so they
        // share one border row.
        DrawFrame(kBar.pFrame, x, y - 4);
        DrawFill(kBar.pHpFill, x + 1, y - 3, kBar.nHpWidth);
        DrawFrame(kBar.pFrame, x, y + 2);
        DrawFill(kBar.pDsFill, x + 1, y + 3, kBar.nDsWidth);
        break;
    case sHP_BAR::TYPE_DS:
        DrawFrame(kBar.pFrame, x, y);
        DrawFill(kBar.pDsFill, x + 1, y + 1, kBar.nDsWidth);
        break;
    default:
        // The shorter of the two HP gauges is drawn on top.
        DrawFrame(kBar.pFrame, x, y - 4);
        // With HP 20 and second value 40, the second fill goes down first and HP covers its left
        // 20 pixels. Equal widths take the else branch, where HP hides the second value.
        if (kBar.nSecondWidth < kBar.nHpWidth) {
            DrawFill(kBar.pHpFill, x + 1, y - 3, kBar.nHpWidth);
            DrawFill(kBar.pSecondFill, x + 1, y - 3, kBar.nSecondWidth);
        } else {
            DrawFill(kBar.pSecondFill, x + 1, y - 3, kBar.nSecondWidth);
            DrawFill(kBar.pHpOverFill, x + 1, y - 3, kBar.nHpWidth);
        }
        DrawFrame(kBar.pFrame, x, y + 2);
        DrawFill(kBar.pDsFill, x + 1, y + 3, kBar.nDsWidth);
        break;
    }
}
