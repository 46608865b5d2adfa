// The talk balloons' frame: placing over the targets, the far-to-near sort and drawing.

#include "client/ui/cTalkBalloon.h"

#include "client/ui/ICameraView.h"
#include "client/ui/OverlayDepthSort.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

#include <cmath>

namespace {

// How far above the head a balloon floats at distance d from the camera: grows with the cube root of the
// distance and with the label scale of the camera's field of view.
float LiftOf(float fDistance, float fFov)
{
    const float fLabelScale = 0.0135f * std::tan(fFov * 0.5f);
    // The distance is squared under the cube root, so a target 8 times as far away gets 4 times
    // the lift.
    return 0.43f * std::cbrt(15.0f * fDistance * fDistance) * fLabelScale;
}

bool HasTail(int nType)
{
    // These are the types with a tail picture in the look table.
    return nType <= 2;
}

void DrawPieces(const std::array<cSprite*, 3>& apPieces, float fAlpha, int x, int y, int nWidth, int nEdge)
{
    if (apPieces[0] == nullptr)
        return;
    for (cSprite* pSprite : apPieces)
        pSprite->SetAlpha(fAlpha);
    apPieces[0]->RenderAt(x, y);
    // With x = 100, a width of 200 and edges of 6, the pieces start at 100, 106 and 294, so they
    // meet without a gap.
    apPieces[1]->RenderAt(x + nEdge, y);
    apPieces[2]->RenderAt(x + nWidth - nEdge, y);
}

} // namespace

void cTalkBalloon::Render()
{
    // Placing fills m_kVisible, the sort turns it into m_kSorted, and drawing reads that. Both are
    // emptied afterwards, because balloons can be released before the next frame and must not be
    // left in them.
    PlaceBalloons();
    SortFarToNear(m_kVisible, m_kSorted);
    for (sBALLOON* pBalloon : m_kSorted)
        DrawBalloon(*pBalloon);
    m_kVisible.clear();
    m_kSorted.clear();
}

void cTalkBalloon::PlaceBalloons()
{
    UI::IWorldView& kWorld = UI::GetWorldView();
    UI::ICameraView& kView = UI::GetCameraView();
    const NiPoint3 kCamera = kView.GetActiveCameraPos();
    const float fFov = kView.GetCameraFov();
    for (sBALLOON* pBalloon : m_kBalloons) {
        UI::sWORLD_OBJECT kTarget;
        // Only skipped here; the next Update finds the target missing too and releases the
        // balloon.
        if (!kWorld.FindObject(pBalloon->nKind, pBalloon->nTargetID, kTarget))
            continue;
        if (!kTarget.bLoaded || kTarget.bFadeHidden || !kTarget.bRender)
            continue;
        const float fLift = LiftOf((kTarget.kPos - kCamera).Length(), fFov);
        NiPoint3 kAnchor = kTarget.kPos;
        kAnchor.z += kTarget.fHeight + 100.0f * fLift;
        if (pBalloon->nType == 3 || pBalloon->nType == 5)
            kAnchor.z -= kShopLower;
        NiPoint3 kScreen = kWorld.WorldToScreen(kAnchor);
        // Shifts the balloon right so that its tail comes near the target. At a width of 200 the
        // centre moves 44 pixels, the left edge lies 56 left of the target's point, and the tail,
        // 36 further in, starts 20 left of it.
        if (HasTail(pBalloon->nType))
            kScreen.x += std::trunc(static_cast<float>(pBalloon->nWidth) * 0.22f);
        // A depth outside 0 to 1 lies outside the camera's near and far range, where the screen
        // position is no use.
        if (kScreen.z < 0.0f || kScreen.z > 1.0f)
            continue;
        // The projected point is the balloon's centre, while x and y hold its top left corner.
        pBalloon->x = static_cast<int>(kScreen.x) - pBalloon->nWidth / 2;
        pBalloon->y = static_cast<int>(kScreen.y) - pBalloon->nHeight / 2;
        if (!IsOnScreen(pBalloon->x, pBalloon->y, pBalloon->nWidth, pBalloon->nHeight))
            continue;
        pBalloon->fDepth = kScreen.z;
        pBalloon->bSorted = false;
        m_kVisible.push_back(pBalloon);
    }
}


void cTalkBalloon::DrawBalloon(sBALLOON& kBalloon)
{
    const int x = kBalloon.x;
    const int y = kBalloon.y;
    const int w = kBalloon.nWidth;
    const float fAlpha = kBalloon.fAlpha;
    // A highlight takes the place of the normal pieces, for custom skins as well. Without it, a
    // custom skin is drawn 10 pixels higher and with wider edges, matching the sizes set in
    // SetText.
    if (kBalloon.bHighlighted && kBalloon.apHighlight[0] != nullptr)
        DrawPieces(kBalloon.apHighlight, fAlpha, x, y, w, 6);
    else if (kBalloon.bCustomSkin)
        DrawPieces(kBalloon.apPiece, fAlpha, x, y - 10, w, 20);
    else
        DrawPieces(kBalloon.apPiece, fAlpha, x, y, w, 6);
    if (kBalloon.pTail != nullptr) {
        kBalloon.pTail->SetAlpha(fAlpha);
        // The small addition keeps a product that should be whole, such as 50 times 0.18, from
        // being cut to 8 if the float lands just below 9. The tail overlaps the bottom edge by one
        // pixel, leaving no gap.
        kBalloon.pTail->RenderAt(x + static_cast<int>(static_cast<float>(w) * 0.18f + 0.0001f),
                                 y + kBalloon.nHeight - 1);
    }
    if (kBalloon.pTip != nullptr) {
        kBalloon.pTip->SetAlpha(fAlpha);
        kBalloon.pTip->RenderAt(x + w - 29, y - 15);
    }
    kBalloon.kLines.SetAlpha(fAlpha);
    if (kBalloon.pName != nullptr) {
        kBalloon.pName->SetAlpha(fAlpha);
        kBalloon.pName->RenderAt(x + 10, y + 5);
        kBalloon.kLines.Render(x + 30, y + 30, sBALLOON::kLineGap, 0);
    } else {
        kBalloon.kLines.Render(x + 30, y + 10, sBALLOON::kLineGap, 0);
    }
    // Label and balloon cross-fade: at a balloon alpha of 0.3 the label stands at 0.7.
    kBalloon.SetLabelAlpha(1.0f - fAlpha);
}
